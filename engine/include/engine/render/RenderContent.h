#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Shader.h"

namespace engine {

// A program the game brings: the shader name materials give to be drawn by it, what it draws,
// the properties its materials take (in slot order), and the GLSL file under a resource root
// that holds its source. The engine puts the source between the version prelude of the
// context (GL 3.3 or GLES 3.0) and a main of its own, so the file holds one function:
// - a body program (drawn on meshes, see docs/window.md):
//       vec4 effect(vec4 color, vec2 uv, vec3 world, vec3 normal, float time)
//   giving the surface's colour before light and fog; each property is a uniform of its own
//   name (float, vec4, or sampler2D for a texture);
// - a UI program:
//       vec4 effect(vec2 p, vec4 color, vec4 background, float amount, vec3 inputs, float time)
//   where p runs from -0.5 to 0.5 across the quad and `background`, `amount` and `inputs` come
//   from the properties named here, per quad, so bars of one program share a draw.
struct GameProgram {
    std::string shader;
    ShaderRole role = ShaderRole::Body;
    std::string file;
    std::vector<ShaderProperty> properties;
    bool lit = true;
    std::string background;
    std::string amount;
    std::array<std::string, 3> inputs;
};

// What the game gives every engine and renderer: model files whose meshes are known by their
// own names, and its programs. Filled at start-up by registrations beside the game code that
// uses them (as types are), read-only after that; each engine makes its own shaders of the
// programs, and each renderer made takes all of it, so a renderer made again (a new window, a
// lost context) has the same content.
class RenderContent {
public:
    static RenderContent& Global();

    // A path relative to the folder of files the build bakes, which the platform knows.
    void AddBakedModel(std::filesystem::path file);
    const std::vector<std::filesystem::path>& bakedModels() const { return bakedModels_; }

    // A second program for the same shader name replaces nothing.
    void AddProgram(GameProgram program);
    const std::vector<GameProgram>& programs() const { return programs_; }

private:
    RenderContent() = default;
    std::vector<std::filesystem::path> bakedModels_;
    std::vector<GameProgram> programs_;
};

}  // namespace engine
