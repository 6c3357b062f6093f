#include "TestDirectory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "ScriptParser.h"
#include "ScriptPlayer.h"
#include "TraceWriter.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraNoise.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/SdlAudioBackend.h"
#include "engine/services/Haptics.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "gameplay/CharacterScript.h"

namespace {

namespace fs = std::filesystem;
constexpr float kFrame = 1.0f / 30.0f;

// The loudest sample of the device's output (stereo floats) from byte `from` on.
float Peak(const fs::path& file, std::uintmax_t from) {
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from));
    std::vector<float> samples(4096);
    float peak = 0.0f;
    while (in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 4)) ||
           in.gcount() > 0) {
        const auto count = static_cast<std::size_t>(in.gcount()) / 4;
        for (std::size_t i = 0; i < count; ++i) peak = std::max(peak, std::abs(samples[i]));
    }
    return peak;
}

// The shipped game wins level 1 by the playthrough script, headless, with SDL's disk driver as
// its sound device: what the player would hear lands in a file.
class GameFeedbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        work_ = TestDirectory("platform-game-feedback");
        fs::create_directories(work_);
        output_ = work_ / "out.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
        engine::EngineConfig config;
        config.resourceRoots = {DR_ASSETS_DIR};
        config.homeDirectory = work_ / "home";
        config.echoLog = false;
        engine_ = std::make_unique<engine::Engine>(config);
        std::string reason;
        auto backend = engine::platform::SdlAudioBackend::Open(*engine_, reason);
        if (!backend) GTEST_SKIP() << "no disk sound device: " << reason;
        engine_->System<engine::AudioSystem>().SetBackend(std::move(backend));
        engine_->LoadScene("Boot");
    }
    void TearDown() override {
        engine_.reset();  // closes the device, so the file is complete
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        fs::remove_all(work_);
    }
    // Steps frames about as fast as the device plays until it has written `seconds` more of
    // its output. The wait is for bytes in the file, not for wall time: on a loaded machine the
    // device's thread may run late, and what it mixed is what the checks read.
    void PlayUntilTheDeviceWrites(double seconds) {
        constexpr double kBytesPerSecond = 48000.0 * 2 * sizeof(float);  // the stereo floats the backend asks for
        const std::uintmax_t target = Written() + static_cast<std::uintmax_t>(seconds * kBytesPerSecond);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (Written() < target) {
            ASSERT_LT(std::chrono::steady_clock::now(), giveUp)
                << "the disk sound device wrote " << Written() << " of " << target << " bytes in 60 s";
            engine_->Step(kFrame);
            std::this_thread::sleep_for(std::chrono::duration<double>(kFrame));
        }
    }
    bool Playing(const std::string& sound) {
        engine::SceneObject* holder = engine_->scene().FindByPath("SoundBrain/" + sound);
        auto* source = holder ? holder->FindComponent<engine::AudioSource>() : nullptr;
        return source && source->isPlaying();
    }
    // Plays a playthrough script until `done` holds after a frame (or 40 s pass).
    template <class Done>
    void PlayScript(const std::string& name, Done&& done) {
        TraceWriter trace;
        ScriptPlayer script(*engine_, trace, ScriptParser::ParseFile(fs::path(DR_TEST_DATA_DIR) / "app/playthrough" / name));
        while (engine_->time().unscaledTime() < 40.0) {
            script.ApplyDue(engine_->time().unscaledTime());
            engine_->Step(kFrame);
            if (done()) return;
        }
    }
    // Plays the playthrough script that wins level 1 until the win jingle starts.
    void WinLevelOne() {
        PlayScript("win_level1.txt", [this] { return Playing("Win"); });
    }
    engine::SceneObject& Find(const std::string& path) {
        engine::SceneObject* object = engine_->scene().FindByPath(path);
        if (!object) throw std::runtime_error("no object at " + path);
        return *object;
    }
    std::string TextAt(const std::string& path) {
        engine::SceneObject* object = engine_->scene().FindByPath(path);
        return object ? object->FindComponent<engine::Text>()->text : "(none)";
    }
    std::uintmax_t Written() const { return fs::exists(output_) ? fs::file_size(output_) : 0; }

    fs::path work_;
    fs::path output_;
    std::unique_ptr<engine::Engine> engine_;
};

TEST_F(GameFeedbackTest, ALevelOneWinIsHeardAndTheSoundSwitchSilencesIt) {
    WinLevelOne();
    ASSERT_TRUE(Playing("Win")) << "no win jingle by " << engine_->time().unscaledTime() << " s";
    EXPECT_GE(engine_->Service<engine::Haptics>().requests(), 2);  // the kick and the win at least

    const std::uintmax_t beforeWin = Written();
    ASSERT_NO_FATAL_FAILURE(PlayUntilTheDeviceWrites(0.5));
    EXPECT_GT(Peak(output_, beforeWin), 0.05f) << "the win is silent";

    engine::SceneObject* toggleObject = engine_->scene().FindByPath("UI/Pause/Card/AudioToggle");
    ASSERT_NE(toggleObject, nullptr);
    toggleObject->FindComponent<engine::Toggle>()->SetOn(false);
    EXPECT_TRUE(engine_->System<engine::AudioSystem>().muted());
    // What the device had mixed before the switch drains: one buffer of 1024 frames at most.
    ASSERT_NO_FATAL_FAILURE(PlayUntilTheDeviceWrites(0.15));
    const std::uintmax_t afterSwitch = Written();
    ASSERT_NO_FATAL_FAILURE(PlayUntilTheDeviceWrites(0.3));
    EXPECT_EQ(Peak(output_, afterSwitch), 0.0f) << "sound goes on after the switch";
    EXPECT_TRUE(Playing("Music"));  // unheard, not stopped
    EXPECT_EQ(engine_->preferences().GetInt("audioOn", 1), 0);
}

// The success panel counts the reward up from +0 to what the win paid (3.2 x 30 = 96) while
// the balance shows the new total, as the economy writes it.
TEST_F(GameFeedbackTest, TheSuccessPanelCountsTheRewardUp) {
    WinLevelOne();
    for (int i = 0; i < 18; ++i) engine_->Step(kFrame);
    const int halfway = std::stoi(TextAt("UI/Success/Card/WinPanelReward").substr(1));
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 96);
    for (int i = 0; i < 30; ++i) engine_->Step(kFrame);
    EXPECT_EQ(TextAt("UI/Success/Card/WinPanelReward"), "+96");
    EXPECT_EQ(TextAt("UI/Success/Card/WinPanelCoinText"), "146");
}

// Gates squash the number, an obstacle jolts the run camera, the kick sends the boss off with
// a camera that follows it.
TEST_F(GameFeedbackTest, TheNumberBouncesTheCameraShakesAndFollowsTheKnockOut) {
    float squash = 0.0f;
    PlayScript("win_level1.txt", [&] {
        if (engine::SceneObject* bounce = engine_->scene().FindByPath("Level_1/Player/Body/Bounce"))
            squash = std::max(squash, std::abs(bounce->localScale().y - 1.0f));
        const engine::SceneObject* camera = engine_->scene().FindByPath("Level_1/Boss/KnockOutCamera");
        return camera && camera->activeSelf();
    });
    EXPECT_GT(squash, 0.1f);
    EXPECT_TRUE(Find("Level_1/Boss/KnockOutCamera").activeSelf()) << "no knock-out by " << engine_->time().unscaledTime();

    // Without steering the player runs into the block in the middle at z 10.
    TearDown();
    SetUp();
    float shake = 0.0f;
    PlayScript("idle_level1.txt", [&] {
        const engine::SceneObject* camera = engine_->scene().FindByPath("Level_1/Player/RunCamera");
        shake = camera ? camera->FindComponent<engine::CameraNoise>()->amplitudeGain : 0.0f;
        return shake > 0.0f;
    });
    EXPECT_GT(shake, 0.5f);
    for (int i = 0; i < 30; ++i) engine_->Step(kFrame);
    EXPECT_EQ(Find("Level_1/Player/RunCamera").FindComponent<engine::CameraNoise>()->amplitudeGain, 0.0f);
}

// The next level opens on its own view: the camera does not swoop to it from where the last
// level's knock-out camera stood, over a field that had gone with that level.
TEST_F(GameFeedbackTest, TheNextLevelOpensOnItsOwnView) {
    PlayScript("win_level1.txt", [this] { return engine_->scene().FindByPath("Level_Bonus/Player") != nullptr; });
    ASSERT_NE(engine_->scene().FindByPath("Level_Bonus/Player"), nullptr) << "no next level";
    const auto& cameras = engine_->System<engine::CameraSystem>();
    ASSERT_NE(cameras.liveCamera(), nullptr);
    EXPECT_FALSE(cameras.blending());
    const glm::vec3 shown = cameras.mainCamera()->object().position();
    const glm::vec3 live = cameras.liveCamera()->ComputePose().position;
    EXPECT_LT(glm::distance(shown, live), 1e-3f) << "the view stands " << glm::distance(shown, live) << " from the level's";
}

// A wall of the squeeze (level 1's, at x 2.8 from z 68 to 72) shoves a player that rides the
// lane's edge back towards the middle with a knock and a squash of its number; the shove was
// silent, as though the game had taken the steering away.
TEST_F(GameFeedbackTest, TheSqueezesWallShovesThePlayerWithAKnock) {
    PlayScript("win_level1.txt", [this] { return engine_->time().unscaledTime() > 1.6; });  // the run has begun
    CharacterScript& player = CharacterScript::Require();
    player.object().SetPosition({2.4f, 0.0f, 60.0f});
    engine::SceneObject& bounce = Find("Level_1/Player/Body/Bounce");
    bool knocked = false;
    float squash = 0.0f;
    while (player.object().position().z < 74.0f && !knocked) {
        engine_->Step(kFrame);
        knocked = Playing("Bump");
    }
    ASSERT_TRUE(knocked) << "no knock by z " << player.object().position().z;
    EXPECT_FALSE(Playing("Hit")) << "a shove is not a hit";
    for (int i = 0; i < 6; ++i) {
        engine_->Step(kFrame);
        squash = std::max(squash, std::abs(bounce.localScale().y - 1.0f));
    }
    EXPECT_GT(squash, 0.1f);
    EXPECT_LT(player.object().position().x, 1.0f) << "not shoved towards the middle";
}

// Every punch throws sparks off the boss and the kick a larger burst; neither before the fight.
TEST_F(GameFeedbackTest, PunchesAndTheKickThrowSparksOffTheBoss) {
    auto sparks = [this](const char* effect) {
        const engine::SceneObject* burst = engine_->scene().FindByPath(std::string("Level_1/Boss/") + effect);
        return burst ? burst->FindComponent<engine::ParticleEmitter>()->particleCount() : std::size_t{0};
    };
    std::size_t punchSparks = 0;
    std::size_t kickSparksBeforeKnockOut = 0;
    PlayScript("win_level1.txt", [&] {
        const engine::SceneObject* camera = engine_->scene().FindByPath("Level_1/Boss/KnockOutCamera");
        if (camera && camera->activeSelf()) return true;
        punchSparks = std::max(punchSparks, sparks("PunchBurst"));
        kickSparksBeforeKnockOut = std::max(kickSparksBeforeKnockOut, sparks("KickBurst"));
        return false;
    });
    ASSERT_TRUE(Find("Level_1/Boss/KnockOutCamera").activeSelf())
        << "no knock-out by " << engine_->time().unscaledTime();
    EXPECT_GT(punchSparks, 0u);
    EXPECT_EQ(kickSparksBeforeKnockOut, 0u);
    engine_->Step(kFrame);  // the burst leaves in the particle step after the blow
    EXPECT_GT(sparks("KickBurst"), 0u);
}

}  // namespace

namespace {

// Whatever hits the player throws sparks off it: the block in the middle of level 1 on the
// idle route, the boss's blows in the fight the weak route loses.
TEST_F(GameFeedbackTest, ObstaclesAndTheBosssBlowsThrowSparksOffThePlayer) {
    const auto sparks = [this] {
        const engine::SceneObject* burst = engine_->scene().FindByPath("Level_1/Player/HitBurst");
        return burst ? burst->FindComponent<engine::ParticleEmitter>()->particleCount() : std::size_t{0};
    };
    const struct {
        const char* route;
        bool inTheFight;
    } cases[] = {{"idle_level1.txt", false}, {"weak_level1.txt", true}};
    for (const auto& c : cases) {
        if (&c != cases) {  // a fresh game for each route
            TearDown();
            SetUp();
        }
        std::size_t most = 0;
        PlayScript(c.route, [&] {
            const CharacterScript* player = CharacterScript::Instance();
            if (player && player->_isFinish == c.inTheFight) most = std::max(most, sparks());
            return Playing("Lose");
        });
        EXPECT_TRUE(Playing("Lose")) << c.route;
        EXPECT_GT(most, 0u) << c.route;
    }
}

// The menu has a loop of its own; the start of a run cross-fades to the run's, which the fight
// shares, at the volume of its sound description.
TEST_F(GameFeedbackTest, TheMenuAndTheRunPlayTheirOwnLoopsCrossFadedAtTheStart) {
    const auto volume = [this](const char* sound) {
        return Find(std::string("SoundBrain/") + sound).FindComponent<engine::AudioSource>()->volume;
    };
    bool menuAlone = false, both = false, runInTheFight = false;
    PlayScript("win_level1.txt", [&] {
        const double now = engine_->time().unscaledTime();
        if (now < 1.5) menuAlone = Playing("MenuMusic") && !Playing("Music");  // the last menu frame counts
        both = both || (Playing("MenuMusic") && Playing("Music"));
        const CharacterScript* player = CharacterScript::Instance();
        if (player && player->_isFinish) runInTheFight = Playing("Music") && !Playing("MenuMusic");
        return Playing("Win");
    });
    EXPECT_TRUE(menuAlone);
    EXPECT_TRUE(both) << "no cross-fade";
    EXPECT_TRUE(runInTheFight);
    EXPECT_FLOAT_EQ(volume("Music"), 0.45f);
}

}  // namespace
