#include "DataFileReader.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>
#include <vector>

#include "engine/DataError.h"

namespace engine {

namespace {

// Builds the document while it keeps track of where the parser is, so that a problem can be
// named by the object and field it lies in. The items of the open lists and objects wait on
// one stack and move into their list or object when it closes, which then holds them in one
// allocation of the right size.
class Builder {
public:
    void Null() { Put(DataValue()); }
    void Boolean(bool value) { Put(DataValue(value)); }
    void Integer(long long value) { Put(DataValue(value)); }
    void Unsigned(unsigned long long value) { Put(DataValue(value)); }
    bool Float(double value) {
        // The syntax allows numbers beyond a double.
        if (!std::isfinite(value)) return Refuse("holds a number beyond the range of a double");
        Put(DataValue(value));
        return true;
    }
    void String(std::string&& value) {
        if (!frames_.empty() && !frames_.back().list && frames_.back().key == "name") frames_.back().name = value;
        Put(DataValue(std::move(value)));
    }
    bool StartObject() { return Open(false); }
    void Key(std::string&& key) { frames_.back().key = std::move(key); }
    void EndObject() { Close(); }
    bool StartList() { return Open(true); }
    void EndList() { Close(); }

    DataValue& document() { return document_; }
    [[noreturn]] void Throw(const std::string& file) const { throw DataError(file, object_, field_, problem_); }
    void Syntax(std::string problem) { problem_ = "is not valid JSON: " + std::move(problem); }

private:
    struct Frame {
        bool list;
        std::size_t first;      // its first item's place on the stack
        std::size_t index = 0;  // of the next item of a list
        std::string key;        // of the item being read in an object
        std::string name;       // the object's "name", once read
    };

    // A finished value goes to the innermost open list or object; a list counts its item as
    // the item begins (see Open), so that a message names the item being read.
    void Place(DataValue&& value) {
        if (frames_.empty()) {
            document_ = std::move(value);
            return;
        }
        Frame& top = frames_.back();
        stack_.push_back(DataMember{top.list ? std::string() : std::move(top.key), std::move(value)});
    }
    void Put(DataValue&& value) {
        if (!frames_.empty() && frames_.back().list) ++frames_.back().index;
        Place(std::move(value));
    }
    bool Open(bool list) {
        if (frames_.size() >= static_cast<std::size_t>(DataFileReader::kMaxDepth))
            return Refuse("nests lists and objects deeper than " + std::to_string(DataFileReader::kMaxDepth) +
                          " levels");
        if (!frames_.empty() && frames_.back().list) ++frames_.back().index;
        frames_.push_back(Frame{list, stack_.size(), 0, {}, {}});
        return true;
    }
    void Close() {
        const bool list = frames_.back().list;
        const auto first = stack_.begin() + static_cast<std::ptrdiff_t>(frames_.back().first);
        frames_.pop_back();
        DataValue made = list ? DataValue::List() : DataValue::Object();
        if (list) {
            std::vector<DataValue>& items = made.Items();
            items.reserve(static_cast<std::size_t>(stack_.end() - first));
            for (auto it = first; it != stack_.end(); ++it) items.push_back(std::move(it->value));
        } else {
            std::vector<DataMember>& members = made.Members();
            members.reserve(static_cast<std::size_t>(stack_.end() - first));
            for (auto it = first; it != stack_.end(); ++it) members.push_back(std::move(*it));
            made.SortMembers();
        }
        stack_.erase(first, stack_.end());
        Place(std::move(made));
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
    std::vector<DataMember> stack_;
    std::string object_, field_, problem_;
};

// Strict JSON (RFC 8259) in UTF-8, an optional byte order mark before it, nothing after it.
// Written for the engine's files rather than taken from a general library: it reads straight
// into the builder, copies each string once, and loading a level spends most of its time here.
class Parser {
public:
    Parser(const std::string& text, Builder& builder)
        : begin_(text.data()), at_(text.data()), end_(text.data() + text.size()), builder_(builder) {}

    bool Document() {
        if (end_ - at_ >= 3 && at_[0] == '\xEF' && at_[1] == '\xBB' && at_[2] == '\xBF') at_ += 3;
        // Each open list ('[') or object ('{'); the builder refuses nesting beyond its limit.
        std::vector<char> open;
        for (;;) {
            if (!Value(open)) return false;
            // After a value: close what ends here, then find where the next value goes.
            for (;;) {
                SkipSpace();
                if (open.empty()) return at_ == end_ || Fail("unexpected text after the document");
                const char close = open.back() == '{' ? '}' : ']';
                if (at_ < end_ && *at_ == close) {
                    ++at_;
                    open.pop_back();
                    if (close == '}') builder_.EndObject();
                    else builder_.EndList();
                    continue;
                }
                if (at_ == end_ || *at_ != ',')
                    return Fail(close == '}' ? "expected ',' or '}'" : "expected ',' or ']'");
                ++at_;
                if (close == '}' && !Key()) return false;
                break;
            }
        }
    }

private:
    // One value; a list or object is opened and its first item begun.
    bool Value(std::vector<char>& open) {
        for (;;) {
            SkipSpace();
            if (at_ == end_) return Fail("unexpected end of input; expected a value");
            switch (*at_) {
                case '{':
                    ++at_;
                    if (!builder_.StartObject()) return false;
                    SkipSpace();
                    if (at_ < end_ && *at_ == '}') {
                        ++at_;
                        builder_.EndObject();
                        return true;
                    }
                    open.push_back('{');
                    if (!Key()) return false;
                    continue;
                case '[':
                    ++at_;
                    if (!builder_.StartList()) return false;
                    SkipSpace();
                    if (at_ < end_ && *at_ == ']') {
                        ++at_;
                        builder_.EndList();
                        return true;
                    }
                    open.push_back('[');
                    continue;
                case '"': {
                    std::string text;
                    if (!String(text)) return false;
                    builder_.String(std::move(text));
                    return true;
                }
                case 't': return Literal("true") && (builder_.Boolean(true), true);
                case 'f': return Literal("false") && (builder_.Boolean(false), true);
                case 'n': return Literal("null") && (builder_.Null(), true);
                default:
                    if (*at_ == '-' || IsDigit(*at_)) return Number();
                    return Fail("unexpected character; expected a value");
            }
        }
    }

    // A member's key and its colon, before its value.
    bool Key() {
        SkipSpace();
        if (at_ == end_ || *at_ != '"') return Fail("expected a member's name in quotes");
        std::string key;
        if (!String(key)) return false;
        SkipSpace();
        if (at_ == end_ || *at_ != ':') return Fail("expected ':' after a member's name");
        ++at_;
        builder_.Key(std::move(key));
        return true;
    }

    bool Literal(std::string_view word) {
        if (static_cast<std::size_t>(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word)
            return Fail("unexpected character; expected a value");
        at_ += word.size();
        return true;
    }

    bool Number() {
        const char* start = at_;
        const bool negative = *at_ == '-';
        if (negative) ++at_;
        if (at_ == end_ || !IsDigit(*at_)) return Fail("expected a digit in a number");
        if (*at_ == '0') ++at_;
        else
            while (at_ < end_ && IsDigit(*at_)) ++at_;
        bool whole = true;
        if (at_ < end_ && *at_ == '.') {
            whole = false;
            ++at_;
            if (at_ == end_ || !IsDigit(*at_)) return Fail("expected a digit after a decimal point");
            while (at_ < end_ && IsDigit(*at_)) ++at_;
        }
        if (at_ < end_ && (*at_ == 'e' || *at_ == 'E')) {
            whole = false;
            ++at_;
            if (at_ < end_ && (*at_ == '+' || *at_ == '-')) ++at_;
            if (at_ == end_ || !IsDigit(*at_)) return Fail("expected a digit in an exponent");
            while (at_ < end_ && IsDigit(*at_)) ++at_;
        }
        if (whole) {
            // A whole number that does not fit 64 bits is read as a double, as the syntax
            // allows; whoever reads the field decides whether that is wanted.
            unsigned long long magnitude = 0;
            bool fits = true;
            for (const char* digit = start + (negative ? 1 : 0); digit < at_ && fits; ++digit) {
                const unsigned value = static_cast<unsigned>(*digit - '0');
                fits = magnitude <= (std::numeric_limits<unsigned long long>::max() - value) / 10;
                magnitude = magnitude * 10 + value;
            }
            constexpr unsigned long long kLowest = 1ull << 63;  // the magnitude of the lowest long long
            if (fits && !negative) {
                builder_.Unsigned(magnitude);
                return true;
            }
            if (fits && magnitude <= kLowest) {
                builder_.Integer(magnitude == kLowest ? std::numeric_limits<long long>::min()
                                                      : -static_cast<long long>(magnitude));
                return true;
            }
        }
        double value = 0.0;
#if defined(__cpp_lib_to_chars)
        if (std::from_chars(start, at_, value).ec == std::errc()) return builder_.Float(value);
#endif
        // Beyond a double, or a library without from_chars for doubles: the C library reads
        // it (a number too large becomes infinite, which the builder refuses).
        number_.assign(start, at_);
        value = std::strtod(number_.c_str(), nullptr);
        return builder_.Float(value);
    }

    // A string from its opening quote; checks its UTF-8 and decodes its escapes.
    bool String(std::string& out) {
        ++at_;
        for (;;) {
            const char* run = at_;
            while (at_ < end_ && *at_ != '"' && *at_ != '\\' && static_cast<unsigned char>(*at_) >= 0x20 &&
                   static_cast<unsigned char>(*at_) < 0x80)
                ++at_;
            out.append(run, at_);
            if (at_ == end_) return Fail("unexpected end of input in a string");
            const unsigned char c = static_cast<unsigned char>(*at_);
            if (c == '"') {
                ++at_;
                return true;
            }
            if (c < 0x20) return Fail("a control character in a string must be escaped");
            if (c == '\\') {
                if (!Escape(out)) return false;
                continue;
            }
            const char* sequence = at_;
            if (!Utf8()) return Fail("a string holds bytes that are not UTF-8");
            out.append(sequence, at_);
        }
    }

    // One multi-byte UTF-8 sequence, by the table of RFC 3629 (no overlong forms, no
    // surrogates, nothing beyond U+10FFFF).
    bool Utf8() {
        const unsigned char lead = static_cast<unsigned char>(*at_++);
        auto next = [&](unsigned char low, unsigned char high) {
            if (at_ == end_) return false;
            const unsigned char c = static_cast<unsigned char>(*at_);
            if (c < low || c > high) return false;
            ++at_;
            return true;
        };
        if (lead >= 0xC2 && lead <= 0xDF) return next(0x80, 0xBF);
        if (lead == 0xE0) return next(0xA0, 0xBF) && next(0x80, 0xBF);
        if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) return next(0x80, 0xBF) && next(0x80, 0xBF);
        if (lead == 0xED) return next(0x80, 0x9F) && next(0x80, 0xBF);
        if (lead == 0xF0) return next(0x90, 0xBF) && next(0x80, 0xBF) && next(0x80, 0xBF);
        if (lead >= 0xF1 && lead <= 0xF3) return next(0x80, 0xBF) && next(0x80, 0xBF) && next(0x80, 0xBF);
        if (lead == 0xF4) return next(0x80, 0x8F) && next(0x80, 0xBF) && next(0x80, 0xBF);
        return false;
    }

    bool Escape(std::string& out) {
        ++at_;
        if (at_ == end_) return Fail("unexpected end of input in a string");
        switch (*at_++) {
            case '"': out += '"'; return true;
            case '\\': out += '\\'; return true;
            case '/': out += '/'; return true;
            case 'b': out += '\b'; return true;
            case 'f': out += '\f'; return true;
            case 'n': out += '\n'; return true;
            case 'r': out += '\r'; return true;
            case 't': out += '\t'; return true;
            case 'u': break;
            default: --at_; return Fail("an unknown escape in a string");
        }
        unsigned code = 0;
        if (!Hex(code)) return false;
        if (code >= 0xDC00 && code <= 0xDFFF) return Fail("a \\u escape holds a low surrogate with no high one");
        if (code >= 0xD800 && code <= 0xDBFF) {
            unsigned low = 0;
            if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u')
                return Fail("a \\u escape holds a high surrogate with no low one after it");
            at_ += 2;
            if (!Hex(low)) return false;
            if (low < 0xDC00 || low > 0xDFFF) return Fail("a \\u escape holds a high surrogate with no low one after it");
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
        return true;
    }

    bool Hex(unsigned& code) {
        if (end_ - at_ < 4) return Fail("a \\u escape needs four hexadecimal digits");
        for (int i = 0; i < 4; ++i, ++at_) {
            const char c = *at_;
            code <<= 4;
            if (c >= '0' && c <= '9') code |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f') code |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') code |= static_cast<unsigned>(c - 'A' + 10);
            else return Fail("a \\u escape needs four hexadecimal digits");
        }
        return true;
    }

    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    void SkipSpace() {
        while (at_ < end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
    }

    // Names the line and column (in bytes, from 1) where the text goes wrong.
    bool Fail(const std::string& problem) {
        int line = 1;
        const char* lineStart = begin_;
        for (const char* c = begin_; c < at_; ++c)
            if (*c == '\n') {
                ++line;
                lineStart = c + 1;
            }
        builder_.Syntax("line " + std::to_string(line) + ", column " + std::to_string(at_ - lineStart + 1) + ": " +
                        problem);
        return false;
    }

    const char* begin_;
    const char* at_;
    const char* end_;
    Builder& builder_;
    std::string number_;
};

}  // namespace

DataValue DataFileReader::Parse(const std::string& text, const std::string& displayFile) {
    Builder builder;
    if (!Parser(text, builder).Document()) builder.Throw(displayFile);
    return std::move(builder.document());
}

}  // namespace engine
