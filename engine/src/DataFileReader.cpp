#include "DataFileReader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string_view>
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
        // The library's text starts with its own tag ("[json.exception.parse_error.101] parse
        // error at "), which says nothing to the person who wrote the file; the place and the
        // reason follow it.
        std::string_view reason = error.what();
        if (const std::size_t at = reason.find("parse error at "); at != std::string_view::npos)
            reason.remove_prefix(at + std::string_view("parse error at ").size());
        problem_ = "is not valid JSON: ";
        problem_ += reason;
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
        // makes room for as many at once, rather than growing into it a step at a time. An
        // object makes room for a few members at least, so the first at its depth does not
        // grow from none.
        std::size_t lastListSize = 0;
        std::size_t lastObjectSize = 0;
    };
    static constexpr std::size_t kMostRoomAhead = 16;
    static constexpr std::size_t kLeastObjectRoom = 4;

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
        // Made empty in its place and filled, rather than made aside and moved in.
        DataMember& member = top.value->Members().emplace_back();
        member.key = std::move(top.key);
        member.value = DataValue(std::forward<V>(value));
        return &member.value;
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
        else made->Members().reserve(std::min(std::max(frame.lastObjectSize, kLeastObjectRoom), kMostRoomAhead));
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

// What the text below makes of each byte.
enum ByteClass : unsigned char { kWord, kPunctuation, kSpace, kQuote };  // the first two are copied as they are
constexpr std::array<unsigned char, 256> kByteClasses = [] {
    std::array<unsigned char, 256> classes{};  // kWord: a number's or a literal's, or no JSON's
    for (const char c : std::string_view(" \n\r\t")) classes[static_cast<unsigned char>(c)] = kSpace;
    for (const char c : std::string_view("{}[],:")) classes[static_cast<unsigned char>(c)] = kPunctuation;
    classes['"'] = kQuote;
    return classes;
}();
unsigned char ClassOf(char c) { return kByteClasses[static_cast<unsigned char>(c)]; }

// Eight bytes at a time, in the order they stand in the text (on a little-endian machine,
// which the game's platforms are; elsewhere the text is read a byte at a time).
constexpr bool kWordAtATime = std::endian::native == std::endian::little;
constexpr std::uint64_t kEveryByte = 0x0101010101010101ULL;
std::uint64_t LoadWord(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}
// The high bit of each byte of `word` that is `byte`, and perhaps of bytes after the first such
// one: the lowest bit set marks the first exactly.
std::uint64_t BytesEqual(std::uint64_t word, unsigned char byte) {
    const std::uint64_t x = word ^ (kEveryByte * byte);
    return (x - kEveryByte) & ~x & (kEveryByte << 7);
}
std::size_t FirstMarked(std::uint64_t marks) { return static_cast<std::size_t>(std::countr_zero(marks)) / 8; }

}  // namespace

// The text with the whitespace between its tokens taken out, for the parser to read. The JSON
// lexer pays for each character it reads (it counts lines and columns and keeps a copy of the
// token for its messages), and the data files are more than half indentation. Strings are
// copied as they are; a run of whitespace elsewhere goes, except that one space stays where it
// stands between two characters that would otherwise read as one token ("1 2", "tru e") and
// at the very start (where a byte order mark may follow), so the parser reads the same tokens
// as in the file and accepts or refuses it alike.
std::string DataFileReader::WithoutSpaceBetweenTokens(const std::string& text) {
    std::string out(text.size(), '\0');
    char* const begin = out.data();
    char* o = begin;  // never ahead of p's place in the text, so a word written at o fits
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        switch (ClassOf(*p)) {
            case kQuote:
                *o++ = *p++;
                while (p < end) {
                    if (kWordAtATime && end - p >= 8) {
                        const std::uint64_t word = LoadWord(p);
                        const std::uint64_t marks = BytesEqual(word, '"') | BytesEqual(word, '\\');
                        if (marks == 0) {
                            std::memcpy(o, p, 8);
                            o += 8;
                            p += 8;
                            continue;
                        }
                        const std::size_t plain = FirstMarked(marks);
                        std::memcpy(o, p, plain);
                        o += plain;
                        p += plain;
                    }
                    const char inside = *p++;
                    *o++ = inside;
                    if (inside == '"') break;
                    if (inside == '\\' && p < end) *o++ = *p++;
                }
                break;
            case kSpace:
                do {
                    ++p;
                    // Indentation: runs of plain spaces.
                    while (kWordAtATime && end - p >= 8) {
                        const std::uint64_t others = LoadWord(p) ^ (kEveryByte * ' ');
                        if (others != 0) {
                            p += FirstMarked(others);
                            break;
                        }
                        p += 8;
                    }
                } while (p < end && ClassOf(*p) == kSpace);
                if (o == begin || (p < end && ClassOf(o[-1]) == kWord && ClassOf(*p) == kWord)) *o++ = ' ';
                break;
            default:
                do *o++ = *p++;
                while (p < end && ClassOf(*p) < kSpace);
                break;
        }
    }
    out.resize(static_cast<std::size_t>(o - begin));
    return out;
}

namespace {

bool ParseInto(Builder& builder, const std::string& text) {
    return nlohmann::json::sax_parse(text, &builder, nlohmann::json::input_format_t::json, true);
}

}  // namespace

DataValue DataFileReader::Parse(const std::string& text, const std::string& displayFile) {
    {
        Builder builder;
        if (ParseInto(builder, WithoutSpaceBetweenTokens(text))) return std::move(builder.document());
    }
    // Refused: the file as written, so that a syntax error's line and column are the file's.
    Builder builder;
    if (!ParseInto(builder, text)) builder.Throw(displayFile);
    return std::move(builder.document());
}

}  // namespace engine
