// The preferences file as the game reads it at start. A file the store takes must save and
// read back as the same file; one it refuses is moved aside, never fatal.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "FuzzFiles.h"
#include "engine/Log.h"
#include "engine/PreferencesStore.h"

namespace {

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path home = fuzz::WorkDirectory() / "home";
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    const std::filesystem::path file = fuzz::WriteInput("home/prefs.json", data, size);

    engine::Log log;
    log.SetEcho(false);
    int problems = 0;
    log.AddSink([&](engine::LogLevel level, const std::string&) { problems += level != engine::LogLevel::Info; });
    engine::PreferencesStore store(file, &log);
    if (problems > 0) return 0;

    if (!store.Save()) std::abort();
    const std::string saved = ReadAll(file);
    engine::PreferencesStore again(file, &log);
    if (problems > 0 || !again.Save() || ReadAll(file) != saved) std::abort();
    return 0;
}
