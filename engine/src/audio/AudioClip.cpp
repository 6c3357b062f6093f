/*
 * Turns a resource path from a data value into a sound clip with its length in seconds. Read
 * checks the path, finds the file through the resource roots and has ReadWavLength walk the WAV
 * chunks. The samples are not read: the length comes from the format chunk's byte rate and the
 * data chunk's size. Problems in the WAV are thrown as exceptions, which Read reports together
 * with the clip's path.
 */
#include "engine/audio/AudioClip.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <stdexcept>

#include "engine/ResourcePathError.h"
#include "engine/ResourceRoots.h"
#include "engine/ResourceStore.h"

namespace engine {

namespace {

// Builds the number from the last byte down, whatever the machine's byte order: the bytes 10 27
// (hex) give 0x27, then 0x2710, which is 10000. The buffer holds at most 4 bytes.
std::uint32_t ReadLittle(std::istream& in, int bytes) {
    std::array<unsigned char, 4> raw{};
    in.read(reinterpret_cast<char*>(raw.data()), bytes);
    if (!in) throw std::runtime_error("ends in the middle of its header");
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | raw[static_cast<std::size_t>(i)];
    return value;
}

// A short read gives an empty tag, which ReadWavLength takes as the end of the file.
std::string ReadTag(std::istream& in) {
    std::string tag(4, '\0');
    in.read(tag.data(), 4);
    return in ? tag : std::string();
}

constexpr std::uint32_t kFormatPcm = 1;
constexpr std::uint32_t kFormatFloat = 3;
constexpr std::uint32_t kFormatExtensible = 0xFFFE;

}  // namespace

double ReadWavLength(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot be opened");
    if (ReadTag(in) != "RIFF") throw std::runtime_error("is not a WAV file (no RIFF header)");
    ReadLittle(in, 4);
    if (ReadTag(in) != "WAVE") throw std::runtime_error("is not a WAV file (no WAVE form)");

    std::uint32_t byteRate = 0;
    bool haveFormat = false;
    while (true) {
        const std::string tag = ReadTag(in);
        if (tag.empty()) throw std::runtime_error("has no sound data");
        const std::uint32_t size = ReadLittle(in, 4);
        if (tag == "fmt ") {
            if (size < 16) throw std::runtime_error("has a format chunk that is too short");
            const std::uint32_t format = ReadLittle(in, 2);
            const std::uint32_t channels = ReadLittle(in, 2);
            const std::uint32_t sampleRate = ReadLittle(in, 4);
            byteRate = ReadLittle(in, 4);
            if (format != kFormatPcm && format != kFormatFloat && format != kFormatExtensible)
                throw std::runtime_error("uses sample format " + std::to_string(format) +
                                         "; only PCM and float WAV play");
            if (channels == 0 || sampleRate == 0 || byteRate == 0)
                throw std::runtime_error("has no channels, sample rate or byte rate");
            haveFormat = true;
            // 12 bytes of the chunk are already read. Chunks are padded to an even length, so a
            // size of 17 skips 5 bytes and 1 of padding.
            in.seekg(static_cast<std::streamoff>(size - 12 + (size & 1u)), std::ios::cur);
        } else if (tag == "data") {
            // The division needs the byte rate from the format chunk: 176400 bytes at 88200 a
            // second last 2.0 seconds.
            if (!haveFormat) throw std::runtime_error("has its sound data before its format chunk");
            return static_cast<double>(size) / byteRate;
        } else {
            in.seekg(static_cast<std::streamoff>(size + (size & 1u)), std::ios::cur);
        }
        if (!in) throw std::runtime_error("ends in the middle of a chunk");
    }
}

void FieldTraits<AudioClip>::Read(AudioClip& out, const DataValue& v, ReadContext& c) {
    if (v.IsNull()) {
        out = AudioClip{};
        return;
    }
    if (!v.IsString()) c.Fail("expected the resource path of a sound clip, found " + std::string(v.KindName()));
    const std::string path = v.AsString();
    try {
        ResourceRoots::ValidatePath(path);
    } catch (const ResourcePathError& error) {
        c.Fail(error.what());
    }
    if (!c.resources) c.Fail("no resource store to find the sound clip '" + path + "' in");
    const auto file = c.resources->roots().Find(path, AudioClip::Extension);
    if (!file) c.Fail("there is no sound clip '" + path + AudioClip::Extension + "'");
    try {
        out = AudioClip{path, ReadWavLength(file->string())};
    } catch (const std::runtime_error& error) {
        // The messages of ReadWavLength begin with a verb so that they complete this sentence.
        c.Fail("the sound clip '" + path + AudioClip::Extension + "' " + error.what());
    }
}

}  // namespace engine
