/*
 * Describes a shader by its property list, where a property's slot is its index in that list.
 * Names are resolved to slots once, for the two colours in the constructor and for the quad inputs
 * in SetQuadInputs.
 */
#include "engine/render/Shader.h"

#include <cassert>

namespace engine {

Shader::Shader(std::string name, ShaderRole role, std::vector<ShaderProperty> properties, bool lit,
               std::string sourceFile)
    : name_(std::move(name)),
      role_(role),
      lit_(lit),
      properties_(std::move(properties)),
      sourceFile_(std::move(sourceFile)),
      colorSlot_(SlotOf("_Color")),
      emissionSlot_(SlotOf("_EmissionColor")) {}

// The pointer leads into properties_, so it is good only while the shader keeps that list.
const ShaderProperty* Shader::FindProperty(std::string_view propertyName) const {
    const int slot = SlotOf(propertyName);
    return slot < 0 ? nullptr : &properties_[static_cast<std::size_t>(slot)];
}

// The first match wins, and -1 means there is no such property.
int Shader::SlotOf(std::string_view propertyName) const {
    for (std::size_t i = 0; i < properties_.size(); ++i)
        if (properties_[i].name == propertyName) return static_cast<int>(i);
    return -1;
}

void Shader::SetQuadInputs(std::string_view background, std::string_view amount,
                           const std::array<std::string, 3>& inputs) {
    // Registrations are code: a name that is not a property is the programmer's mistake.
    const auto slot = [this](std::string_view property) {
        // An empty name marks an input as not used and passes without the assertion.
        if (property.empty()) return -1;
        const int found = SlotOf(property);
        assert(found >= 0 && "a quad input names no property of its shader");
        return found;
    };
    quadInputs_.background = slot(background);
    quadInputs_.amount = slot(amount);
    for (std::size_t i = 0; i < inputs.size(); ++i) quadInputs_.inputs[i] = slot(inputs[i]);
}

}  // namespace engine
