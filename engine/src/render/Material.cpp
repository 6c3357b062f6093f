#include "engine/render/Material.h"

#include "engine/FieldTraits.h"
#include "engine/TypeRegistry.h"
#include "engine/render/RenderContent.h"
#include "engine/render/ShaderLibrary.h"

namespace engine {

// The "properties" field: an object from property name to a number or a list of numbers.
// The kinds are only known once the shader is, so they are checked when the file is loaded.
template <>
struct FieldTraits<Material::Values> {
    static std::string TypeName() { return "material properties"; }
    static void Read(Material::Values& out, const DataValue& v, ReadContext& c) {
        if (!v.IsObject())
            c.Fail("expected an object of property names and values, found " + std::string(v.KindName()));
        Material::Values values;
        const std::string field = c.field;
        for (const auto& [name, value] : v.Members()) {
            c.field = field + "." + name;
            Material::Value entry;
            entry.name = name;
            if (value.IsNumber()) {
                FieldTraits<float>::Read(entry.value.x, value, c);
            } else {
                if (!value.IsList() || value.Size() < 2 || value.Size() > 4)
                    c.Fail("expected a number or a list of 2 to 4 numbers, found " + std::string(value.KindName()));
                entry.components = static_cast<int>(value.Size());
                ReadFloats(&entry.value.x, entry.components, value, c);
            }
            values.entries.push_back(std::move(entry));
        }
        c.field = field;
        out = std::move(values);
    }
    static DataValue Write(const Material::Values& in, const WriteContext&) {
        DataValue object = DataValue::Object();
        for (const Material::Value& entry : in.entries) {
            if (entry.kind == ShaderPropertyKind::Float)
                object.Set(entry.name, entry.value.x);
            else
                object.Set(entry.name, WriteFloats(&entry.value.x, 4));
        }
        return object;
    }
};

Material::Material() : Material(ShaderLibrary::Global().Default()) {}

Material::Material(const Shader& shader) : shader_(&shader), shaderName_(shader.name()) {}

void Material::Set(std::string_view name, ShaderPropertyKind kind, const glm::vec4& value) {
    lookStale_ = true;
    for (Value& entry : values_.entries)
        if (entry.name == name) {
            entry.kind = kind;
            entry.value = value;
            return;
        }
    values_.entries.push_back({std::string(name), kind, value, 4});
}

void Material::SetFloat(std::string_view name, float value) {
    Set(name, ShaderPropertyKind::Float, {value, 0, 0, 0});
}
void Material::SetVector(std::string_view name, const glm::vec4& value) {
    Set(name, ShaderPropertyKind::Vector, value);
}
void Material::SetColor(std::string_view name, const glm::vec4& value) {
    Set(name, ShaderPropertyKind::Color, value);
}

const glm::vec4* Material::Find(std::string_view name) const {
    for (const Value& entry : values_.entries)
        if (entry.name == name) return &entry.value;
    if (const ShaderProperty* property = shader_->FindProperty(name)) return &property->defaultValue;
    return nullptr;
}

glm::vec4 Material::Get(std::string_view name) const {
    const glm::vec4* value = Find(name);
    return value ? *value : glm::vec4(0.0f);
}

float Material::GetFloat(std::string_view name) const {
    return Get(name).x;
}
glm::vec4 Material::GetVector(std::string_view name) const {
    return Get(name);
}
glm::vec4 Material::GetColor(std::string_view name) const {
    return Get(name);
}
bool Material::HasProperty(std::string_view name) const {
    return Find(name) != nullptr;
}

const MaterialLook& Material::look() const {
    if (lookStale_) {
        look_.color = GetColor("_Color");
        look_.emission = glm::vec3(GetColor("_EmissionColor"));
        look_.lit = shader_->name() != "Unlit";
        look_.sky = shader_->name() == "Sky Gradient";
        look_.uiEffect = RenderContent::Global().FindUiEffect(shader_->name());
        lookStale_ = false;
    }
    return look_;
}

std::shared_ptr<Material> Material::CreateInstance() const {
    return std::make_shared<Material>(*this);
}

void Material::OnLoaded(ReadContext& context) {
    lookStale_ = true;
    context.field = "shader";
    shader_ = ShaderLibrary::Global().Find(shaderName_);
    if (!shader_) context.Fail("no shader is named '" + shaderName_ + "'");
    for (Value& entry : values_.entries) {
        context.field = "properties." + entry.name;
        const ShaderProperty* property = shader_->FindProperty(entry.name);
        if (!property) context.Fail("the shader '" + shaderName_ + "' has no property of that name");
        entry.kind = property->kind;
        if (entry.kind == ShaderPropertyKind::Float && entry.components != 1)
            context.Fail("the property is a float: expected one number");
        if (entry.kind != ShaderPropertyKind::Float && entry.components == 1)
            context.Fail("the property is a vector or colour: expected a list of numbers");
        // Missing components of a vector read 0, of a colour's alpha 1 (opaque).
        if (entry.kind == ShaderPropertyKind::Color && entry.components == 3) entry.value.w = 1.0f;
        entry.components = 4;
    }
    context.field.clear();
}

void Material::Reflect(TypeBuilder<Material>& type) {
    type.Field("shader", &Material::shaderName_)
        .Field("properties", &Material::values_)
        .Field("texture", &Material::texture_);
}

ENGINE_REFLECT(Material, "Material") {
    Material::Reflect(type);
}

}  // namespace engine
