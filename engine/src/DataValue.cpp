#include "engine/DataValue.h"

#include <algorithm>
#include <cassert>

namespace engine {

namespace {
const std::vector<DataValue> kNoItems;
const std::vector<DataMember> kNoMembers;
}  // namespace

DataValue DataValue::List() {
    DataValue list;
    list.value_.emplace<std::vector<DataValue>>();
    return list;
}

DataValue DataValue::Object() {
    DataValue object;
    object.value_.emplace<std::vector<DataMember>>();
    return object;
}

DataValue DataValue::ReferenceTo(int slot, long long id, std::string path, int pathNumber) {
    DataValue reference;
    reference.value_ = Reference{slot, id, std::move(path), pathNumber};
    return reference;
}

bool DataValue::AsBool() const {
    assert(IsBool());
    return std::get<bool>(value_);
}

long long DataValue::AsInteger() const {
    switch (kind()) {
        case Kind::Integer: return std::get<long long>(value_);
        case Kind::Unsigned: return static_cast<long long>(std::get<unsigned long long>(value_));
        case Kind::Float: return static_cast<long long>(std::get<double>(value_));
        default: assert(false && "not a number"); return 0;
    }
}

unsigned long long DataValue::AsUnsigned() const {
    switch (kind()) {
        case Kind::Integer: return static_cast<unsigned long long>(std::get<long long>(value_));
        case Kind::Unsigned: return std::get<unsigned long long>(value_);
        case Kind::Float: return static_cast<unsigned long long>(std::get<double>(value_));
        default: assert(false && "not a number"); return 0;
    }
}

double DataValue::AsDouble() const {
    switch (kind()) {
        case Kind::Integer: return static_cast<double>(std::get<long long>(value_));
        case Kind::Unsigned: return static_cast<double>(std::get<unsigned long long>(value_));
        case Kind::Float: return std::get<double>(value_);
        default: assert(false && "not a number"); return 0.0;
    }
}

const std::string& DataValue::AsString() const {
    assert(IsString());
    return std::get<std::string>(value_);
}

int DataValue::ReferenceSlot() const { return std::get<Reference>(value_).slot; }
long long DataValue::ReferenceId() const { return std::get<Reference>(value_).id; }
const std::string& DataValue::ReferencePath() const { return std::get<Reference>(value_).path; }
int DataValue::ReferencePathNumber() const { return std::get<Reference>(value_).pathNumber; }

std::size_t DataValue::Size() const {
    if (const auto* items = std::get_if<std::vector<DataValue>>(&value_)) return items->size();
    if (const auto* members = std::get_if<std::vector<DataMember>>(&value_)) return members->size();
    return 0;
}

const DataValue& DataValue::operator[](std::size_t index) const {
    assert(IsList() && index < Size());
    return std::get<std::vector<DataValue>>(value_)[index];
}

const std::vector<DataValue>& DataValue::Items() const {
    const auto* items = std::get_if<std::vector<DataValue>>(&value_);
    return items ? *items : kNoItems;
}

std::vector<DataValue>& DataValue::Items() {
    assert(IsList());
    return std::get<std::vector<DataValue>>(value_);
}

const std::vector<DataMember>& DataValue::Members() const {
    const auto* members = std::get_if<std::vector<DataMember>>(&value_);
    return members ? *members : kNoMembers;
}

std::vector<DataMember>& DataValue::Members() {
    assert(IsObject());
    return std::get<std::vector<DataMember>>(value_);
}

namespace {
bool KeyBefore(const DataMember& member, std::string_view key) { return member.key < key; }
}  // namespace

const DataValue* DataValue::Find(std::string_view key) const {
    const auto* members = std::get_if<std::vector<DataMember>>(&value_);
    if (!members) return nullptr;
    auto it = std::lower_bound(members->begin(), members->end(), key, KeyBefore);
    return it != members->end() && it->key == key ? &it->value : nullptr;
}

DataValue* DataValue::Find(std::string_view key) {
    return const_cast<DataValue*>(static_cast<const DataValue&>(*this).Find(key));
}

void DataValue::Add(DataValue item) {
    assert(IsList());
    std::get<std::vector<DataValue>>(value_).push_back(std::move(item));
}

void DataValue::Set(std::string key, DataValue value) {
    auto& members = Members();
    auto it = std::lower_bound(members.begin(), members.end(), key, KeyBefore);
    if (it != members.end() && it->key == key) it->value = std::move(value);
    else members.insert(it, DataMember{std::move(key), std::move(value)});
}

void DataValue::SortMembers() {
    auto& members = Members();
    const auto before = [](const DataMember& a, const DataMember& b) { return a.key < b.key; };
    // Most objects of a data file have a handful of members: those are put in order in place,
    // which takes no room for a merge as the stable sort does.
    if (members.size() > 16) {
        std::stable_sort(members.begin(), members.end(), before);
    } else {
        for (auto it = members.begin() + (members.empty() ? 0 : 1); it < members.end(); ++it) {
            if (!before(*it, *(it - 1))) continue;
            DataMember moving = std::move(*it);
            auto hole = it;
            for (; hole != members.begin() && before(moving, *(hole - 1)); --hole) *hole = std::move(*(hole - 1));
            *hole = std::move(moving);
        }
    }
    // Of equal keys, the stable sort left the last one given last: keep that one.
    auto kept = members.begin();  // one past the last member kept
    for (auto it = members.begin(); it != members.end(); ++it) {
        if (kept != members.begin() && std::prev(kept)->key == it->key) {
            std::prev(kept)->value = std::move(it->value);
            continue;
        }
        if (kept != it) *kept = std::move(*it);
        ++kept;
    }
    members.erase(kept, members.end());
}

const char* DataValue::KindName() const {
    switch (kind()) {
        case Kind::Null: return "null";
        case Kind::Bool: return "a bool";
        case Kind::Integer:
        case Kind::Unsigned: return "a whole number";
        case Kind::Float: return "a number";
        case Kind::String: return "a string";
        case Kind::List: return "a list";
        case Kind::Object: return "an object";
        case Kind::Reference: return "an object reference";
    }
    return "something else";
}

bool DataValue::operator==(const DataValue& other) const { return value_ == other.value_; }

}  // namespace engine
