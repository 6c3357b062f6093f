#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "ObjectDescription.h"

namespace engine {

// Turns the parsed document of a scene or template file into its FileDescription. Every
// structural mistake (an unknown key, type or field, a value of the wrong kind where no field
// traits are involved, a duplicate id, a reference to an id the file does not have) raises a
// DataError naming file, object and field. Nested templates are not loaded here: the check
// build does that, in the order it always has.
class DescriptionCompiler {
public:
    // {"objects": [ ... ]}
    static std::unique_ptr<FileDescription> CompileScene(DataValue document, std::string display);
    // {"root": { ... }}
    static std::unique_ptr<FileDescription> CompileTemplate(DataValue document, std::string display);

private:
    class References;

    explicit DescriptionCompiler(FileDescription& file) : file_(file), display_(file.display) {}

    // The field values move out of the document into the description.
    ObjectDescription Object(DataValue& description, const std::string& where);
    void Placement(ObjectDescription& out, const DataValue& description);
    void Components(ObjectDescription& out, DataValue& description);
    void Overrides(ObjectDescription& out, DataValue& description);
    std::vector<FieldValue> Fields(const TypeInfo* type, const std::string& typeName, DataValue& fields,
                                   const std::string& objectName, const std::string& where);
    // Once every object of the file is known, so that a reference may lead to a later one.
    void CompileReferences();
    void CompileReferences(ObjectDescription& object, References& references);
    [[noreturn]] void Fail(const std::string& object, const std::string& field, const std::string& problem) const;

    FileDescription& file_;
    const std::string& display_;
    std::unordered_map<long long, int> slots_;  // by id
};

}  // namespace engine
