/*
 * Appends JSON text to a string the caller owns, without line breaks or spaces between tokens.
 * Append picks the form by the value's type and calls itself for the items of arrays and objects,
 * while AppendNumber and AppendString write the leaves and the latter also writes the object keys.
 * Nothing is kept between calls, so the same value gives the same text wherever it is appended.
 */
#include "JsonLine.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// Whether `text` is well-formed UTF-8: no stray continuation bytes, no overlong forms, no
// surrogates and nothing above U+10FFFF.
bool WellFormedUtf8(std::string_view text) {
    // Read as unsigned, since a plain char may be signed and bytes from 0x80 up would then compare
    // as negative.
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size;) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
        // Leads 0xC0 and 0xC1 could only begin overlong forms, so they fall through to the refusal
        // below, as do stray continuation bytes and leads above 0xF4.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            // Only the second byte has a narrower range: E0 80 80 would be an overlong zero, and
            // ED A0 80 would be the surrogate U+D800.
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        // The length test must stay first, as it keeps the second byte's read inside the text. A
        // text ending in E2 82 needs three bytes, has two, and is refused before the loop looks
        // for the third.
        if (i + length > size || bytes[i + 1] < low || bytes[i + 1] > high) return false;
        for (std::size_t k = 2; k < length; ++k)
            if (bytes[i + k] < 0x80 || bytes[i + k] > 0xBF) return false;
        i += length;
    }
    return true;
}

}  // namespace

void JsonLine::Append(std::string& out, const nlohmann::ordered_json& value) {
    using Type = nlohmann::ordered_json::value_t;
    switch (value.type()) {
        case Type::null:
        case Type::discarded:
            out += "null";
            return;
        case Type::boolean:
            out += value.get<bool>() ? "true" : "false";
            return;
        case Type::number_integer:
            out += std::to_string(value.get<std::int64_t>());
            return;
        case Type::number_unsigned:
            out += std::to_string(value.get<std::uint64_t>());
            return;
        case Type::number_float:
            AppendNumber(out, value.get<double>());
            return;
        case Type::string:
            AppendString(out, value.get_ref<const std::string&>());
            return;
        case Type::binary:
            // Raw bytes have no JSON form, so the key or array place stays and its content is
            // lost.
            out += "null";
            return;
        case Type::array: {
            out += '[';
            bool first = true;
            for (const auto& item : value) {
                if (!first) out += ',';
                first = false;
                Append(out, item);
            }
            out += ']';
            return;
        }
        case Type::object: {
            out += '{';
            bool first = true;
            for (const auto& [key, item] : value.items()) {
                if (!first) out += ',';
                first = false;
                AppendString(out, key);
                out += ':';
                Append(out, item);
            }
            out += '}';
            return;
        }
    }
}

void JsonLine::AppendNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    if (value == 0.0) value = 0.0;  // folds -0
    char buffer[64];
    std::to_chars_result written{};
    // Tells whether the double began as a float. 0.1f widens to 0.10000000149011612, which narrows
    // and widens back unchanged, so the float overload prints 0.1; a double such as 0.123456789012
    // does not survive the trip and keeps its digits.
    const auto narrow = static_cast<float>(value);
    if (static_cast<double>(narrow) == value) {
        written = std::to_chars(buffer, buffer + sizeof buffer, narrow);
    } else {
        written = std::to_chars(buffer, buffer + sizeof buffer, value);
    }
    // to_chars writes no terminating null, so the end has to come from its result.
    out.append(buffer, written.ptr);
}

// The library's escaping, written straight into `out`: quotes, backslashes and control
// characters escaped, everything else as it is.
void JsonLine::AppendString(std::string& out, std::string_view text) {
    if (!WellFormedUtf8(text)) {
        // Broken UTF-8 is replaced rather than refused, by the library: a log line is never
        // worth losing a trace over.
        out += nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return;
    }
    out += '"';
    for (const char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}
