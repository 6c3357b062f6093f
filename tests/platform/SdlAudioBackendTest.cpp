#include "TestDirectory.h"
#include "engine/platform/SdlAudioBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"

namespace {

// The disk device writes what the mixer makes to a file, as 32-bit float stereo frames; `fast`
// has it mix as fast as it can rather than at the device's pace.
struct DiskDevice {
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::platform::SdlAudioBackend> backend;
    std::string reason;  // why the device did not open
};

DiskDevice OpenDiskDevice(const std::filesystem::path& work, const std::filesystem::path& output, bool fast) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    if (fast) setenv("SDL_DISKAUDIODELAY", "0", 1);
    engine::EngineConfig config;
    config.resourceRoots = {work};
    config.homeDirectory = work / "home";
    config.echoLog = false;
    DiskDevice device;
    device.engine = std::make_unique<engine::Engine>(config);
    device.backend = engine::platform::SdlAudioBackend::Open(*device.engine, device.reason);
    return device;
}

// Closes the device, so its file is complete, and reads the file's samples (left, right, ...)
// from its first sounding frame on.
std::vector<float> CloseAndReadSound(DiskDevice& device, const std::filesystem::path& output) {
    device.backend.reset();
    unsetenv("SDL_DISKAUDIODELAY");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<float> samples(static_cast<std::size_t>(std::filesystem::file_size(output)) / sizeof(float));
    {
        std::ifstream raw(output, std::ios::binary);
        raw.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(float)));
    }
    std::size_t first = 0;
    while (first + 1 < samples.size() && samples[first] == 0.0f && samples[first + 1] == 0.0f) first += 2;
    samples.erase(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(first));
    return samples;
}

class SdlAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The dummy driver consumes sound at the device's pace without any hardware.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::EngineConfig config;
        config.resourceRoots = {DR_ASSETS_DIR};
        config.homeDirectory = TestDirectory("platform-audio");
        config.echoLog = false;
        engine_ = std::make_unique<engine::Engine>(config);
        // Added before the backend opens, so warnings from opening count too. The sink writes into
        // the fixture, which outlives the engine holding it.
        engine_->log().AddSink([this](engine::LogLevel level, const std::string& text) {
            if (level == engine::LogLevel::Warning) warnings_.push_back(text);
        });
        std::string reason;
        backend_ = engine::platform::SdlAudioBackend::Open(*engine_, reason);
        if (!backend_) GTEST_SKIP() << "no sound device here: " << reason;
    }
    // The backend was opened on the engine, so it is released first.
    void TearDown() override {
        backend_.reset();
        engine_.reset();
    }
    engine::AudioSource& Source(const std::string& clip) {
        auto& source = engine_->scene().CreateObject("sound").CreateComponent<engine::AudioSource>();
        // The path has no extension: "Sounds/Clips/Missing" is reported as
        // "Sounds/Clips/Missing.wav".
        source.clip.resourcePath = clip;
        source.loop = true;  // keeps the voice until it is stopped
        return source;
    }

    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::platform::SdlAudioBackend> backend_;
    std::vector<std::string> warnings_;
};

TEST_F(SdlAudioBackendTest, ASourcePlaysOnOneVoiceUntilStopped) {
    engine::AudioSource& source = Source("Sounds/Clips/Click");
    backend_->Start(source);
    backend_->Start(source);  // a restart, not a second voice
    EXPECT_EQ(backend_->playingVoices(), 1);
    backend_->Update(source);
    backend_->Stop(source);
    EXPECT_EQ(backend_->playingVoices(), 0);
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(SdlAudioBackendTest, AClipThatCannotLoadWarnsOnceAndStaysSilent) {
    engine::AudioSource& source = Source("Sounds/Clips/Missing");
    backend_->Start(source);
    // The second attempt must stay quiet, so a source restarted again and again does not flood the
    // log.
    backend_->Start(source);
    EXPECT_EQ(backend_->playingVoices(), 0);
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find("Sounds/Clips/Missing.wav"), std::string::npos) << warnings_[0];
}

// A clip keeps its own rate and channels and the mixer resamples it: played on SDL's disk
// device (48 kHz stereo floats), a clip of 0.1 s lasts 4,800 frames whatever its rate, a mono
// clip sounds on both sides and a stereo one keeps its sides apart.
TEST(SdlAudioBackendMixTest, AClipPlaysForItsOwnDurationOnBothSides) {
    namespace fs = std::filesystem;
    struct Case {
        int rate;
        int channels;
        float left, right;  // the clip's constant level on each side
    };
    const Case cases[] = {{12000, 1, 0.5f, 0.5f}, {24000, 2, 0.5f, -0.25f}, {48000, 1, -0.75f, -0.75f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " channel(s)");
        const fs::path work = TestDirectory("platform-audio-mix");
        fs::create_directories(work / "Sounds/Clips");
        {
            const auto frames = static_cast<std::uint32_t>(c.rate / 10);
            const std::uint32_t bytes = frames * static_cast<std::uint32_t>(c.channels) * 2;
            std::ofstream wav(work / "Sounds/Clips/Level.wav", std::ios::binary);
            const auto u32 = [&](std::uint32_t v) { wav.write(reinterpret_cast<const char*>(&v), 4); };
            const auto u16 = [&](std::uint16_t v) { wav.write(reinterpret_cast<const char*>(&v), 2); };
            wav.write("RIFF", 4), u32(36 + bytes), wav.write("WAVEfmt ", 8), u32(16), u16(1);
            u16(static_cast<std::uint16_t>(c.channels)), u32(static_cast<std::uint32_t>(c.rate));
            u32(static_cast<std::uint32_t>(c.rate * c.channels * 2)),
                u16(static_cast<std::uint16_t>(c.channels * 2));
            u16(16), wav.write("data", 4), u32(bytes);
            for (std::uint32_t f = 0; f < frames; ++f) {
                u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(c.left * 32768.0f)));
                if (c.channels == 2)
                    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(c.right * 32768.0f)));
            }
        }
        const fs::path output = work / "out.raw";
        DiskDevice device = OpenDiskDevice(work, output, false);
        auto& backend = device.backend;
        if (!backend) GTEST_SKIP() << "no disk sound device: " << device.reason;
        auto& source = device.engine->scene().CreateObject("sound").CreateComponent<engine::AudioSource>();
        source.clip.resourcePath = "Sounds/Clips/Level";
        backend->Start(source);
        // Waits for bytes in the file, not for wall time: a loaded machine runs the device late.
        const auto written = [&] { return fs::exists(output) ? fs::file_size(output) : 0; };
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while ((backend->playingVoices() > 0 || written() < 48000 * 8 / 5) &&
               std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const std::vector<float> samples = CloseAndReadSound(device, output);
        std::size_t sounding = 0;
        for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
            if (samples[i] == 0.0f && samples[i + 1] == 0.0f) break;
            EXPECT_NEAR(samples[i], c.left, 1e-3) << "frame " << sounding;
            EXPECT_NEAR(samples[i + 1], c.right, 1e-3) << "frame " << sounding;
            if (std::abs(samples[i] - c.left) > 1e-3 || std::abs(samples[i + 1] - c.right) > 1e-3) break;
            ++sounding;
        }
        EXPECT_EQ(sounding, 4800u);
        device.engine.reset();
        fs::remove_all(work);
    }
}

// A clip is read from its file as it plays, a block at a time: a music loop played looping at
// the device's own rate comes out frame for frame as the file holds it, across the blocks'
// edges and the loop point, forwards and backwards. Each frame of the clip is a value of
// its own, so a frame read from the wrong place, twice or not at all shows.
TEST(SdlAudioBackendMixTest, AClipStreamsFrameForFrameThroughItsLoopPoint) {
    namespace fs = std::filesystem;
    const fs::path work = TestDirectory("platform-audio-stream");
    fs::create_directories(work / "Sounds/Clips");
    constexpr std::uint32_t kRate = 48000, kFrames = kRate * 9 / 2;  // 4.5 s, many blocks
    const auto sampleOf = [](std::uint32_t frame) {
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(frame * 7919u + 11u));
    };
    {
        std::ofstream wav(work / "Sounds/Clips/Loop.wav", std::ios::binary);
        const auto u32 = [&](std::uint32_t v) { wav.write(reinterpret_cast<const char*>(&v), 4); };
        const auto u16 = [&](std::uint16_t v) { wav.write(reinterpret_cast<const char*>(&v), 2); };
        wav.write("RIFF", 4), u32(36 + 2 * kFrames), wav.write("WAVEfmt ", 8), u32(16), u16(1), u16(1);
        u32(kRate), u32(2 * kRate), u16(2), u16(16), wav.write("data", 4), u32(2 * kFrames);
        for (std::uint32_t f = 0; f < kFrames; ++f) u16(static_cast<std::uint16_t>(sampleOf(f)));
    }
    for (const float pitch : {1.0f, -1.0f}) {
        SCOPED_TRACE(pitch > 0 ? "forwards" : "backwards");
        const fs::path output = work / "out.raw";
        fs::remove(output);
        DiskDevice device = OpenDiskDevice(work, output, true);
        auto& backend = device.backend;
        if (!backend) GTEST_SKIP() << "no disk sound device: " << device.reason;
        auto& source = device.engine->scene().CreateObject("sound").CreateComponent<engine::AudioSource>();
        source.clip.resourcePath = "Sounds/Clips/Loop";
        source.loop = true;
        source.pitch = pitch;
        backend->Start(source);
        const auto wanted = static_cast<std::uintmax_t>(kFrames) * 2 * 2 * sizeof(float) * 3 / 2 + 64 * 1024;
        const auto written = [&] { return fs::exists(output) ? fs::file_size(output) : 0; };
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (written() < wanted && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const std::vector<float> samples = CloseAndReadSound(device, output);
        ASSERT_GE(samples.size() / 2, static_cast<std::size_t>(kFrames) * 3 / 2) << "too little sound came out";
        std::size_t wrong = 0, firstWrong = 0;
        for (std::size_t k = 0; k < static_cast<std::size_t>(kFrames) * 3 / 2; ++k) {
            const auto frame = static_cast<std::uint32_t>(k % kFrames);
            const float expected = sampleOf(pitch > 0 ? frame : kFrames - 1 - frame) / 32768.0f;
            const bool bad = std::abs(samples[2 * k] - expected) > 1e-6f ||
                             std::abs(samples[2 * k + 1] - expected) > 1e-6f;
            if (bad && wrong++ == 0) firstWrong = k;
        }
        EXPECT_EQ(wrong, 0u) << "the first wrong one is output frame " << firstWrong;
        device.engine.reset();
    }
    fs::remove_all(work);
}

}  // namespace
