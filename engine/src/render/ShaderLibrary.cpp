#include "engine/render/ShaderLibrary.h"

#include <cassert>

namespace engine {

namespace {

ShaderProperty Float(std::string name, float value) {
    return {std::move(name), ShaderPropertyKind::Float, {value, 0, 0, 0}};
}
ShaderProperty Vector(std::string name, glm::vec4 value) {
    return {std::move(name), ShaderPropertyKind::Vector, value};
}
ShaderProperty Color(std::string name, glm::vec4 value) {
    return {std::move(name), ShaderPropertyKind::Color, value};
}

const glm::vec4 kWhite{1.0f};

}  // namespace

ShaderLibrary& ShaderLibrary::Global() {
    static ShaderLibrary library;
    return library;
}

// The engine's own shaders are declared here rather than by static registration, so they
// exist before any other start-up code (a data asset loaded early) asks for them.
ShaderLibrary::ShaderLibrary() {
    Add(Shader("Standard", {Color("_Color", kWhite), Float("_Metallic", 0.0f), Float("_Glossiness", 0.5f),
                            Color("_EmissionColor", {0, 0, 0, 1})}));
    Add(Shader("Unlit", {Color("_Color", kWhite)}));
    Add(Shader("UI", {Color("_Color", kWhite)}));
    Add(Shader("Sky Gradient",
               {Color("_TopColor", {0.35f, 0.6f, 0.95f, 1}), Color("_HorizonColor", {0.85f, 0.9f, 1, 1}),
                Color("_BottomColor", {0.5f, 0.5f, 0.55f, 1}), Float("_Exponent", 1.0f)}));
    // The liquid fill bar; its properties are the ones the bar control feeds it.
    Add(Shader(
        "Shader Graphs/Bar",
        {Float("_Rotation", 0.0f), Vector("_PixelSize", {100, 100, 0, 0}), Vector("_Ratio", {1, 1, 0, 0}),
         Float("_BorderNoiseScale", 3.0f), Color("_Color", kWhite), Float("_InsideNoiseScale", 25.0f),
         Float("_Spherize", 0.0f), Float("_InsideNoiseIntensity", 0.25f),
         Float("_BorderDistortionAmount", 0.1f), Color("_BackgroundColor", {0, 0, 0, 1}),
         Float("_InsideNoiseRoundFactor", 50.0f), Float("_MovingAmount", 0.0f), Float("_Amount", 0.0f),
         Float("_DissolveTransition", 0.0f), Float("_DissolveAmount", 0.0f)}));
}

const Shader& ShaderLibrary::Add(Shader shader) {
    if (const Shader* existing = Find(shader.name())) {
        assert(false && "a shader of that name exists");
        return *existing;
    }
    auto owned = std::make_unique<Shader>(std::move(shader));
    const Shader& added = *owned;
    shaders_.emplace(added.name(), std::move(owned));
    return added;
}

const Shader* ShaderLibrary::Find(std::string_view name) const {
    auto it = shaders_.find(name);
    return it == shaders_.end() ? nullptr : it->second.get();
}

const Shader& ShaderLibrary::Default() const {
    return *Find("Standard");
}

}  // namespace engine
