/*
 * Checks how the SDL sound backend starts, restarts and stops voices, and what it logs when a clip
 * cannot be loaded. The tests never step the engine: they call the backend directly with a source
 * made by Source, then look at its voice count and at the warnings a log sink has gathered.
 */
#include "TestDirectory.h"
#include "engine/platform/SdlAudioBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"

namespace {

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

}  // namespace
