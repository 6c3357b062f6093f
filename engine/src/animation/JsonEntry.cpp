/*
 * Does for a JSON value what DataEntry does for a DataValue: it checks up front that the value is
 * an object with only known keys, then looks up members on request.
 */
#include "JsonEntry.h"

namespace engine {

JsonEntry::JsonEntry(const nlohmann::json& value, ReadContext& context, const char* what,
                     std::initializer_list<const char*> keys)
    : value_(value), context_(context), outer_(context.field), what_(what) {
    if (!value.is_object())
        context.Fail(std::string("expected a ") + what + " object, found " + JsonKindName(value));
    for (const auto& [key, member] : value.items()) {
        bool known = false;
        for (const char* k : keys) known = known || key == k;
        if (!known) {
            // The path is moved to the offending key before failing.
            context_.field = outer_ + "." + key;
            context_.Fail(std::string("unknown key of a ") + what);
        }
    }
}

// Returns a pointer into the JSON object, or null when the key is absent.
const nlohmann::json* JsonEntry::Find(const char* key) const {
    auto it = value_.find(key);
    return it == value_.end() ? nullptr : &*it;
}

void JsonEntry::Fail(const char* key, const std::string& problem) {
    Enter(key);
    context_.Fail(problem);
}

}  // namespace engine
