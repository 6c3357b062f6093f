/*
 * Gives the fuzz process a directory of its own and writes inputs into it. The first WorkDirectory
 * call creates it through a function-local static, whose destructor removes the tree on a normal
 * exit; an abort skips that and leaves the files behind.
 */
#include "FuzzFiles.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace fuzz {

namespace {

std::filesystem::path MakeWorkDirectory() {
    std::error_code ec;
    // Inputs are written hundreds of thousands of times: memory beats a disk.
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm"
                                                                                : std::filesystem::temp_directory_path();
    std::string pattern = (base / "digit-fuzz-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    // mkdtemp rewrites the X characters in place, so it needs a writable, null-terminated buffer.
    name.push_back('\0');
    if (!::mkdtemp(name.data())) throw std::runtime_error("cannot make the fuzz work directory in " + base.string());
    return name.data();
}

struct Work {
    std::filesystem::path path = MakeWorkDirectory();
    ~Work() {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

const std::filesystem::path& WorkDirectory() {
    static const Work work;
    return work.path;
}

std::filesystem::path WriteInput(const std::string& relative, const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = WorkDirectory() / relative;
    std::filesystem::create_directories(file.parent_path());
    // Truncating drops the tail of a longer earlier input at the same path.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return file;
}

}  // namespace fuzz
