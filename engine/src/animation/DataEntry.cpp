/*
 * Opens an object for member-by-member reading. The constructor rejects a value that is not an
 * object and any key outside the given list, so a misspelled optional key fails instead of being
 * ignored.
 */
#include "DataEntry.h"

namespace engine {

DataEntry::DataEntry(const DataValue& value, ReadContext& context, const char* what,
                     std::initializer_list<const char*> keys)
    : value_(value), context_(context), outer_(context.field), what_(what) {
    if (!value.IsObject())
        context.Fail(std::string("expected a ") + what + " object, found " + value.KindName());
    for (const auto& [key, member] : value.Members()) {
        bool known = false;
        for (const char* k : keys) known = known || key == k;
        if (!known) {
            context_.field = outer_ + "." + key;
            context_.Fail(std::string("unknown key of a ") + what);
        }
    }
}

void DataEntry::Fail(const char* key, const std::string& problem) {
    // Extends the path first, so the error names the member.
    Enter(key);
    context_.Fail(problem);
}

}  // namespace engine
