#pragma once

#include <string>

#include "engine/DataValue.h"

namespace engine {

class SceneObject;
class ResourceStore;

// What a field needs while it is read from a data file: where it is (for errors), how to
// find the objects it refers to, and where assets come from.
class ReadContext {
public:
    virtual ~ReadContext() = default;

    std::string file;
    std::string objectName;
    std::string field;
    ResourceStore* resources = nullptr;

    [[noreturn]] void Fail(const std::string& problem) const;
    // Resolves a reference to an object of the same file: null for null, an error where the
    // context has no objects to refer to (a data asset).
    virtual SceneObject* ResolveObject(const DataValue& reference) const;
};

// How a field is written out: for the runner's dump (references as paths) or for a copy.
class WriteContext {
public:
    virtual ~WriteContext() = default;
    virtual DataValue ReferTo(const SceneObject* object) const;
};

}  // namespace engine
