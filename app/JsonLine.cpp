#include "JsonLine.h"

#include <charconv>
#include <cmath>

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
    const auto narrow = static_cast<float>(value);
    if (static_cast<double>(narrow) == value) {
        written = std::to_chars(buffer, buffer + sizeof buffer, narrow);
    } else {
        written = std::to_chars(buffer, buffer + sizeof buffer, value);
    }
    out.append(buffer, written.ptr);
}

void JsonLine::AppendString(std::string& out, const std::string& text) {
    // The library's escaping, with broken UTF-8 replaced rather than refused: a log line is
    // never worth losing a trace over.
    out += nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
