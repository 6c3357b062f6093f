#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Shader.h"

namespace engine {

// The shaders materials can name. The engine's own shaders ("Standard", "Unlit", "UI",
// "Sky Gradient", "Shader Graphs/Bar") are declared at start-up; the set is read-only after
// that, like the type registry, so a shader found once stays valid for the program's life.
class ShaderLibrary {
public:
    static ShaderLibrary& Global();

    // A second shader of the same name replaces nothing and asserts: names are identities.
    const Shader& Add(Shader shader);
    const Shader* Find(std::string_view name) const;
    // The shader of materials that name none.
    const Shader& Default() const;

private:
    ShaderLibrary();
    std::map<std::string, std::unique_ptr<Shader>, std::less<>> shaders_;
};

}  // namespace engine
