/*
 * Gives each engine a lookup from name to shader. The four built-in shaders are shared by the
 * process and only pointed at, while shaders made from registered game programs are owned by the
 * library. The constructor enters the built-in ones first, so their names are taken before a game
 * program is added.
 */
#include "engine/render/ShaderLibrary.h"

#include <array>
#include <cassert>

#include "engine/render/RenderContent.h"

namespace engine {

namespace {

// A single number sits in the first component of the value, and the other three are zero.
ShaderProperty Float(std::string name, float value) {
    return {std::move(name), ShaderPropertyKind::Float, {value, 0, 0, 0}, {}};
}
ShaderProperty Color(std::string name, glm::vec4 value) {
    return {std::move(name), ShaderPropertyKind::Color, value, {}};
}

const glm::vec4 kWhite{1.0f};

// The engine's own shaders, drawn by the platform's programs. They hold no state, so every
// engine of the process may point at the same ones.
const std::array<Shader, 4>& EngineShaders() {
    static const std::array<Shader, 4> shaders{
        Shader("Standard", ShaderRole::Body,
               {Color("_Color", kWhite), Float("_Metallic", 0.0f), Float("_Glossiness", 0.5f),
                Color("_EmissionColor", {0, 0, 0, 1})}),
        Shader("Unlit", ShaderRole::Body, {Color("_Color", kWhite)}, false),
        Shader("UI", ShaderRole::Ui, {Color("_Color", kWhite)}, false),
        Shader("Sky Gradient", ShaderRole::Sky,
               {Color("_TopColor", {0.35f, 0.6f, 0.95f, 1}), Color("_HorizonColor", {0.85f, 0.9f, 1, 1}),
                Color("_BottomColor", {0.5f, 0.5f, 0.55f, 1}), Float("_Exponent", 1.0f)},
               false),
    };
    return shaders;
}

}  // namespace

const Shader& ShaderLibrary::Standard() {
    // Relies on Standard being the first element of the array.
    return EngineShaders()[0];
}

ShaderLibrary::ShaderLibrary(Engine& engine) : EngineService(engine) {
    for (const Shader& shader : EngineShaders()) shaders_.emplace(shader.name(), &shader);
    for (const GameProgram& program : RenderContent::Global().programs()) {
        Shader shader(program.shader, program.role, program.properties, program.lit, program.file);
        // Done before Add, which moves the shader away and hands back only a const reference.
        if (program.role == ShaderRole::Ui) shader.SetQuadInputs(program.background, program.amount, program.inputs);
        Add(std::move(shader));
    }
}

// A name that is taken fails the assertion; with assertions off the existing shader is returned
// and the new one is dropped.
const Shader& ShaderLibrary::Add(Shader shader) {
    if (const Shader* existing = Find(shader.name())) {
        assert(false && "a shader of that name exists");
        return *existing;
    }
    // The shader goes to the heap first, so the plain pointer in shaders_ stays good when
    // ownership moves into owned_.
    auto owned = std::make_unique<Shader>(std::move(shader));
    const Shader& added = *owned;
    shaders_.emplace(added.name(), &added);
    owned_.emplace(added.name(), std::move(owned));
    return added;
}

const Shader* ShaderLibrary::Find(std::string_view name) const {
    auto it = shaders_.find(name);
    return it == shaders_.end() ? nullptr : it->second;
}

}  // namespace engine
