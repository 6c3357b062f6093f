#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

// Readers that take a file are fed each input as a file: the input is written to a path in a
// private directory of the fuzz process (on tmpfs where the system has one).
namespace fuzz {

// The private directory, made on first use and removed when the process exits.
const std::filesystem::path& WorkDirectory();

// Writes the bytes to `relative` under the work directory and returns the full path.
std::filesystem::path WriteInput(const std::string& relative, const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
