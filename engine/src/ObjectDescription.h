#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/DataValue.h"

namespace engine {

struct FieldInfo;
struct TypeInfo;

// The compiled form of a scene or template file, made once when the store first reads it:
// keys checked, types and fields resolved, placement read. Building objects from it does no
// look-up by name and no structural check; what can only fail against built objects (field
// values, references, override paths) is tried by the check build the store makes at load.

// One field to set: resolved, its value still in the file's document.
struct FieldValue {
    const FieldInfo* field;
    std::string key;
    const DataValue* value;
};

struct ComponentDescription {
    const TypeInfo* type;
    std::optional<bool> enabled;
    std::string where;  // "components[1]", for errors of its fields
    std::vector<FieldValue> fields;
};

// Field changes to a component inside a template instance, by path below the instance root.
struct OverrideDescription {
    std::string path;
    std::string typeName;
    std::string where;  // "overrides[0]"
    std::vector<FieldValue> fields;  // resolved against typeName's registered type
};

struct ObjectDescription {
    std::string name;   // from the file, or where it stands ("root", "objects[2]")
    bool named = false; // a template instance renames its root only when the file names it
    std::optional<std::string> tag;
    std::optional<bool> active;
    std::optional<glm::vec3> position, rotation, scale;
    std::optional<long long> id;
    std::string templatePath;  // set for a template instance
    std::vector<ComponentDescription> components;
    std::vector<OverrideDescription> overrides;
    std::vector<ObjectDescription> children;
};

// A whole file: the descriptions of its root objects (one for a template), and the parsed
// document that the field values point into.
struct FileDescription {
    std::string display;  // the file name for errors
    DataValue document;
    std::vector<ObjectDescription> objects;
};

}  // namespace engine
