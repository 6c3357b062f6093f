/*
 * Keeps a material's properties in two forms: named entries, which are read from and written to
 * files, and slot arrays laid out in the order of the shader's properties, from which look() takes
 * its values. Reading a file fills only the entries, since their kinds depend on the shader;
 * OnLoaded then finds the shader by name, resets the slots to its defaults and lays the checked
 * entries over them. The setters update both forms together. Validate looks at the files behind
 * the material, and relies on OnLoaded having already put the named shader in place.
 */
#include "engine/render/Material.h"

#include <fstream>
#include <sstream>
#include <string_view>

#include "engine/Engine.h"
#include "engine/FieldTraits.h"
#include "engine/ResourceStore.h"
#include "engine/TypeRegistry.h"
#include "engine/render/ModelData.h"
#include "engine/render/ShaderLibrary.h"

namespace engine {

namespace {

// Only the window can compile a shader source; what it can be told without a compiler is
// found here, so that an empty, cut or wrong file is named before anybody plays: the window
// draws its materials plain, with one line in its log.
std::string ShaderSourceProblem(std::string_view text) {
    // The checks below run on this copy, so that an effect( or a bracket inside a comment does not
    // count. An empty result from the function means no problem was found.
    std::string code;  // the text without its comments
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "//") == 0) {
            // Stops on the newline, which is then copied, so the lines before and after the
            // comment stay apart.
            i = text.find('\n', i);
            if (i == std::string_view::npos) break;
        } else if (text.compare(i, 2, "/*") == 0) {
            const std::size_t end = text.find("*/", i + 2);
            if (end == std::string_view::npos) return "ends inside a comment";
            i = end + 1;
            continue;
        }
        code += text[i];
    }
    if (code.find_first_not_of(" \t\r\n") == std::string::npos) return "is empty";
    if (code.find("effect(") == std::string::npos && code.find("effect (") == std::string::npos)
        return "defines no effect(), the function the game's programs call";
    int braces = 0, parentheses = 0;
    for (const char c : code) {
        braces += c == '{' ? 1 : c == '}' ? -1 : 0;
        parentheses += c == '(' ? 1 : c == ')' ? -1 : 0;
        // Checked at each character because totals alone would miss a wrong order: "}{" sums to 0
        // but drops to -1 at its first character.
        if (braces < 0 || parentheses < 0) return "closes a bracket it never opened";
    }
    if (braces != 0 || parentheses != 0) return "leaves a bracket open: is it cut short?";
    return {};
}

}  // namespace

// The "properties" field: an object from property name to a number, a list of numbers or a
// picture's path. The kinds are only known once the shader is, so they are checked when the
// file is loaded.
template <>
struct FieldTraits<Material::Values> {
    static std::string TypeName() { return "material properties"; }
    static void Read(Material::Values& out, const DataValue& v, ReadContext& c) {
        if (!v.IsObject())
            c.Fail("expected an object of property names and values, found " + std::string(v.KindName()));
        // Filled apart from out, which is replaced only once the whole object has been read.
        Material::Values values;
        // Saved so that each property can extend it, as in "properties.tint", and an error names
        // the exact entry. It is put back after the loop.
        const std::string field = c.field;
        for (const auto& [name, value] : v.Members()) {
            c.field = field + "." + name;
            Material::Value entry;
            entry.name = name;
            if (value.IsNumber()) {
                FieldTraits<float>::Read(entry.value.x, value, c);
            } else if (value.IsString()) {
                entry.kind = ShaderPropertyKind::Texture;
                entry.texture = value.AsString();
                entry.components = 0;
            } else {
                if (!value.IsList() || value.Size() < 2 || value.Size() > 4)
                    c.Fail("expected a number, a list of 2 to 4 numbers or a picture's path, found " +
                           std::string(value.KindName()));
                // A list may turn out to be a vector or a colour, so only its length is noted
                // here; OnLoaded settles the kind and uses the length to tell a list from a single
                // number.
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
            // Vectors and colours go out with all 4 components, so a colour read as 3 numbers and
            // then loaded is written back with its alpha of 1.
            if (entry.kind == ShaderPropertyKind::Float)
                object.Set(entry.name, entry.value.x);
            else if (entry.kind == ShaderPropertyKind::Texture)
                object.Set(entry.name, entry.texture);
            else
                object.Set(entry.name, WriteFloats(&entry.value.x, 4));
        }
        return object;
    }
};

Material::Material() : Material(ShaderLibrary::Standard()) {}

Material::Material(const Shader& shader) {
    UseShader(shader);
}

void Material::UseShader(const Shader& shader) {
    // Only the address is kept, so the shader must outlive the material and its copies.
    shader_ = &shader;
    shaderName_ = shader.name();
    const auto& properties = shader.properties();
    slots_.resize(properties.size());
    slotTextures_.resize(properties.size());
    for (std::size_t i = 0; i < properties.size(); ++i) {
        // Each slot is overwritten, including those resize kept from the previous shader. Entries
        // in values_ are not applied again here; OnLoaded does that itself after this call.
        slots_[i] = properties[i].defaultValue;
        slotTextures_[i] = properties[i].defaultTexture;
    }
    // The program and the slot textures have both just changed, so both marks are cleared;
    // SetTextureProperty clears the second one when it replaces a path.
    programRegistry_ = slotTexturesRegistry_ = 0;
}

// Finds the entry by name or appends one, so setting a property twice leaves a single entry. The
// reference points into a vector and holds only until the next entry is added.
Material::Value& Material::Record(std::string_view name, ShaderPropertyKind kind) {
    for (Value& entry : values_.entries)
        if (entry.name == name) {
            entry.kind = kind;
            return entry;
        }
    values_.entries.push_back({std::string(name), kind, glm::vec4(0.0f), 4, {}});
    return values_.entries.back();
}

void Material::Set(std::string_view name, ShaderPropertyKind kind, const glm::vec4& value) {
    Record(name, kind).value = value;
    // A name the shader lacks has no slot and stays only in the entries, where Find can still
    // reach it.
    if (const int slot = shader_->SlotOf(name); slot >= 0) slots_[static_cast<std::size_t>(slot)] = value;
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
void Material::SetTextureProperty(std::string_view name, std::string resourcePath) {
    if (const int slot = shader_->SlotOf(name); slot >= 0) {
        // Copied here because the entry below takes the string by move; the other order would
        // store an emptied path in the slot.
        slotTextures_[static_cast<std::size_t>(slot)] = resourcePath;
        slotTexturesRegistry_ = 0;
    }
    Record(name, ShaderPropertyKind::Texture).texture = std::move(resourcePath);
}

// The slot comes first, so a property that was never set yields the shader's default. The pointer
// refers to the material's own storage: do not hold it across a setter or UseShader.
const glm::vec4* Material::Find(std::string_view name) const {
    if (const int slot = shader_->SlotOf(name); slot >= 0) return &slots_[static_cast<std::size_t>(slot)];
    for (const Value& entry : values_.entries)
        if (entry.name == name) return &entry.value;
    return nullptr;
}

// Unknown names read as zero; HasProperty tells that apart from a stored zero.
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

MaterialLook Material::look() const {
    MaterialLook look;
    // A negative slot means the shader has no such property, and the look keeps its initial value.
    if (const int color = shader_->colorSlot(); color >= 0) look.color = slots_[static_cast<std::size_t>(color)];
    if (const int emission = shader_->emissionSlot(); emission >= 0)
        look.emission = glm::vec3(slots_[static_cast<std::size_t>(emission)]);
    look.lit = shader_->lit();
    look.sky = shader_->role() == ShaderRole::Sky;
    return look;
}

std::shared_ptr<Material> Material::CreateInstance() const {
    // The copy has its own entries and slots, so setting a property on it leaves this material
    // alone; the two share the shader.
    return std::make_shared<Material>(*this);
}

void Material::Validate(ReadContext& context) const {
    if (!context.resources) return;
    const ResourceRoots& roots = context.resources->roots();
    auto checkPicture = [&](const char* field, const std::string& path) {
        context.field = field;
        // An empty path means no picture is set, which is valid.
        if (path.empty()) return;
        if (const std::string problem = PictureFileProblem(roots, path); !problem.empty()) context.Fail(problem);
    };
    checkPicture("texture", texture_);
    for (const Value& entry : values_.entries)
        if (entry.kind == ShaderPropertyKind::Texture) checkPicture(("properties." + entry.name).c_str(), entry.texture);
    context.field = "shader";
    // Only game programs have a source file to check. The file must exist before it is opened
    // below, so this depends on Fail not returning.
    if (shader_->isGameProgram()) {
        const std::string source = shader_->sourceFile() + ".glsl";
        const auto file = roots.Find(shader_->sourceFile(), ".glsl");
        if (!file) context.Fail("the shader '" + shaderName_ + "' has no source file '" + source + "'");
        std::ifstream in(*file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (const std::string problem = ShaderSourceProblem(text.str()); !problem.empty())
            context.Fail("the shader source '" + source + "' " + problem);
    }
    // Cleared so that a later error is not reported against the shader field.
    context.field.clear();
}

void Material::OnLoaded(ReadContext& context) {
    // Unlike Validate, this cannot do without resources: a null there leaves no shader and fails
    // below.
    context.field = "shader";
    const Shader* shader = context.resources ? context.resources->engine().System<ShaderLibrary>().Find(shaderName_)
                                             : nullptr;
    if (!shader) context.Fail("no shader is named '" + shaderName_ + "'");
    // Has to come before the loop, since it resets the slots that the loop fills. Properties
    // absent from the file keep the shader's defaults.
    UseShader(*shader);
    for (Value& entry : values_.entries) {
        context.field = "properties." + entry.name;
        const int slot = shader->SlotOf(entry.name);
        if (slot < 0) context.Fail("the shader '" + shaderName_ + "' has no property of that name");
        const ShaderPropertyKind kind = shader->properties()[static_cast<std::size_t>(slot)].kind;
        if (kind == ShaderPropertyKind::Texture && entry.kind != ShaderPropertyKind::Texture)
            context.Fail("the property is a texture: expected a picture's resource path");
        if (kind != ShaderPropertyKind::Texture && entry.kind == ShaderPropertyKind::Texture)
            context.Fail("the property is a number or a colour, not a picture");
        if (kind == ShaderPropertyKind::Float && entry.components != 1)
            context.Fail("the property is a float: expected one number");
        if ((kind == ShaderPropertyKind::Vector || kind == ShaderPropertyKind::Color) && entry.components == 1)
            context.Fail("the property is a vector or colour: expected a list of numbers");
        // Missing components of a vector read 0, of a colour's alpha 1 (opaque).
        if (kind == ShaderPropertyKind::Color && entry.components == 3) entry.value.w = 1.0f;
        // From here the entry carries the shader's kind, which Write and Validate go by.
        entry.kind = kind;
        entry.components = kind == ShaderPropertyKind::Texture ? 0 : 4;
        slots_[static_cast<std::size_t>(slot)] = entry.value;
        slotTextures_[static_cast<std::size_t>(slot)] = entry.texture;
    }
    context.field.clear();
}

// These names are the keys in a material's file. The shader is stored as a name only, and OnLoaded
// turns it into a pointer.
void Material::Reflect(TypeBuilder<Material>& type) {
    type.Field("shader", &Material::shaderName_)
        .Field("properties", &Material::values_)
        .Field("texture", &Material::texture_);
}

ENGINE_REFLECT(Material, "Material") {
    Material::Reflect(type);
}

}  // namespace engine
