/*
 * Holds one value of a data document: null, a bool, a number, a string, a list, an object or a
 * reference to an object. kind_ tells which of the overlapping members is alive, and copying,
 * releasing and comparing all switch on it. An object is a vector of members that lookup expects
 * in key order once it has more than eight. Set keeps that order, while code that appends through
 * Members() must call SortMembers before such a lookup.
 */
#include "engine/DataValue.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

namespace engine {

namespace {
// What the const Items() and Members() give for a value of another kind, so that a caller can loop
// over the result without checking the kind first.
const std::vector<DataValue> kNoItems;
const std::vector<DataMember> kNoMembers;
}  // namespace

DataValue DataValue::List() {
    DataValue list;
    ::new (&list.items_) std::vector<DataValue>();
    // Set only once the vector is built, since the destructor goes by kind_ and must not destroy a
    // member that was never made. Object() and ReferenceTo() keep the same order.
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
    // The fields stand in the struct's order, with the path number before the id, unlike the
    // parameters.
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
        // Null, bools and numbers own no memory, so their shared storage is copied as one word
        // whatever the kind.
        default: unsigned_ = other.unsigned_; break;
    }
    kind_ = other.kind_;
}

// Ends the life of the active member but leaves kind_ naming it. The caller must therefore be
// destroying the value or give it a new kind before anything reads it again.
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

// A fraction is cut towards zero (2.9 gives 2, -2.9 gives -2), and the float must lie within the
// range of the result. An unsigned value above the signed maximum wraps: 18446744073709551615
// gives -1. AsUnsigned wraps the other way, so an integer -1 gives 18446744073709551615 there.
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

// Whole numbers beyond 2^53 may be rounded: 9007199254740993 gives 9007199254740992.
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
    // A reference may hold a null pointer. It then reads as slot -1, id 0, an empty path and path
    // number -1, here and in the three accessors below.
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
// The order of std::string (bytes as unsigned), told by the first bytes where they differ, as
// the keys of an object mostly do, without a call to compare the rest.
bool KeyLess(std::string_view a, std::string_view b) {
    // front() needs a character, so an empty key goes to the full comparison, as do keys with the
    // same first byte, such as "name" and "number".
    if (!a.empty() && !b.empty() && a.front() != b.front())
        return static_cast<unsigned char>(a.front()) < static_cast<unsigned char>(b.front());
    return a < b;
}
bool KeyBefore(const DataMember& member, std::string_view key) { return KeyLess(member.key, key); }
}  // namespace

const DataValue* DataValue::Find(std::string_view key) const {
    if (!IsObject()) return nullptr;
    // Most objects have a few members, whose keys mostly differ in length from the one looked for.
    if (members_.size() <= 8) {
        for (const DataMember& member : members_)
            if (member.key.size() == key.size() && member.key == key) return &member.value;
        return nullptr;
    }
    // The binary search relies on the members being in KeyLess order, which the short scan above
    // does not need.
    auto it = std::lower_bound(members_.begin(), members_.end(), key, KeyBefore);
    return it != members_.end() && it->key == key ? &it->value : nullptr;
}

DataValue* DataValue::Find(std::string_view key) {
    return const_cast<DataValue*>(static_cast<const DataValue&>(*this).Find(key));
}

// The item is taken by value, so adding an element of this same list is sound even when the vector
// grows and moves its elements.
void DataValue::Add(DataValue item) {
    assert(IsList());
    items_.push_back(std::move(item));
}

// Replaces the value of a key that is there, else inserts at the key's sorted place. An insertion
// moves later members and may reallocate, so pointers from an earlier Find no longer hold.
void DataValue::Set(std::string key, DataValue value) {
    auto& members = Members();
    auto it = std::lower_bound(members.begin(), members.end(), key, KeyBefore);
    if (it != members.end() && it->key == key) it->value = std::move(value);
    else members.insert(it, DataMember{std::move(key), std::move(value)});
}

void DataValue::SortMembers() {
    auto& members = Members();
    const auto before = [](const DataMember& a, const DataMember& b) { return KeyLess(a.key, b.key); };
    // Most objects of a data file have a handful of members: their order is found among their
    // places (a byte each, a stable insertion sort), and then each member moves once, along
    // the cycles of that order; this takes no room for a merge as the stable sort does.
    constexpr std::size_t kSmall = 16;
    const std::size_t count = members.size();
    if (count > kSmall) {
        std::stable_sort(members.begin(), members.end(), before);
    } else if (count > 1) {
        std::uint8_t order[kSmall];  // order[i]: the place of the member that goes to place i
        bool sorted = true;
        order[0] = 0;
        for (std::size_t i = 1; i < count; ++i) {
            // Slides the places of greater keys up by one until member i fits. The strict
            // comparison stops at an equal key, so duplicates stay in the order they were given,
            // which the last step depends on. Keys c, a, b give order 1, 2, 0.
            std::size_t hole = i;
            for (; hole > 0 && before(members[i], members[order[hole - 1]]); --hole) order[hole] = order[hole - 1];
            order[hole] = static_cast<std::uint8_t>(i);
            sorted = sorted && hole == i;
        }
        if (!sorted) {
            bool placed[kSmall] = {};
            // Each cycle lifts out its first member, fills the hole from the place that order
            // names, and puts the lifted member into the last hole. With order 1, 2, 0, c is
            // lifted, a moves to place 0, b to place 1, and c lands in place 2. A place that is
            // already filled or already right is skipped.
            for (std::size_t start = 0; start < count; ++start) {
                if (placed[start] || order[start] == start) continue;
                DataMember moving = std::move(members[start]);
                std::size_t to = start;
                for (std::size_t from = order[to]; from != start; from = order[to]) {
                    members[to] = std::move(members[from]);
                    placed[to] = true;
                    to = from;
                }
                members[to] = std::move(moving);
                placed[to] = true;
            }
        }
    }
    // Of equal keys, the stable sort left the last one given last: keep that one.
    auto kept = members.begin();  // one past the last member kept
    // Equal keys are neighbours now, and each later one hands its value to the member already
    // kept. From a=1, a=2, b=3, the first a takes 2, b moves down to place 1, and the leftover
    // tail is erased.
    for (auto it = members.begin(); it != members.end(); ++it) {
        if (kept != members.begin() && std::prev(kept)->key == it->key) {
            std::prev(kept)->value = std::move(it->value);
            continue;
        }
        // Without a gap so far, both point at the same member, which must not be moved onto
        // itself.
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

// Kinds must match exactly, so an Integer 1 and an Unsigned 1 differ although both read as 1.
// Objects are compared member by member in stored order, so two with the same members are equal
// only if both are sorted alike.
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
            // Compared through the accessors, so that a null pointer on either side reads as the
            // defaults.
            return ReferenceSlot() == other.ReferenceSlot() && ReferenceId() == other.ReferenceId() &&
                   ReferencePath() == other.ReferencePath() && ReferencePathNumber() == other.ReferencePathNumber();
    }
    return false;
}

}  // namespace engine
