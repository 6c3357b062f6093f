// What the shipped sounds put in a player's ears, read from their clips and descriptions: every
// effect rings out over the music, and a music loop plays on without a hole or a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Sound {
    std::string name;
    float volume = 1.0f;
    bool loop = false;
    int rate = 0;
    std::vector<float> samples;  // mono, -1..1

    float Peak() const {
        float peak = 0.0f;
        for (const float s : samples) peak = std::max(peak, std::abs(s));
        return peak;
    }
};

// The 16-bit mono PCM clips the sound tool writes; anything else fails the test that reads it.
std::vector<float> ReadClip(const fs::path& file, int& rate) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    auto u32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    auto u16 = [&](std::size_t at) {
        std::uint16_t v = 0;
        std::memcpy(&v, bytes.data() + at, 2);
        return v;
    };
    std::vector<float> samples;
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0) return samples;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t size = u32(at + 4);
        if (at + 8 + size > bytes.size()) break;
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0) {
            if (u16(at + 8) != 1 || u16(at + 10) != 1 || u16(at + 22) != 16) return samples;
            rate = static_cast<int>(u32(at + 12));
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
            for (std::size_t i = 0; i + 1 < size; i += 2) {
                std::int16_t s = 0;
                std::memcpy(&s, bytes.data() + at + 8 + i, 2);
                samples.push_back(static_cast<float>(s) / 32768.0f);
            }
        }
        at += 8 + size + (size & 1);
    }
    return samples;
}

std::vector<Sound> ShippedSounds() {
    const fs::path assets = DR_ASSETS_DIR;
    std::vector<Sound> sounds;
    for (const auto& entry : fs::directory_iterator(assets / "Sounds/SoundDatas")) {
        if (entry.path().extension() != ".json") continue;
        const nlohmann::json fields = nlohmann::json::parse(std::ifstream(entry.path()))["fields"];
        Sound sound;
        sound.name = fields["audioName"].get<std::string>();
        sound.volume = fields["volume"].get<float>();
        sound.loop = fields["isLoop"].get<bool>();
        sound.samples = ReadClip(assets / (fields["audioClip"].get<std::string>() + ".wav"), sound.rate);
        sounds.push_back(std::move(sound));
    }
    std::sort(sounds.begin(), sounds.end(), [](const Sound& a, const Sound& b) { return a.name < b.name; });
    return sounds;
}

// An effect plays over one loop or the other (the menu's under a purchase's coins, the run's
// under gates, blows and the reward): at its loudest, at its description's volume, it stands
// half again over the louder loop's loudest moment, yet the two together stay under full
// scale, where the mix is cut flat. The coins' jingle once played under the music; the blows
// at full volume reached past full scale over it.
TEST(ShippedSoundsTest, EveryEffectRingsOutOverTheMusicWithoutClipping) {
    const std::vector<Sound> sounds = ShippedSounds();
    float music = 0.0f;
    for (const Sound& s : sounds)
        if (s.loop) music = std::max(music, s.Peak() * s.volume);
    ASSERT_GT(music, 0.0f) << "no music loop found";
    int effects = 0;
    for (const Sound& s : sounds) {
        if (s.loop) continue;
        ++effects;
        EXPECT_GE(s.Peak() * s.volume, 1.5f * music) << s.name << " peaks at " << s.Peak() << " at volume " << s.volume;
        EXPECT_LE(s.Peak() * s.volume + music, 1.0f) << s.name << " peaks at " << s.Peak() << " at volume " << s.volume;
    }
    EXPECT_GT(effects, 0);
}

// A loop plays over and over: no tenth of a second of it, across the seam too, falls twenty
// decibels under the loop's own level (the menu's held nothing over its bar lines and dropped
// to near silence every bar), and the step from its last sample to its first is no larger than
// one inside it (a larger one clicks at every pass).
TEST(ShippedSoundsTest, AMusicLoopNeverDropsOutNorClicksAtItsSeam) {
    int loops = 0;
    for (const Sound& s : ShippedSounds()) {
        if (!s.loop) continue;
        ++loops;
        SCOPED_TRACE(s.name);
        ASSERT_GT(s.rate, 0) << "not a 16-bit mono clip";
        const std::size_t n = s.samples.size();
        const auto window = static_cast<std::size_t>(s.rate / 10);
        ASSERT_GT(n, window);
        double total = 0.0;
        float largestStep = 0.0f;
        for (std::size_t i = 0; i < n; ++i) {
            total += s.samples[i] * s.samples[i];
            if (i + 1 < n) largestStep = std::max(largestStep, std::abs(s.samples[i + 1] - s.samples[i]));
        }
        const double level = std::sqrt(total / static_cast<double>(n));
        // A running sum over the window, wrapping round the seam.
        double sum = 0.0;
        for (std::size_t i = 0; i < window; ++i) sum += s.samples[i] * s.samples[i];
        double quietest = sum;
        std::size_t quietestAt = 0;
        for (std::size_t start = 1; start < n; ++start) {
            const float leaving = s.samples[start - 1], entering = s.samples[(start + window - 1) % n];
            sum += entering * entering - leaving * leaving;
            if (sum < quietest) {
                quietest = sum;
                quietestAt = start;
            }
        }
        const double quietestLevel = std::sqrt(std::max(quietest, 0.0) / static_cast<double>(window));
        EXPECT_GE(quietestLevel, 0.1 * level)
            << "the tenth of a second from " << static_cast<double>(quietestAt) / s.rate << " s is at "
            << quietestLevel << " in a loop at " << level;
        EXPECT_LE(std::abs(s.samples.front() - s.samples.back()), largestStep) << "a click at the seam";
    }
    EXPECT_GT(loops, 0);
}

}  // namespace
