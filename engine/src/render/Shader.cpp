#include "engine/render/Shader.h"

namespace engine {

Shader::Shader(std::string name, std::vector<ShaderProperty> properties)
    : name_(std::move(name)), properties_(std::move(properties)) {}

const ShaderProperty* Shader::FindProperty(std::string_view propertyName) const {
    for (const ShaderProperty& property : properties_)
        if (property.name == propertyName) return &property;
    return nullptr;
}

}  // namespace engine
