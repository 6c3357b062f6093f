/*
 * Reads a sound clip field: the resource path in the data is checked, resolved to a WAV file and
 * stored with the length found in that file's headers. ReadWavLayout walks the file chunk by
 * chunk, takes the sample layout from the format chunk and stops at the sound data, without
 * loading a sample. It reports trouble by throwing, and FieldTraits<AudioClip>::Read turns that
 * into a field error naming the clip. A clip that reads well is also announced to the AudioSystem,
 * if the engine has one.
 */
#include "engine/audio/AudioClip.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <stdexcept>

#include "engine/ResourcePathError.h"
#include "engine/ResourceRoots.h"
#include "engine/ResourceStore.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSystem.h"

namespace engine {

namespace {

// Puts the integer together from its last byte down, so the result doesn't depend on the machine's
// byte order: 44 AC 00 00 gives 0x0000AC44, which is 44100. The buffer holds four bytes, so a
// caller may ask for no more than that.
std::uint32_t ReadLittle(std::istream& in, int bytes) {
    std::array<unsigned char, 4> raw{};
    in.read(reinterpret_cast<char*>(raw.data()), bytes);
    if (!in) throw std::runtime_error("ends in the middle of its header");
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | raw[static_cast<std::size_t>(i)];
    return value;
}

// A short read gives an empty string, which matches no tag; the chunk loop takes it as the end of
// the file.
std::string ReadTag(std::istream& in) {
    std::string tag(4, '\0');
    in.read(tag.data(), 4);
    return in ? tag : std::string();
}

// A damaged file's tag may hold any byte; the message stays one readable line.
std::string Printable(std::string text) {
    // Where char is signed, bytes from 0x80 up are negative and caught by the first test; where it
    // is unsigned, the second catches them.
    for (char& c : text)
        if (c < 0x20 || c > 0x7e) c = '?';
    return text;
}

constexpr std::uint32_t kFormatPcm = 1;
constexpr std::uint32_t kFormatFloat = 3;
constexpr std::uint32_t kFormatExtensible = 0xFFFE;
constexpr std::uint32_t kMaxSampleRate = 384000;

}  // namespace

// What the window's mixer would refuse or play otherwise than the header says is refused here,
// with the byte offset of the chunk at fault: a file the data loads but the mixer cannot play
// is heard as silence, and a length taken from a wrong header stops a sound early or late.
WavLayout ReadWavLayout(const std::string& file) {
    // The messages thrown here have no subject, because Read puts the clip's name in front of
    // them.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot be opened");
    in.seekg(0, std::ios::end);
    const auto fileSize = static_cast<std::uint64_t>(in.tellg());
    in.seekg(0);
    if (ReadTag(in) != "RIFF") throw std::runtime_error("is not a WAV file (no RIFF header)");
    // The RIFF size is read only to step over it; the bounds below come from the real size of the
    // file.
    ReadLittle(in, 4);
    if (ReadTag(in) != "WAVE") throw std::runtime_error("is not a WAV file (no WAVE form)");

    WavLayout layout;
    bool haveFormat = false;
    while (true) {
        // Taken before the tag is read, so that messages give the offset where the chunk starts
        // rather than where its content does.
        const auto at = std::to_string(static_cast<std::uint64_t>(in.tellg()));
        const std::string tag = ReadTag(in);
        if (tag.empty()) throw std::runtime_error("has no sound data");
        const std::uint32_t size = ReadLittle(in, 4);
        if (tag == "fmt ") {
            if (size < 16) throw std::runtime_error("has a format chunk that is too short (at byte " + at + ")");
            const std::uint32_t format = ReadLittle(in, 2);
            const std::uint32_t channels = ReadLittle(in, 2);
            const std::uint32_t sampleRate = ReadLittle(in, 4);
            const std::uint32_t byteRate = ReadLittle(in, 4);
            const std::uint32_t blockAlign = ReadLittle(in, 2);
            const std::uint32_t bits = ReadLittle(in, 2);
            const std::string where = " (the format chunk at byte " + at + ")";
            if (format != kFormatPcm && format != kFormatFloat && format != kFormatExtensible)
                throw std::runtime_error("uses sample format " + std::to_string(format) +
                                         "; only PCM and float WAV play" + where);
            if (channels == 0 || sampleRate == 0 || byteRate == 0)
                throw std::runtime_error("has no channels, sample rate or byte rate" + where);
            // The extensible format goes with PCM here and is held to the PCM bit depths.
            const bool floats = format == kFormatFloat;
            if (floats ? bits != 32 : bits != 8 && bits != 16 && bits != 24 && bits != 32)
                throw std::runtime_error("has " + std::to_string(bits) + "-bit samples; " +
                                         (floats ? "float samples play as 32 bits" : "PCM samples as 8, 16, 24 or 32") +
                                         where);
            if (channels > 8 || sampleRate > kMaxSampleRate)
                throw std::runtime_error("has " + std::to_string(channels) + " channels at " +
                                         std::to_string(sampleRate) + " Hz; a clip plays up to 8 channels at up to " +
                                         std::to_string(kMaxSampleRate) + " Hz" + where);
            // A frame is one sample for each channel: 16-bit stereo must say 2 * (16 / 8) = 4
            // bytes.
            if (blockAlign != channels * (bits / 8))
                throw std::runtime_error("has frames of " + std::to_string(blockAlign) + " bytes, not the " +
                                         std::to_string(channels * (bits / 8)) + " its channels and samples take" +
                                         where);
            // The mixer steps through frames at the sample rate and never reads the byte rate.
            layout.format = format;
            layout.channels = channels;
            layout.sampleRate = sampleRate;
            layout.bits = bits;
            haveFormat = true;
            // The fields above used 16 bytes of the chunk. What remains is skipped along with the
            // pad byte that follows an odd size: 18 skips 2, and 17 skips 1 + 1.
            in.seekg(static_cast<std::streamoff>(size - 16 + (size & 1u)), std::ios::cur);
        } else if (tag == "data") {
            if (!haveFormat) throw std::runtime_error("has its sound data before its format chunk");
            // Both the tag and the size have been read by now, so this counts the bytes from the
            // first sample to the end of the file.
            const std::uint64_t held = fileSize - static_cast<std::uint64_t>(in.tellg());
            if (size > held)
                throw std::runtime_error("is cut short: its sound data at byte " + at + " should hold " +
                                         std::to_string(size) + " bytes, and the file ends after " +
                                         std::to_string(held));
            // The stream stands at the first sample. Chunks after the sound data are never looked
            // at.
            layout.dataOffset = static_cast<std::uint64_t>(in.tellg());
            layout.dataBytes = size;
            return layout;
        } else {
            // Skipped over, it would end the file, and the sound data after it would seem absent.
            if (size > fileSize - static_cast<std::uint64_t>(in.tellg()))
                throw std::runtime_error("has a '" + Printable(tag) + "' chunk at byte " + at +
                                         " that runs past the end of the file");
            // Chunks start on even offsets, so a chunk of 5 bytes is stepped over as 6; without
            // the pad byte the next tag would be read one byte early.
            in.seekg(static_cast<std::streamoff>(size + (size & 1u)), std::ios::cur);
        }
        if (!in) throw std::runtime_error("ends in the middle of a chunk (at byte " + at + ")");
    }
}

// Throws whatever ReadWavLayout throws, so a length is returned only for a file that passed all
// its checks.
double ReadWavLength(const std::string& file) {
    return ReadWavLayout(file).length();
}

// Null is a valid value and clears the clip. Anything else must be a string that names an
// existing, playable file. The steps after each check use what it established, such as the file
// that was found, so they count on Fail not returning.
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
    if (!file)
        c.Fail("there is no sound clip '" + path + AudioClip::Extension + "'" +
               c.resources->roots().NearMiss(path, AudioClip::Extension));
    try {
        // The length is read before out is assigned, so a file that is refused leaves the old clip
        // in place.
        out = AudioClip{path, ReadWavLength(file->string())};
        // Preparing comes last, so only clips that passed reach the backend. Several fields may
        // name the same clip, as PrepareClip ignores a path it already has.
        if (auto* audio = c.resources->engine().FindSystem<AudioSystem>()) audio->PrepareClip(path);
    } catch (const std::runtime_error& error) {
        c.Fail("the sound clip '" + path + AudioClip::Extension + "' " + error.what());
    }
}

}  // namespace engine
