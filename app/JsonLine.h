#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

// Writes JSON the same way on every machine and every run: keys in the order the value keeps
// them, floats in the shortest text that reads back as the same float (values that are not
// floats, as the shortest double), -0 as 0, and non-finite numbers as null.
class JsonLine {
public:
    static void Append(std::string& out, const nlohmann::ordered_json& value);
    static void AppendNumber(std::string& out, double value);
    static void AppendString(std::string& out, std::string_view text);
};
