#include "DataFileReader.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/DataError.h"

namespace engine {

namespace {

// Builds the document while it keeps track of where the parser is, so that a problem can be
// named by the object and field it lies in. The JSON syntax is the parser's; what it makes is
// the engine's own DataValue.
class Builder {
public:
    using json = nlohmann::json;

    bool null() { return Put(nullptr); }
    bool boolean(bool value) { return Put(value); }
    bool number_integer(json::number_integer_t value) { return Put(static_cast<long long>(value)); }
    bool number_unsigned(json::number_unsigned_t value) { return Put(static_cast<unsigned long long>(value)); }
    bool number_float(json::number_float_t value, const json::string_t&) { return Put(static_cast<double>(value)); }
    bool string(json::string_t& value) {
        if (!frames_.empty() && !frames_.back().list && frames_.back().key == "name") frames_.back().name = value;
        return Put(std::move(value));
    }
    bool binary(json::binary_t&) { return Refuse("binary values are not JSON"); }
    bool start_object(std::size_t) { return Open(DataValue::Object(), false); }
    bool key(json::string_t& key) {
        frames_.back().key = key;
        return true;
    }
    bool end_object() {
        frames_.back().value->SortMembers();
        return Close();
    }
    bool start_array(std::size_t) { return Open(DataValue::List(), true); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
        // The syntax allows numbers beyond a double; the parser reports them as error 406.
        if (error.id == 406) return Refuse("holds a number beyond the range of a double");
        problem_ = std::string("is not valid JSON: ") + error.what();
        return false;
    }

    DataValue& document() { return document_; }
    [[noreturn]] void Throw(const std::string& file) const {
        throw DataError(file, object_, field_, problem_.empty() ? "is not valid JSON" : problem_);
    }

private:
    struct Frame {
        DataValue* value;
        bool list;
        std::size_t index = 0;  // of the next item of a list
        std::string key;        // of the item being read in an object
        std::string name;       // the object's "name", once read
    };

    // Only the innermost open list or object grows, so the slots of the open ones stay put.
    DataValue* Slot() {
        if (frames_.empty()) return &document_;
        Frame& top = frames_.back();
        if (top.list) {
            ++top.index;
            return &top.value->Items().emplace_back();
        }
        return &top.value->Members().emplace_back(DataMember{top.key, {}}).value;
    }
    template <class V>
    bool Put(V&& value) {
        *Slot() = std::forward<V>(value);
        return true;
    }
    bool Open(DataValue&& empty, bool list) {
        if (frames_.size() >= static_cast<std::size_t>(DataFileReader::kMaxDepth))
            return Refuse("nests lists and objects deeper than " + std::to_string(DataFileReader::kMaxDepth) +
                          " levels");
        DataValue* slot = Slot();
        *slot = std::move(empty);
        frames_.push_back(Frame{slot, list, 0, {}, {}});
        return true;
    }
    bool Close() {
        frames_.pop_back();
        return true;
    }

    // The object is the innermost one whose name was read; the field is the path below it.
    bool Refuse(std::string problem) {
        std::size_t from = 0;
        for (std::size_t i = 0; i < frames_.size(); ++i)
            if (!frames_[i].name.empty()) {
                from = i;
                object_ = frames_[i].name;
            }
        for (std::size_t i = from; i < frames_.size(); ++i) {
            const Frame& frame = frames_[i];
            if (frame.list) {
                // An open inner list or object was already counted; the item being read was not.
                const bool inner = i + 1 < frames_.size();
                field_ += "[" + std::to_string(inner ? frame.index - 1 : frame.index) + "]";
            } else if (!frame.key.empty()) {
                field_ += (field_.empty() ? "" : ".") + frame.key;
            }
        }
        problem_ = std::move(problem);
        return false;
    }

    DataValue document_;
    std::vector<Frame> frames_;
    std::string object_, field_, problem_;
};

}  // namespace

DataValue DataFileReader::Parse(const std::string& text, const std::string& displayFile) {
    Builder builder;
    if (!nlohmann::json::sax_parse(text, &builder, nlohmann::json::input_format_t::json, true))
        builder.Throw(displayFile);
    return std::move(builder.document());
}

}  // namespace engine
