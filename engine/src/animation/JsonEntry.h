#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/FieldContext.h"
#include "engine/FieldTraits.h"

namespace engine {

// Reads the members of one JSON object inside a field (a keyframe, an event, a parameter),
// pointing the context's field path at the member being read so that errors name it, e.g.
// "curves[1].keys[3].time".
class JsonEntry {
public:
    JsonEntry(const nlohmann::json& value, ReadContext& context, const char* what,
              std::initializer_list<const char*> keys);
    JsonEntry(const JsonEntry&) = delete;
    JsonEntry& operator=(const JsonEntry&) = delete;
    ~JsonEntry() { context_.field = outer_; }

    const nlohmann::json* Find(const char* key) const;

    template <class T>
    void Read(const char* key, T& out) {
        if (const nlohmann::json* member = Find(key)) {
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

    const nlohmann::json& value_;
    ReadContext& context_;
    std::string outer_;
    const char* what_;
};

}  // namespace engine
