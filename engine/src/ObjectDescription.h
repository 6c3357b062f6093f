#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/DataValue.h"
#include "engine/ObjectTemplate.h"

namespace engine {

struct FieldInfo;
struct TypeInfo;

// The compiled form of a scene or template file, made once when the store first reads it:
// keys checked, types and fields resolved, placement read, references between the file's
// objects turned into slots. Building objects from it does no look-up by name or id and no
// structural check; what can only fail against built objects (field values, override paths,
// the component a reference needs) is tried by the check build the store makes at load.
//
// What depends on the templates a file nests (which template an instance copies, where a path
// below an instance leads, the index slots of a component's type) is found by the file's first
// build and kept here, so every later copy is built by index with no look-up by name or type.
// A build's objects are numbered in the order it creates them, which is the same for every
// build of one description: an object, then its subtree (for an instance, the nested
// template's objects, then the instance's own children). A path is kept as a target's place in
// that order, counted from the object the path starts at; a hot reload of any template moves
// the store's template edition on, and what was found before it is found again.

// Where a path below an object of the build leads, and for an override the place of the
// component it changes among its target's components.
struct ResolvedPath {
    int object = -1;  // -1: not found yet
    int component = -1;
    std::uint64_t edition = 0;
};

// One field to set: resolved, with its value as the file gave it, except that the object
// references in it are compiled (DataValue::Kind::Reference).
struct FieldValue {
    const FieldInfo* field;
    std::string key;
    DataValue value;
};

struct ComponentDescription {
    const TypeInfo* type;
    std::optional<bool> enabled;
    std::string where;  // "components[1]", for errors of its fields
    std::vector<FieldValue> fields;
    mutable const std::vector<std::size_t>* indexSlots = nullptr;  // of `type`, found once
};

// Field changes to a component inside a template instance, by path below the instance root.
struct OverrideDescription {
    std::string path;
    std::string typeName;
    const TypeInfo* type = nullptr;  // typeName's registered type; none can be on the target
    std::string where;   // "overrides[0]"
    std::string target;  // the object its field errors name: the last step of the path
    std::vector<FieldValue> fields;  // resolved against typeName's registered type
    mutable ResolvedPath resolved;
};

struct ObjectDescription {
    std::string name;   // from the file, or where it stands ("root", "objects[2]")
    bool named = false; // a template instance renames its root only when the file names it
    std::optional<std::string> tag;
    std::optional<bool> active;
    std::optional<glm::vec3> position, rotation, scale;
    // Objects with an id are numbered 0, 1, ... in file order: references name them by this
    // slot, and a build keeps the objects it made in a table of FileDescription::slots.
    int slot = -1;
    std::string templatePath;  // set for a template instance
    mutable TemplateRef nested;  // templatePath's template, loaded by the first build
    std::vector<ComponentDescription> components;
    std::vector<OverrideDescription> overrides;
    std::vector<ObjectDescription> children;
};

// A whole file: the descriptions of its root objects (one for a template).
struct FileDescription {
    std::string display;  // the file name for errors
    int slots = 0;        // objects with an id
    std::vector<ObjectDescription> objects;
    // One for each reference with a path, by DataValue::ReferencePathNumber.
    mutable std::vector<ResolvedPath> referencePaths;
};

}  // namespace engine
