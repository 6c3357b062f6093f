#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DataAsset.h"
#include "engine/render/Shader.h"

namespace engine {

template <class T>
class TypeBuilder;

// A shader and the values of its properties, and optionally a picture. As a data file:
//   {"type": "Material", "fields": {"shader": "Shader Graphs/Bar",
//                                   "properties": {"_Amount": 0.5, "_Color": [1, 0.4, 0, 1]}}}
// "texture" names a PNG picture (a resource path without ".png") that a mesh drawn with the
// material shows on its UVs, tinted by "_Color".
// A float is written as a number, a vector or colour as 2 to 4 numbers (a colour of 3 gets
// alpha 1), a texture property as a picture's resource path. Every property in a file must be
// one its shader declares, of the right kind.
//
// When it loads, the names are resolved to the shader's slot numbers: the material keeps one
// value per slot (the shader's defaults until something sets them), which the renderer reads
// by number each frame, never by name.
//
// Loaded materials are shared by everything that names them; an object that changes its own
// look takes CreateInstance() first. Code may set properties the shader does not declare: they
// are kept and read back, and the renderer ignores them.
// What the renderer reads of a body's or quad's material every frame.
struct MaterialLook {
    glm::vec4 color{1.0f};
    glm::vec3 emission{0.0f};
    bool lit = true;
    bool sky = false;  // a "Sky Gradient": the skybox, not a body
};

class Material : public DataAsset {
public:
    // The engine's default shader, "Standard".
    Material();
    explicit Material(const Shader& shader);

    const Shader& shader() const { return *shader_; }

    void SetFloat(std::string_view name, float value);
    void SetVector(std::string_view name, const glm::vec4& value);
    void SetColor(std::string_view name, const glm::vec4& value);
    // A texture property's picture (a resource path without ".png"; empty for none).
    void SetTextureProperty(std::string_view name, std::string resourcePath);
    // What was set, else the shader's default, else zero.
    float GetFloat(std::string_view name) const;
    glm::vec4 GetVector(std::string_view name) const;
    glm::vec4 GetColor(std::string_view name) const;
    // Set on this material or declared by its shader.
    bool HasProperty(std::string_view name) const;

    // The value at a slot of the shader (see Shader::SlotOf), and a texture slot's picture.
    const glm::vec4& slot(int slot) const { return slots_[static_cast<std::size_t>(slot)]; }
    const std::string& slotTexture(int slot) const { return slotTextures_[static_cast<std::size_t>(slot)]; }

    MaterialLook look() const;
    // The picture's resource path; empty for none.
    const std::string& texture() const { return texture_; }
    void SetTexture(std::string resourcePath) {
        texture_ = std::move(resourcePath);
        textureRegistry_ = 0;
    }

    // A copy with the same shader and values that can change on its own. It reports the
    // resource path of the material it was copied from.
    std::shared_ptr<Material> CreateInstance() const;

    // One set property; `components` is how many numbers a file gave, until it is checked.
    struct Value {
        std::string name;
        ShaderPropertyKind kind = ShaderPropertyKind::Float;
        glm::vec4 value{0.0f};
        int components = 1;
        std::string texture;
    };
    // The type of the "properties" field as data files write it.
    struct Values {
        std::vector<Value> entries;
    };

    static void Reflect(TypeBuilder<Material>& type);

    // Its pictures are there and decode, and its shader's source file is there (the window
    // would draw without them, or plain).
    void Validate(ReadContext& context) const override;

protected:
    void OnLoaded(ReadContext& context) override;

private:
    void UseShader(const Shader& shader);
    Value& Record(std::string_view name, ShaderPropertyKind kind);
    void Set(std::string_view name, ShaderPropertyKind kind, const glm::vec4& value);
    const glm::vec4* Find(std::string_view name) const;
    glm::vec4 Get(std::string_view name) const;

    const Shader* shader_;
    std::string shaderName_;
    // As set by name (and as files give them), so the material writes out what was set; the
    // ones the shader declares are mirrored in the slots.
    Values values_;
    std::vector<glm::vec4> slots_;
    std::vector<std::string> slotTextures_;
    std::string texture_;

    // What the renderer resolved of this material, each with the serial of the registry it was
    // found in: the picture, the program, each texture slot's picture; and where this frame's
    // slot values are in the draw list.
    friend class DrawListBuilder;
    mutable std::uint64_t textureRegistry_ = 0;
    mutable int textureId_ = -1;
    mutable std::uint64_t programRegistry_ = 0;
    mutable int programId_ = -1;
    mutable std::uint64_t slotTexturesRegistry_ = 0;
    mutable std::vector<int> slotTextureIds_;
    mutable std::uint64_t slotsFrame_ = 0;
    mutable std::uint32_t slotsFirst_ = 0;
};

}  // namespace engine
