#pragma once

#include <initializer_list>
#include <string>

#include "engine/DataValue.h"
#include "engine/FieldContext.h"
#include "engine/FieldTraits.h"

namespace engine {

// Reads the members of one object inside a field (a keyframe, an event, a parameter),
// pointing the context's field path at the member being read so that errors name it, e.g.
// "curves[1].keys[3].time".
class DataEntry {
public:
    DataEntry(const DataValue& value, ReadContext& context, const char* what,
              std::initializer_list<const char*> keys);
    DataEntry(const DataEntry&) = delete;
    DataEntry& operator=(const DataEntry&) = delete;
    ~DataEntry() { context_.field = outer_; }

    const DataValue* Find(const char* key) const { return value_.Find(key); }

    template <class T>
    void Read(const char* key, T& out) {
        if (const DataValue* member = Find(key)) {
            Enter(key);
            FieldTraits<T>::Read(out, *member, context_);
            context_.field = outer_;
        }
    }
    template <class T>
    void Require(const char* key, T& out) {
        if (!Find(key)) Fail(key, std::string("a ") + what_ + " needs \"" + key + "\"");
        Read(key, out);
    }
    [[noreturn]] void Fail(const char* key, const std::string& problem);

private:
    void Enter(const char* key) { context_.field = outer_ + "." + key; }

    const DataValue& value_;
    ReadContext& context_;
    std::string outer_;
    const char* what_;
};

}  // namespace engine
