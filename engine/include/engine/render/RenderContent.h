#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A way of filling UI quads that the game brings: the GLSL that colours them, and which
// properties of a material feed it. The source is the body of
//     vec4 effect(vec2 p, vec4 color, vec4 background, float amount, vec3 inputs, float time)
// where p runs from -0.5 to 0.5 across the quad, color is the image's colour times the
// material's "_Color", and time is the draw list's time in seconds.
struct UiEffect {
    std::string shader;  // the shader name a material gives to be drawn this way
    std::string source;
    std::string background;                 // a colour property
    std::string amount;                     // a float property
    std::array<std::string, 3> inputs;      // float properties; empty names read 0
};

// What the game gives every renderer: model files whose meshes are known by their own names,
// and UI effects. Filled at start-up by registrations beside the game code that uses them (as
// types and shaders are), read-only after that; each renderer made takes all of it, so a
// renderer made again (a new window, a lost context) has the same content.
class RenderContent {
public:
    static RenderContent& Global();

    // A path relative to the folder of files the build bakes, which the platform knows.
    void AddBakedModel(std::filesystem::path file);
    const std::vector<std::filesystem::path>& bakedModels() const { return bakedModels_; }

    // The effect's index; a second effect for the same shader replaces nothing and returns
    // the first one's.
    int AddUiEffect(UiEffect effect);
    // -1 when no effect draws that shader.
    int FindUiEffect(std::string_view shader) const;
    const std::vector<UiEffect>& uiEffects() const { return uiEffects_; }

private:
    RenderContent() = default;
    std::vector<std::filesystem::path> bakedModels_;
    std::vector<UiEffect> uiEffects_;
};

}  // namespace engine
