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

// A shader and the values of its properties, by name, and optionally a picture. As a data file:
//   {"type": "Material", "fields": {"shader": "Shader Graphs/Bar",
//                                   "properties": {"_Amount": 0.5, "_Color": [1, 0.4, 0, 1]}}}
// "texture" names a PNG picture (a resource path without ".png") that a mesh drawn with the
// material shows on its UVs, tinted by "_Color".
// A float is written as a number, a vector or colour as 2 to 4 numbers (a colour of 3 gets
// alpha 1). Every property in a file must be one its shader declares, of the right kind.
//
// Loaded materials are shared by everything that names them; an object that changes its own
// look takes CreateInstance() first. Code may set properties the shader does not declare: they
// are kept and read back, and the renderer ignores them.
// What the renderer reads of a material every frame, resolved from its shader and properties
// once per change rather than by name each frame.
struct MaterialLook {
    glm::vec4 color{1.0f};
    glm::vec3 emission{0.0f};
    bool lit = true;
    bool sky = false;  // a "Sky Gradient": the skybox, not a body
    int uiEffect = -1;  // the game's UI effect that draws this shader (RenderContent), if any
};

class Material : public DataAsset {
public:
    // The library's default shader.
    Material();
    explicit Material(const Shader& shader);

    const Shader& shader() const { return *shader_; }

    void SetFloat(std::string_view name, float value);
    void SetVector(std::string_view name, const glm::vec4& value);
    void SetColor(std::string_view name, const glm::vec4& value);
    // What was set, else the shader's default, else zero.
    float GetFloat(std::string_view name) const;
    glm::vec4 GetVector(std::string_view name) const;
    glm::vec4 GetColor(std::string_view name) const;
    // Set on this material or declared by its shader.
    bool HasProperty(std::string_view name) const;

    const MaterialLook& look() const;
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
    };
    // The type of the "properties" field as data files write it.
    struct Values {
        std::vector<Value> entries;
    };

    static void Reflect(TypeBuilder<Material>& type);

protected:
    void OnLoaded(ReadContext& context) override;

private:
    void Set(std::string_view name, ShaderPropertyKind kind, const glm::vec4& value);
    const glm::vec4* Find(std::string_view name) const;
    glm::vec4 Get(std::string_view name) const;

    const Shader* shader_;
    std::string shaderName_;
    Values values_;
    mutable MaterialLook look_;
    mutable bool lookStale_ = true;
    std::string texture_;

    // The renderer's id for the picture, with the registry it was found in.
    friend class DrawListBuilder;
    mutable std::uint64_t textureRegistry_ = 0;  // the registry's serial
    mutable int textureId_ = -1;
};

}  // namespace engine
