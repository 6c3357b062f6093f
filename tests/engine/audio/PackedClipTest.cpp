/*
 * Runs the browser package's Python script on small WAV files and checks that RestorePackedSamples
 * brings the samples back. The helpers build a clip in memory, read a file's bytes and cut out its
 * sound data. The test writes all clips into one directory, has the script turn that directory
 * into a second one, and then compares clip by clip. Without an interpreter the same test name is
 * compiled as a skipped test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TestDirectory.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/PackedClip.h"

// The tool runs where a Python interpreter was found (not in the browser build's tests).
#ifdef DR_PYTHON
namespace {

// Writes the low byte first, as WAV files need: 8000 is 0x1F40, so in 4 bytes it becomes 40 1F 00
// 00.
void Little(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFFu);
}

// A 16-bit PCM clip of `channels` interleaved channels.
std::string Wav(std::uint16_t channels, const std::vector<std::int16_t>& samples) {
    // The body is built first because the size after "RIFF" counts everything that follows it,
    // from "WAVE" on.
    std::string body = "WAVEfmt ";
    Little(body, 16, 4);
    Little(body, 1, 2);
    Little(body, channels, 2);
    Little(body, 8000, 4);
    Little(body, 8000u * 2u * channels, 4);
    Little(body, 2u * channels, 2);
    Little(body, 16, 2);
    body += "data";
    Little(body, static_cast<std::uint32_t>(samples.size() * 2), 4);
    // The cast keeps the bit pattern of negative samples: -100 becomes 0xFF9C and is written as 9C
    // FF.
    for (const std::int16_t s : samples) Little(body, static_cast<std::uint16_t>(s), 2);
    std::string file = "RIFF";
    Little(file, static_cast<std::uint32_t>(body.size()), 4);
    return file + body;
}

std::vector<char> Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The payload of the clip's data chunk.
std::string DataOf(const std::vector<char>& bytes) {
    const std::string file(bytes.begin(), bytes.end());
    const std::size_t at = file.find("data");
    // The name and the size take 8 bytes; a file without room for both yields an empty payload.
    if (at == std::string::npos || at + 8 > file.size()) return {};
    std::uint32_t size = 0;
    // Goes from the highest byte down, shifting as it goes, which reverses what Little does.
    for (int i = 3; i >= 0; --i) size = (size << 8) | static_cast<unsigned char>(file[at + 4 + static_cast<std::size_t>(i)]);
    return file.substr(at + 8, size);
}

}  // namespace

// What the browser package's tool writes, added up again, is each channel's samples as they
// were: a mono and a stereo clip whose channels differ and whose differences wrap past 16 bits.
TEST(PackedClip, RestoresWhatThePackageToolWroteChannelByChannel) {
    struct Case {
        const char* name;
        std::uint16_t channels;
        std::vector<std::int16_t> samples;
    };
    // The jump from 32767 to -32768 is -65535, which is 1 in 16 bits, and adding that 1 to 32767
    // wraps back to -32768. Stereo samples alternate between the channels, so the first channel
    // here is 0, 32767, -32768, 12, 30000, 1.
    const Case cases[] = {
        {"Mono", 1, {0, 100, -100, 32767, -32768, 32767, 5, 5, 5}},
        {"Stereo", 2, {0, -32768, 32767, 32767, -32768, 0, 12, -12, 30000, -30000, 1, 2}},
    };
    const std::filesystem::path dir = TestDirectory("packed-clip");
    // Files left by a run that was cut off would otherwise mix with this one's.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "clips");
    for (const Case& c : cases) {
        std::ofstream(dir / "clips" / (std::string(c.name) + ".wav"), std::ios::binary) << Wav(c.channels, c.samples);
    }
    const std::string command = std::string("\"") + DR_PYTHON + "\" \"" + DR_SOURCE_DIR + "/web/difference_clips.py\" \"" +
                                (dir / "clips").string() + "\" \"" + (dir / "packed").string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const Case& c : cases) {
        const std::vector<char> original = Bytes(dir / "clips" / (std::string(c.name) + ".wav"));
        std::vector<char> packed = Bytes(dir / "packed" / (std::string(c.name) + ".wav"));
        // Without this check a script that merely copied its input would pass the comparison
        // below.
        ASSERT_NE(DataOf(packed), DataOf(original)) << c.name << ": the tool left the samples as they were";
        engine::RestorePackedSamples(packed);
        EXPECT_EQ(DataOf(packed), DataOf(original)) << c.name;
        const std::filesystem::path restored = dir / (std::string(c.name) + ".wav");
        std::ofstream(restored, std::ios::binary).write(packed.data(), static_cast<std::streamsize>(packed.size()));
        // Reading the length shows that the restored file still has a header that parses, not just
        // the right samples.
        EXPECT_DOUBLE_EQ(engine::ReadWavLength(restored.string()),
                         engine::ReadWavLength((dir / "clips" / (std::string(c.name) + ".wav")).string()))
            << c.name;
        // A clip that is not packed is left as it is.
        std::vector<char> plain = original;
        engine::RestorePackedSamples(plain);
        EXPECT_EQ(plain, original) << c.name;
    }
    std::filesystem::remove_all(dir);
}
#else
TEST(PackedClip, RestoresWhatThePackageToolWroteChannelByChannel) {
    GTEST_SKIP() << "no Python interpreter was found to run web/difference_clips.py";
}
#endif
