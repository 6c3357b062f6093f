#include "DataFileReader.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/DataError.h"

namespace engine {

namespace {

// Builds the document while it keeps track of where the parser is, so that a problem can be
// named by the object and field it lies in. The JSON syntax is the parser's; what it makes is
// the engine's own DataValue, each value made in its place in its list or object.
class Builder {
public:
    using json = nlohmann::json;

    bool null() { return Put(nullptr); }
    bool boolean(bool value) { return Put(value); }
    bool number_integer(json::number_integer_t value) { return Put(static_cast<long long>(value)); }
    bool number_unsigned(json::number_unsigned_t value) { return Put(static_cast<unsigned long long>(value)); }
    bool number_float(json::number_float_t value, const json::string_t&) { return Put(static_cast<double>(value)); }
    bool string(json::string_t& value) {
        if (depth_ > 0) {
            Frame& top = Top();
            if (!top.list && !top.keyTaken && top.key == "name") top.name = value;
        }
        return Put(std::move(value));
    }
    bool binary(json::binary_t&) { return Refuse("binary values are not JSON"); }
    bool start_object(std::size_t) { return Open(DataValue::Object(), false); }
    // The parser reads each key afresh, so the member may take it.
    bool key(json::string_t& key) {
        Frame& top = Top();
        top.key = std::move(key);
        top.keyTaken = false;
        return true;
    }
    bool end_object() {
        Frame& top = Top();
        top.lastObjectSize = top.value->Size();
        top.value->SortMembers();
        --depth_;
        return true;
    }
    bool start_array(std::size_t) { return Open(DataValue::List(), true); }
    bool end_array() {
        Frame& top = Top();
        top.lastListSize = top.value->Size();
        --depth_;
        return true;
    }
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
        DataValue* value = nullptr;
        bool list = false;
        // Of the item being read in an object; once its value is made, the member holds the
        // key, and it is the last member.
        std::string key;
        bool keyTaken = false;
        std::string name;  // the object's "name", once read
        // Of the last list and object closed at this depth. Siblings in a data file mostly
        // share a shape (three numbers, a component's type and fields), so a new container
        // makes room for as many at once, rather than growing into it a step at a time.
        std::size_t lastListSize = 0;
        std::size_t lastObjectSize = 0;
    };
    static constexpr std::size_t kMostRoomAhead = 16;

    Frame& Top() { return frames_[depth_ - 1]; }

    // Only the innermost open list or object grows, so the values of the open ones stay put.
    template <class V>
    DataValue* Make(V&& value) {
        if (depth_ == 0) {
            document_ = DataValue(std::forward<V>(value));
            return &document_;
        }
        Frame& top = Top();
        if (top.list) return &top.value->Items().emplace_back(std::forward<V>(value));
        top.keyTaken = true;
        return &top.value->Members().emplace_back(DataMember{std::move(top.key), DataValue(std::forward<V>(value))}).value;
    }
    template <class V>
    bool Put(V&& value) {
        Make(std::forward<V>(value));
        return true;
    }
    bool Open(DataValue&& empty, bool list) {
        if (depth_ >= static_cast<std::size_t>(DataFileReader::kMaxDepth))
            return Refuse("nests lists and objects deeper than " + std::to_string(DataFileReader::kMaxDepth) +
                          " levels");
        DataValue* made = Make(std::move(empty));
        // The frames of closed containers are kept, with the room their strings took.
        if (depth_ == frames_.size()) frames_.emplace_back();
        Frame& frame = frames_[depth_++];
        frame.value = made;
        frame.list = list;
        frame.key.clear();
        frame.keyTaken = false;
        frame.name.clear();
        if (list) made->Items().reserve(std::min(frame.lastListSize, kMostRoomAhead));
        else made->Members().reserve(std::min(frame.lastObjectSize, kMostRoomAhead));
        return true;
    }

    // The object is the innermost one whose name was read; the field is the path below it.
    bool Refuse(std::string problem) {
        std::size_t from = 0;
        for (std::size_t i = 0; i < depth_; ++i)
            if (!frames_[i].name.empty()) {
                from = i;
                object_ = frames_[i].name;
            }
        for (std::size_t i = from; i < depth_; ++i) {
            const Frame& frame = frames_[i];
            // An open inner list or object is its container's last item already.
            const bool inner = i + 1 < depth_;
            if (frame.list) {
                const std::size_t made = frame.value->Items().size();
                field_ += "[" + std::to_string(inner ? made - 1 : made) + "]";
                continue;
            }
            const std::string& key = frame.keyTaken ? frame.value->Members().back().key : frame.key;
            if (!key.empty()) field_ += (field_.empty() ? "" : ".") + key;
        }
        problem_ = std::move(problem);
        return false;
    }

    DataValue document_;
    std::vector<Frame> frames_;  // the first depth_ are open
    std::size_t depth_ = 0;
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
