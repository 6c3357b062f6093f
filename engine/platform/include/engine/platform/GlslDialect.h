#pragma once

namespace engine::platform {

// The shading language a context speaks. The shaders are written once in the common subset
// of GLSL 3.30 and GLSL ES 3.00; only the prelude differs.
enum class GlslDialect { Desktop330, Es300 };

inline const char* GlslPrelude(GlslDialect dialect) {
    return dialect == GlslDialect::Es300 ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                         : "#version 330 core\n";
}

}  // namespace engine::platform
