#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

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
    // Resolves a reference to an object of the same file: null for JSON null, an error for
    // a reference that leads nowhere.
    virtual SceneObject* ResolveObject(const nlohmann::json& reference) const;
};

// How a field is written out: for the runner's dump (references as paths) or for a copy.
class WriteContext {
public:
    virtual ~WriteContext() = default;
    virtual nlohmann::json ReferTo(const SceneObject* object) const;
};

}  // namespace engine
