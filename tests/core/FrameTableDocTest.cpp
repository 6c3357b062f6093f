#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "TestDirectory.h"
#include "engine/Engine.h"

namespace {

std::string Unqualified(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     &std::free);
    std::string text = status == 0 ? name.get() : type.name();
    return text.substr(text.rfind(':') + 1);
}

// The rows "| n | `System` | …" of the frame table section of docs/engine.md, in order.
std::vector<std::string> DocumentedFrameTable() {
    std::ifstream in(std::filesystem::path(DR_TEST_DATA_DIR) / ".." / ".." / "docs" / "engine.md");
    const std::regex row(R"(^\| *\d+ *\| *`(\w+)` *\|)");
    std::vector<std::string> names;
    bool inSection = false;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("## ")) inSection = line == "## The frame table";
        std::smatch match;
        if (inSection && std::regex_search(line, match, row)) names.push_back(match[1]);
    }
    return names;
}

}  // namespace

// A newcomer learns the frame from the document: it must name the systems the engine makes,
// in the order it makes them.
TEST(FrameTableDocTest, TheDocumentListsTheEnginesSystemsInFrameOrder) {
    engine::EngineConfig config;
    config.homeDirectory = TestDirectory("frame-table");
    config.echoLog = false;
    engine::Engine engine(config);
    std::vector<std::string> made;
    for (const auto& system : engine.systems()) made.push_back(Unqualified(typeid(*system)));
    EXPECT_EQ(DocumentedFrameTable(), made);
    std::filesystem::remove_all(config.homeDirectory);
}
