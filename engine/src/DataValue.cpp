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
    ::new (&list.items_) std::vector<DataValue>();
    list.kind_ = Kind::List;
    return list;
}

DataValue DataValue::Object() {
    DataValue object;
    ::new (&object.members_) std::vector<DataMember>();
    object.kind_ = Kind::Object;
    return object;
}

DataValue DataValue::ReferenceTo(int slot, long long id, std::string path, int pathNumber) {
    DataValue reference;
    reference.reference_ = new Reference{slot, pathNumber, id, std::move(path)};
    reference.kind_ = Kind::Reference;
    return reference;
}

DataValue::DataValue(const DataValue& other) { CopyFrom(other); }

DataValue& DataValue::operator=(const DataValue& other) {
    if (this != &other) {
        // A copy of a member of this value (an item of its own list) must be made first.
        DataValue copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void DataValue::CopyFrom(const DataValue& other) {
    switch (other.kind_) {
        case Kind::String: ::new (&string_) std::string(other.string_); break;
        case Kind::List: ::new (&items_) std::vector<DataValue>(other.items_); break;
        case Kind::Object: ::new (&members_) std::vector<DataMember>(other.members_); break;
        case Kind::Reference:
            reference_ = other.reference_ ? new Reference(*other.reference_) : nullptr;
            break;
        default: unsigned_ = other.unsigned_; break;
    }
    kind_ = other.kind_;
}

void DataValue::Release() noexcept {
    switch (kind_) {
        case Kind::String: string_.~basic_string(); break;
        case Kind::List: items_.~vector(); break;
        case Kind::Object: members_.~vector(); break;
        case Kind::Reference: delete reference_; break;
        default: break;
    }
}

bool DataValue::AsBool() const {
    assert(IsBool());
    return bool_;
}

long long DataValue::AsInteger() const {
    switch (kind()) {
        case Kind::Integer: return integer_;
        case Kind::Unsigned: return static_cast<long long>(unsigned_);
        case Kind::Float: return static_cast<long long>(float_);
        default: assert(false && "not a number"); return 0;
    }
}

unsigned long long DataValue::AsUnsigned() const {
    switch (kind()) {
        case Kind::Integer: return static_cast<unsigned long long>(integer_);
        case Kind::Unsigned: return unsigned_;
        case Kind::Float: return static_cast<unsigned long long>(float_);
        default: assert(false && "not a number"); return 0;
    }
}

double DataValue::AsDouble() const {
    switch (kind()) {
        case Kind::Integer: return static_cast<double>(integer_);
        case Kind::Unsigned: return static_cast<double>(unsigned_);
        case Kind::Float: return float_;
        default: assert(false && "not a number"); return 0.0;
    }
}

const std::string& DataValue::AsString() const {
    assert(IsString());
    return string_;
}

namespace {
const std::string kNoPath;
}  // namespace

int DataValue::ReferenceSlot() const {
    assert(IsReference());
    return reference_ ? reference_->slot : -1;
}
long long DataValue::ReferenceId() const {
    assert(IsReference());
    return reference_ ? reference_->id : 0;
}
const std::string& DataValue::ReferencePath() const {
    assert(IsReference());
    return reference_ ? reference_->path : kNoPath;
}
int DataValue::ReferencePathNumber() const {
    assert(IsReference());
    return reference_ ? reference_->pathNumber : -1;
}

const DataValue& DataValue::operator[](std::size_t index) const {
    assert(IsList() && index < Size());
    return items_[index];
}

const std::vector<DataValue>& DataValue::Items() const { return IsList() ? items_ : kNoItems; }

std::vector<DataValue>& DataValue::Items() {
    assert(IsList());
    return items_;
}

const std::vector<DataMember>& DataValue::Members() const { return IsObject() ? members_ : kNoMembers; }

std::vector<DataMember>& DataValue::Members() {
    assert(IsObject());
    return members_;
}

namespace {
bool KeyBefore(const DataMember& member, std::string_view key) { return member.key < key; }
}  // namespace

const DataValue* DataValue::Find(std::string_view key) const {
    if (!IsObject()) return nullptr;
    auto it = std::lower_bound(members_.begin(), members_.end(), key, KeyBefore);
    return it != members_.end() && it->key == key ? &it->value : nullptr;
}

DataValue* DataValue::Find(std::string_view key) {
    return const_cast<DataValue*>(static_cast<const DataValue&>(*this).Find(key));
}

void DataValue::Add(DataValue item) {
    assert(IsList());
    items_.push_back(std::move(item));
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

bool DataValue::operator==(const DataValue& other) const {
    if (kind_ != other.kind_) return false;
    switch (kind_) {
        case Kind::Null: return true;
        case Kind::Bool: return bool_ == other.bool_;
        case Kind::Integer: return integer_ == other.integer_;
        case Kind::Unsigned: return unsigned_ == other.unsigned_;
        case Kind::Float: return float_ == other.float_;
        case Kind::String: return string_ == other.string_;
        case Kind::List: return items_ == other.items_;
        case Kind::Object: return members_ == other.members_;
        case Kind::Reference:
            return ReferenceSlot() == other.ReferenceSlot() && ReferenceId() == other.ReferenceId() &&
                   ReferencePath() == other.ReferencePath() && ReferencePathNumber() == other.ReferencePathNumber();
    }
    return false;
}

}  // namespace engine
