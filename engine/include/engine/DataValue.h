#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

struct DataMember;

// One value of a data file as the resource store holds it once parsed, and a field's value as
// the type registry writes it out (for the runner's dump). Fields are read from it, never from
// the file's text, so the file format stays the store's own business.
//
// What must hold:
// - An object keeps its members ordered by key, one member per key; a key given twice in a
//   file keeps the value given last. Fields are read, and written, in this order.
// - Whole numbers keep their sign: a number the file writes without a minus sign is
//   Unsigned, so that 2^64-1 is not taken for -1. Other numbers are doubles, and finite.
// - A Reference is made only by the store's compiler, from an object id of the file; it
//   names the object by its slot in the file (see ObjectDescription::slot), and perhaps a path
//   below it, numbered among the file's reference paths (FileDescription::referencePaths). A
//   parsed file holds none. It keeps the id for messages.
class DataValue {
public:
    enum class Kind : std::uint8_t { Null, Bool, Integer, Unsigned, Float, String, List, Object, Reference };

    DataValue() noexcept : unsigned_(0) {}
    DataValue(std::nullptr_t) noexcept : unsigned_(0) {}
    DataValue(bool value) noexcept : bool_(value), kind_(Kind::Bool) {}
    template <class I>
        requires(std::is_integral_v<I> && !std::is_same_v<I, bool> && !std::is_same_v<I, char>)
    DataValue(I value) noexcept;
    DataValue(double value) noexcept : float_(value), kind_(Kind::Float) {}
    DataValue(float value) noexcept : float_(static_cast<double>(value)), kind_(Kind::Float) {}
    DataValue(std::string value) noexcept : string_(std::move(value)), kind_(Kind::String) {}
    DataValue(const char* value) : string_(value), kind_(Kind::String) {}
    static DataValue List();
    static DataValue Object();
    static DataValue ReferenceTo(int slot, long long id, std::string path = {}, int pathNumber = -1);

    DataValue(const DataValue& other);
    DataValue(DataValue&& other) noexcept;
    DataValue& operator=(const DataValue& other);
    DataValue& operator=(DataValue&& other) noexcept;
    ~DataValue() {
        if (kind_ >= Kind::String) Release();
    }

    Kind kind() const { return kind_; }
    bool IsNull() const { return kind() == Kind::Null; }
    bool IsBool() const { return kind() == Kind::Bool; }
    // Integer or Unsigned.
    bool IsWhole() const { return kind() == Kind::Integer || kind() == Kind::Unsigned; }
    bool IsUnsigned() const { return kind() == Kind::Unsigned; }
    bool IsFloat() const { return kind() == Kind::Float; }
    bool IsNumber() const { return IsWhole() || IsFloat(); }
    bool IsString() const { return kind() == Kind::String; }
    bool IsList() const { return kind() == Kind::List; }
    bool IsObject() const { return kind() == Kind::Object; }
    bool IsReference() const { return kind() == Kind::Reference; }

    // Each asserts its kind; the numbers convert between each other as C++ does.
    bool AsBool() const;
    long long AsInteger() const;
    unsigned long long AsUnsigned() const;
    double AsDouble() const;
    const std::string& AsString() const;
    int ReferenceSlot() const;
    long long ReferenceId() const;
    const std::string& ReferencePath() const;
    int ReferencePathNumber() const;  // -1 without a path

    // The items of a list or the members of an object; 0 for anything else.
    std::size_t Size() const;
    const DataValue& operator[](std::size_t index) const;  // of a list
    const std::vector<DataValue>& Items() const;           // of a list
    std::vector<DataValue>& Items();
    const std::vector<DataMember>& Members() const;        // of an object, ordered by key
    std::vector<DataMember>& Members();
    const DataValue* Find(std::string_view key) const;     // of an object; null when absent
    DataValue* Find(std::string_view key);
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }

    void Add(DataValue item);                      // to a list
    void Set(std::string key, DataValue value);    // of an object, replacing a member of that key
    // Orders an object's members by key after they were added in file order, keeping the
    // value added last for a key given twice.
    void SortMembers();

    // "a bool", "a whole number", "a list"...: what a message says was found.
    const char* KindName() const;

    bool operator==(const DataValue& other) const;

private:
    // Rare (only the store's compiler makes them), so kept out of line: the value itself
    // stays as small as a string and its kind, which the lists of numbers that make up most
    // of a data file feel. A value moved from keeps its kind and is empty, as a moved string,
    // list or object is; a reference moved from has no path.
    struct Reference {
        int slot = -1;
        int pathNumber = -1;
        long long id = 0;
        std::string path;
    };

    // Constructs this (of no kind that owns anything) from `other`, which keeps its kind.
    void MoveFrom(DataValue& other) noexcept;
    void CopyFrom(const DataValue& other);
    // Destroys what a string, list, object or reference owns; the kind is left as it was.
    void Release() noexcept;

    // Scalars are plain bytes; the others are constructed and destroyed by kind.
    union {
        bool bool_;
        long long integer_;
        unsigned long long unsigned_;
        double float_;
        std::string string_;
        std::vector<DataValue> items_;
        std::vector<DataMember> members_;
        Reference* reference_;  // null once moved from
    };
    Kind kind_ = Kind::Null;
};

struct DataMember {
    std::string key;
    DataValue value;
    bool operator==(const DataMember&) const = default;
};

template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool> && !std::is_same_v<I, char>)
inline DataValue::DataValue(I value) noexcept {
    if constexpr (std::is_signed_v<I>) {
        integer_ = static_cast<long long>(value);
        kind_ = Kind::Integer;
    } else {
        unsigned_ = static_cast<unsigned long long>(value);
        kind_ = Kind::Unsigned;
    }
}

inline void DataValue::MoveFrom(DataValue& other) noexcept {
    kind_ = other.kind_;
    switch (kind_) {
        case Kind::String: ::new (&string_) std::string(std::move(other.string_)); break;
        case Kind::List: ::new (&items_) std::vector<DataValue>(std::move(other.items_)); break;
        case Kind::Object: ::new (&members_) std::vector<DataMember>(std::move(other.members_)); break;
        case Kind::Reference:
            reference_ = other.reference_;
            other.reference_ = nullptr;
            break;
        default: unsigned_ = other.unsigned_; break;
    }
}

inline DataValue::DataValue(DataValue&& other) noexcept { MoveFrom(other); }

inline DataValue& DataValue::operator=(DataValue&& other) noexcept {
    // A value that owns nothing cannot hold `other`; one that does may (an item of its own
    // list), so `other` is taken before what this owned is let go.
    if (kind_ < Kind::String) {
        MoveFrom(other);
    } else if (this != &other) {
        DataValue taken(std::move(other));
        Release();
        MoveFrom(taken);
    }
    return *this;
}

inline std::size_t DataValue::Size() const {
    if (kind_ == Kind::List) return items_.size();
    if (kind_ == Kind::Object) return members_.size();
    return 0;
}

}  // namespace engine
