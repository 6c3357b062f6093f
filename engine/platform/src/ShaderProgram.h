#pragma once

#include <string>

#include "GlApi.h"
#include "engine/platform/GlslDialect.h"

namespace engine::platform {

class ProgramCache;

// The whole text a program is made from, the dialect's prelude included: what the program
// cache keys it by.
std::string ProgramSources(GlslDialect dialect, const char* vertexSource, const char* fragmentSource);
// Whether the cache holds a binary of the program of these sources (false with no cache).
bool IsKept(const ProgramCache* cache, GlslDialect dialect, const char* vertexSource, const char* fragmentSource);

// A linked GL program from sources without a version line, which the dialect's prelude
// supplies; raises std::runtime_error with the compiler's log when a stage fails. With a
// cache that is on, a program kept there is loaded instead, and one compiled is kept.
class ShaderProgram {
public:
    ShaderProgram(GlslDialect dialect, const char* name, const char* vertexSource, const char* fragmentSource,
                  const ProgramCache* cache = nullptr);
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;
    ~ShaderProgram();

    GLuint id() const { return program_; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
    void Use() const { glUseProgram(program_); }

private:
    GLuint program_ = 0;
};

}  // namespace engine::platform
