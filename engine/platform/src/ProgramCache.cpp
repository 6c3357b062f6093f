#include "ProgramCache.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/Log.h"

namespace engine::platform {

namespace {

// FNV-1a over the driver's name and the sources, from two starting points: one names the
// file, the other is written in it, so a file renamed or overwritten by other sources is
// refused before the driver sees it.
std::uint64_t Hash(std::uint64_t seed, std::string_view driver, std::string_view sources) {
    std::uint64_t h = seed;
    for (const std::string_view part : {driver, std::string_view("\n", 1), sources})
        for (const char c : part) {
            h ^= static_cast<unsigned char>(c);
            h *= 1099511628211ull;
        }
    return h;
}
constexpr std::uint64_t kNameSeed = 14695981039346656037ull;

#ifndef __EMSCRIPTEN__
constexpr std::uint64_t kCheckSeed = 0x9e3779b97f4a7c15ull;

struct Header {
    char magic[4] = {'D', 'R', 'P', '2'};
    std::uint32_t format = 0;  // the driver's binary format
    std::uint64_t check = 0;
    std::uint64_t length = 0;  // of the binary that follows
    // Of the binary's own bytes: a driver need not check what it is given, and a changed blob
    // must never reach one that does not.
    std::uint64_t contents = 0;
};

std::uint64_t HashBytes(const char* bytes, std::size_t size) {
    return Hash(kNameSeed, std::string_view(bytes, size), {});
}

std::string Text(const GLubyte* s) {
    return s ? reinterpret_cast<const char*>(s) : "";
}
#endif

}  // namespace

void ProgramCache::Open(std::filesystem::path directory, Log* log) {
    directory_.clear();
    log_ = log;
    reported_ = false;
#ifndef __EMSCRIPTEN__
    if (directory.empty()) return;
    // Desktop GL has binaries from 4.1 or with the extension; GLES from 3.0. A driver that
    // offers no format (Mesa with its own disk cache turned off) can give none back.
    if (epoxy_is_desktop_gl() && epoxy_gl_version() < 41 && !epoxy_has_gl_extension("GL_ARB_get_program_binary"))
        return;
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats <= 0) return;
    directory_ = std::move(directory);
    driver_ = Text(glGetString(GL_VENDOR)) + "|" + Text(glGetString(GL_RENDERER)) + "|" + Text(glGetString(GL_VERSION));
#else
    (void)directory;
#endif
}

std::filesystem::path ProgramCache::FileOf(std::string_view sources) const {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.bin",
                  static_cast<unsigned long long>(Hash(kNameSeed, driver_, sources)));
    return directory_ / name;
}

bool ProgramCache::Holds(std::string_view sources) const {
    std::error_code ec;
    return on() && std::filesystem::is_regular_file(FileOf(sources), ec);
}

bool ProgramCache::Load(GLuint program, std::string_view sources) const {
#ifndef __EMSCRIPTEN__
    if (!on()) return false;
    std::ifstream in(FileOf(sources), std::ios::binary);
    Header header;
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) return false;
    if (std::memcmp(header.magic, Header{}.magic, sizeof header.magic) != 0 ||
        header.check != Hash(kCheckSeed, driver_, sources) || header.length == 0 || header.length > (64u << 20))
        return false;
    std::vector<char> binary(header.length);
    if (!in.read(binary.data(), static_cast<std::streamsize>(binary.size()))) return false;
    if (HashBytes(binary.data(), binary.size()) != header.contents) return false;
    glProgramBinary(program, header.format, binary.data(), static_cast<GLsizei>(binary.size()));
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    return linked == GL_TRUE;
#else
    (void)program;
    (void)sources;
    return false;
#endif
}

void ProgramCache::BeforeLink(GLuint program) const {
#ifndef __EMSCRIPTEN__
    if (on()) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
#else
    (void)program;
#endif
}

void ProgramCache::Save(GLuint program, std::string_view sources) const {
#ifndef __EMSCRIPTEN__
    if (!on()) return;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    std::vector<char> binary(static_cast<std::size_t>(length));
    GLsizei written = 0;
    GLenum format = 0;
    glGetProgramBinary(program, length, &written, &format, binary.data());
    if (written <= 0) return;
    Header header;
    header.format = format;
    header.check = Hash(kCheckSeed, driver_, sources);
    header.length = static_cast<std::uint64_t>(written);
    header.contents = HashBytes(binary.data(), static_cast<std::size_t>(written));

    const std::filesystem::path file = FileOf(sources);
    std::filesystem::path temporary = file;
    temporary += ".tmp." + std::to_string(::getpid());
    std::error_code ec;
    std::filesystem::create_directories(directory_, ec);
    bool done = false;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        out.write(binary.data(), written);
        out.close();
        done = static_cast<bool>(out);
    }
    if (done) {
        std::filesystem::rename(temporary, file, ec);
        done = !ec;
    }
    if (done) return;
    std::filesystem::remove(temporary, ec);
    if (log_ && !reported_)
        log_->Warning("[Renderer] cannot keep compiled programs in '" + directory_.string() +
                      "'; the next start compiles them again");
    reported_ = true;
#else
    (void)program;
    (void)sources;
#endif
}

std::filesystem::path ProgramCache::DefaultDirectory() {
    // The XDG rules ignore a relative XDG_CACHE_HOME.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "digit-runner" / "programs";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".cache" / "digit-runner" / "programs";
    return {};
}

}  // namespace engine::platform
