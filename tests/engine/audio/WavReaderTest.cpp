#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "TestDirectory.h"
#include "engine/audio/AudioClip.h"

using ::testing::HasSubstr;

namespace {

// The header of a WAV file as a tool writes it; a case changes one thing.
struct Header {
    std::uint16_t format = 1;
    std::uint16_t channels = 1;
    std::uint32_t sampleRate = 22050;
    std::uint32_t byteRate = 44100;
    std::uint16_t blockAlign = 2;
    std::uint16_t bits = 16;
    std::uint32_t dataSize = 44100;  // one second
    std::uint32_t dataHeld = 44100;  // the bytes of sound data actually in the file
    std::uint32_t listClaims = 0;    // when not 0, a LIST chunk of 4 bytes claiming this size comes first
};

void Little(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFFu);
}

std::string Wav(const Header& h) {
    std::string body = "WAVEfmt ";
    Little(body, 16, 4);
    Little(body, h.format, 2);
    Little(body, h.channels, 2);
    Little(body, h.sampleRate, 4);
    Little(body, h.byteRate, 4);
    Little(body, h.blockAlign, 2);
    Little(body, h.bits, 2);
    if (h.listClaims) {
        body += "LIST";
        Little(body, h.listClaims, 4);
        body += "INFO";
    }
    body += "data";
    Little(body, h.dataSize, 4);
    body.append(h.dataHeld, '\0');
    std::string file = "RIFF";
    Little(file, static_cast<std::uint32_t>(body.size()), 4);
    return file + body;
}

}  // namespace

// Each file loads in the data and is refused or played otherwise by the window's mixer, or
// was measured from a header field the mixer never reads.
TEST(WavReader, RefusesWhatTheMixerCannotPlayAsTheHeaderSays) {
    const struct {
        const char* what;
        std::function<void(Header&)> change;
        const char* problem;  // empty: the file reads, one second long
    } cases[] = {
        {"as written", [](Header&) {}, ""},
        {"a wrong byte rate", [](Header& h) { h.byteRate = 0x7FFFFFFF; }, ""},
        {"24-bit PCM", [](Header& h) { h.bits = 24, h.blockAlign = 3, h.dataSize = h.dataHeld = 66150; }, ""},
        {"32767-bit PCM", [](Header& h) { h.bits = 32767; }, "has 32767-bit samples; PCM samples as 8, 16, 24 or 32"},
        {"64-bit floats", [](Header& h) { h.format = 3, h.bits = 64, h.blockAlign = 8; },
         "has 64-bit samples; float samples play as 32 bits (the format chunk at byte 12)"},
        {"a frame size that does not match", [](Header& h) { h.blockAlign = 4; },
         "has frames of 4 bytes, not the 2 its channels and samples take"},
        {"a sample rate of 2^31", [](Header& h) { h.sampleRate = 0x80000000u; }, "a clip plays up to 8 channels"},
        {"a chunk that claims more than the file", [](Header& h) { h.listClaims = 1000000; },
         "has a 'LIST' chunk at byte 36 that runs past the end of the file"},
        {"cut short", [](Header& h) { h.dataHeld = 1000; },
         "is cut short: its sound data at byte 36 should hold 44100 bytes, and the file ends after 1000"},
    };
    const std::filesystem::path file = TestDirectory("wav-reader") / "clip.wav";
    std::filesystem::create_directories(file.parent_path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Header header;
        c.change(header);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << Wav(header);
        try {
            const double length = engine::ReadWavLength(file.string());
            EXPECT_STREQ(c.problem, "") << "read as " << length << " s";
            EXPECT_DOUBLE_EQ(length, 1.0);
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.problem));
            EXPECT_STRNE(c.problem, "") << error.what();
        }
    }
    std::filesystem::remove_all(file.parent_path());
}
