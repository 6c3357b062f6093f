#pragma once

#include <memory>
#include <set>
#include <string>

#include "ObjectDescription.h"

namespace engine {

// Turns the parsed document of a scene or template file into its FileDescription. Every
// structural mistake (an unknown key, type or field, a value of the wrong kind where no field
// traits are involved, a duplicate id) raises a DataError naming file, object and field.
// Nested templates are not loaded here: the check build does that, in the order it always has.
class DescriptionCompiler {
public:
    // {"objects": [ ... ]}
    static std::unique_ptr<FileDescription> CompileScene(DataValue document, std::string display);
    // {"root": { ... }}
    static std::unique_ptr<FileDescription> CompileTemplate(DataValue document, std::string display);

private:
    explicit DescriptionCompiler(const std::string& display) : display_(display) {}

    ObjectDescription Object(const DataValue& description, const std::string& where);
    void Placement(ObjectDescription& out, const DataValue& description);
    void Components(ObjectDescription& out, const DataValue& description);
    void Overrides(ObjectDescription& out, const DataValue& description);
    std::vector<FieldValue> Fields(const TypeInfo* type, const std::string& typeName, const DataValue& fields,
                                   const std::string& objectName, const std::string& where);
    [[noreturn]] void Fail(const std::string& object, const std::string& field, const std::string& problem) const;

    const std::string& display_;
    std::set<long long> ids_;
};

}  // namespace engine
