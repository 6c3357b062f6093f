#pragma once

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ShaderPropertyKind { Float, Vector, Color };

// One input a shader reads from its material. A float keeps its value in x.
struct ShaderProperty {
    std::string name;
    ShaderPropertyKind kind = ShaderPropertyKind::Float;
    glm::vec4 defaultValue{0.0f};
};

// What the engine knows of a shader: its name and the properties it takes, with the values
// a material has before anything sets them. Drawing with it is the renderer's business.
class Shader {
public:
    Shader(std::string name, std::vector<ShaderProperty> properties);

    const std::string& name() const { return name_; }
    const std::vector<ShaderProperty>& properties() const { return properties_; }
    const ShaderProperty* FindProperty(std::string_view propertyName) const;

private:
    std::string name_;
    std::vector<ShaderProperty> properties_;
};

}  // namespace engine
