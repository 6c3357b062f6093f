#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// A temporary folder of the running test's own: ctest runs tests in parallel processes, so a
// folder shared by name would be deleted under another test's feet.
inline std::filesystem::path TestDirectory(const std::string& tag) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "dr-" + tag + "-" + std::to_string(::getpid());
    if (test) name += std::string("-") + test->test_suite_name() + "." + test->name();
    for (char& c : name)
        if (c == '/') c = '_';
    return std::filesystem::temp_directory_path() / name;
}

// The whole of a file, as bytes; empty when it cannot be read.
inline std::string ReadFileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
