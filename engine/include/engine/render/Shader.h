#pragma once

#include <array>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ShaderPropertyKind { Float, Vector, Color, Texture };

// One input a shader reads from its material. A float keeps its value in x; a texture's
// value is a picture's resource path (without ".png"), empty for none.
struct ShaderProperty {
    std::string name;
    ShaderPropertyKind kind = ShaderPropertyKind::Float;
    glm::vec4 defaultValue{0.0f};
    std::string defaultTexture;
};

// What a shader draws: bodies in the world, the skybox, or UI quads.
enum class ShaderRole { Body, Sky, Ui };

// What the engine knows of a shader: its name, what it draws, and the properties it takes, each
// at a slot number (its place in the list) that materials resolve names to when they load, so
// the renderer reads and writes them by number. A game program also names its GLSL file; the
// engine's own shaders ("Standard", "Unlit", "UI", "Sky Gradient") are drawn by the platform's
// programs and name none.
class Shader {
public:
    // Which properties of a UI program's material feed each quad it fills (slots, -1: none).
    struct QuadInputs {
        int background = -1;               // a colour
        int amount = -1;                   // a float
        std::array<int, 3> inputs{-1, -1, -1};  // floats
    };

    Shader(std::string name, ShaderRole role, std::vector<ShaderProperty> properties, bool lit = true,
           std::string sourceFile = {});

    const std::string& name() const { return name_; }
    ShaderRole role() const { return role_; }
    // Bodies drawn with it take the light and the ambient; unlit ones show their colour.
    bool lit() const { return lit_; }
    const std::vector<ShaderProperty>& properties() const { return properties_; }
    const ShaderProperty* FindProperty(std::string_view propertyName) const;
    // -1 when the shader has no property of that name.
    int SlotOf(std::string_view propertyName) const;

    // The resource path of the program's GLSL file; empty for the engine's own shaders.
    const std::string& sourceFile() const { return sourceFile_; }
    bool isGameProgram() const { return !sourceFile_.empty(); }

    // Slots of the properties every renderer reads whatever the program: "_Color" (the body's
    // or the quad's tint) and "_EmissionColor"; -1 when it has none.
    int colorSlot() const { return colorSlot_; }
    int emissionSlot() const { return emissionSlot_; }
    const QuadInputs& quadInputs() const { return quadInputs_; }
    // Names the properties that feed a UI program's quads; each must be one of this shader's.
    void SetQuadInputs(std::string_view background, std::string_view amount,
                       const std::array<std::string, 3>& inputs);

private:
    std::string name_;
    ShaderRole role_;
    bool lit_;
    std::vector<ShaderProperty> properties_;
    std::string sourceFile_;
    int colorSlot_;
    int emissionSlot_;
    QuadInputs quadInputs_;
};

}  // namespace engine
