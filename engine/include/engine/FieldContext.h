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
    // The object a reference leads to: null for null. Scene and template files hold their
    // references compiled (ReferenceContext); anywhere else, such as in a data asset, there
    // are no objects to refer to and anything but null is an error.
    virtual SceneObject* ResolveObject(const DataValue& reference) const;
};

// What a field needs while its scene or template file is compiled: the references it holds,
// written as object ids, become references to slots of the file's objects, so that building
// a copy of the file looks no id up. A reference that leads nowhere fails here.
class ReferenceContext : public ReadContext {
public:
    virtual void Compile(DataValue& reference) const = 0;
};

// How a field is written out: for the runner's dump (references as paths) or for a copy.
class WriteContext {
public:
    virtual ~WriteContext() = default;
    virtual DataValue ReferTo(const SceneObject* object) const;
};

}  // namespace engine
