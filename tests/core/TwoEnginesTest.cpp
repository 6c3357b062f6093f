#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "TestDirectory.h"
#include "core/GameBrain.h"
#include "core/GlobalSettingsHolder.h"
#include "core/level/LevelBrain.h"
#include "core/states/GamePlayState.h"
#include "core/states/MainMenuState.h"
#include "engine/Engine.h"
#include "engine/render/ShaderLibrary.h"
#include "gameplay/CharacterScript.h"

namespace {

using Ostrale::Core::GameBrain;
using Ostrale::Core::Level::LevelBrain;
using Ostrale::Core::States::GamePlayState;
using Ostrale::Core::States::MainMenuState;

std::unique_ptr<engine::Engine> ShippedGame(const std::filesystem::path& home) {
    std::filesystem::create_directories(home);
    engine::EngineConfig config;
    config.resourceRoots = {DR_ASSETS_DIR};
    config.homeDirectory = home;
    config.echoLog = false;
    auto engine = std::make_unique<engine::Engine>(config);
    engine->LoadScene("SampleScene");
    return engine;
}

// What one engine's game looks like from inside it, read with that engine current.
struct Look {
    const void* gameBrain;
    const void* currentState;
    const void* gamePlayState;
    const void* globalSettings;
    glm::vec3 player;
};

Look LookAt(engine::Engine& engine) {
    engine::Engine::Scope scope(engine);
    GameBrain& brain = GameBrain::Require();
    EXPECT_EQ(&brain.object().scene(), &engine.scene()) << "the service found belongs to this engine";
    return {&brain, brain.stateBrain().currentState(), GamePlayState::Instance(),
            GlobalSettingsHolder::GlobalSettings().get(), CharacterScript::Require().object().position()};
}

void StartLevel(engine::Engine& engine) {
    engine::Engine::Scope scope(engine);
    LevelBrain::Require().StartLevel();
}

}  // namespace

// Two games in one process, stepped in turn: each finds its own services, states and settings,
// and one that runs its level ends exactly where it ends when it runs alone.
TEST(TwoEnginesTest, RunSideBySideWithoutTouchingEachOther) {
    const auto root = TestDirectory("two-engines");
    std::filesystem::remove_all(root);
    constexpr float kFrame = 1.0f / 60.0f;
    constexpr int kFrames = 90;

    auto alone = ShippedGame(root / "alone");
    alone->Step(kFrame);
    StartLevel(*alone);
    for (int i = 0; i < kFrames; ++i) alone->Step(kFrame);
    const glm::vec3 aloneEnd = LookAt(*alone).player;
    alone.reset();

    auto runner = ShippedGame(root / "runner");
    auto idler = ShippedGame(root / "idler");
    runner->Step(kFrame);
    idler->Step(kFrame);
    const glm::vec3 idlerStart = LookAt(*idler).player;
    StartLevel(*runner);
    for (int i = 0; i < kFrames; ++i) {
        runner->Step(kFrame);
        idler->Step(kFrame);
    }

    const Look ran = LookAt(*runner);
    const Look idled = LookAt(*idler);
    EXPECT_NE(ran.gameBrain, idled.gameBrain);
    EXPECT_NE(ran.gamePlayState, idled.gamePlayState);
    EXPECT_NE(ran.globalSettings, idled.globalSettings);
    EXPECT_EQ(ran.currentState, ran.gamePlayState);
    EXPECT_NE(idled.currentState, idled.gamePlayState) << "the idle game is still in its menu";
    EXPECT_NE(ran.player, idled.player) << "the runner moved on";
    EXPECT_EQ(ran.player, aloneEnd);
    EXPECT_EQ(idled.player, idlerStart);

    // Ending one leaves the other whole.
    runner.reset();
    const Look after = LookAt(*idler);
    EXPECT_EQ(after.gameBrain, idled.gameBrain);
    EXPECT_EQ(after.currentState, idled.currentState);
    idler.reset();
    std::filesystem::remove_all(root);
}

// Each engine has its shaders of its own: the game's programs are made anew for each, and a
// shader one of them adds is not the other's.
TEST(TwoEnginesTest, EachHasItsOwnShaders) {
    engine::EngineConfig config;
    config.echoLog = false;
    config.homeDirectory = TestDirectory("two-engines-shaders");
    engine::Engine first(config), second(config);
    auto& a = first.System<engine::ShaderLibrary>();
    auto& b = second.System<engine::ShaderLibrary>();
    ASSERT_NE(&a, &b);
    ASSERT_NE(a.Find("Shader Graphs/Bar"), nullptr);
    EXPECT_NE(a.Find("Shader Graphs/Bar"), b.Find("Shader Graphs/Bar"));
    a.Add(engine::Shader("Only/First", engine::ShaderRole::Body, {}));
    EXPECT_NE(a.Find("Only/First"), nullptr);
    EXPECT_EQ(b.Find("Only/First"), nullptr);
}
