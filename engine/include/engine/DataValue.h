#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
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

    // Defined below, where DataMember is complete: a constructor may have to destroy the
    // member it was making, and that takes the whole type.
    DataValue() = default;
    DataValue(std::nullptr_t);
    DataValue(bool value);
    template <class I>
        requires(std::is_integral_v<I> && !std::is_same_v<I, bool> && !std::is_same_v<I, char>)
    DataValue(I value);
    DataValue(double value);
    DataValue(float value);
    DataValue(std::string value);
    DataValue(const char* value);
    static DataValue List();
    static DataValue Object();
    static DataValue ReferenceTo(int slot, long long id, std::string path = {}, int pathNumber = -1);

    Kind kind() const { return static_cast<Kind>(value_.index()); }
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
    struct Reference {
        int slot = -1;
        long long id = 0;
        std::string path;
        int pathNumber = -1;
        bool operator==(const Reference&) const = default;
    };
    // In the order of Kind.
    std::variant<std::monostate, bool, long long, unsigned long long, double, std::string, std::vector<DataValue>,
                 std::vector<DataMember>, Reference>
        value_;
};

struct DataMember {
    std::string key;
    DataValue value;
    bool operator==(const DataMember&) const = default;
};

inline DataValue::DataValue(std::nullptr_t) {}
inline DataValue::DataValue(bool value) : value_(value) {}
template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool> && !std::is_same_v<I, char>)
inline DataValue::DataValue(I value) {
    if constexpr (std::is_signed_v<I>) value_ = static_cast<long long>(value);
    else value_ = static_cast<unsigned long long>(value);
}
inline DataValue::DataValue(double value) : value_(value) {}
inline DataValue::DataValue(float value) : value_(static_cast<double>(value)) {}
inline DataValue::DataValue(std::string value) : value_(std::move(value)) {}
inline DataValue::DataValue(const char* value) : value_(std::string(value)) {}

}  // namespace engine
