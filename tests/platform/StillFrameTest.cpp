#include <gtest/gtest.h>

#include <filesystem>

#include "ScriptParser.h"
#include "ScriptPlayer.h"
#include "ShippedGameDrawing.h"
#include "TestDirectory.h"
#include "TraceWriter.h"
#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/FontData.h"
#include "engine/render/ModelData.h"
#include "engine/render/RecordingBackend.h"
#include "engine/render/RenderContent.h"
#include "engine/render/SceneRenderer.h"

namespace {

namespace fs = std::filesystem;
constexpr float kFrame = 1.0f / 30.0f;
constexpr glm::ivec2 kScreen{720, 1280};

// The shipped game headless, drawn as the window draws it (only frames that differ from the
// last one drawn), through the recording back end.
class StillFrameTest : public ::testing::Test {
protected:
    StillFrameTest() : engine_(ShippedGameConfig("still-frame")), renderer_(engine_, backend_) {
        engine_.System<engine::Input>().SetScreenSize(kScreen);
        AddBakedContent(renderer_);
        engine_.LoadScene("Boot");
    }

    // Plays `script` up to `seconds` of unscaled time, drawing every frame; returns how many
    // frames were drawn after `from`.
    int PlayUntil(double seconds, double from, ScriptPlayer& player) {
        int drawn = 0;
        while (engine_.time().unscaledTime() + 1e-6 < seconds) {
            player.ApplyDue(engine_.time().unscaledTime());
            engine_.Step(kFrame);
            if (renderer_.DrawIfChanged(kScreen) && engine_.time().unscaledTime() > from) ++drawn;
        }
        return drawn;
    }

    bool DrawsABodyProgram() const {
        for (const engine::DrawBatch& batch : renderer_.lastList().batches)
            if (batch.program >= 0 && batch.pass != engine::DrawPass::Ui) return true;
        return false;
    }

    engine::Engine engine_;
    engine::RecordingBackend backend_;
    engine::SceneRenderer renderer_;
    TraceWriter trace_;
};

// Level 1 paused with its finish line in view, whose light runs across it on the world's
// clock: once the pause panel is up, no frame differs from the last one drawn, so a window
// neither draws nor presents while the game goes on stepping.
TEST_F(StillFrameTest, APausedGameDrawsNothingAfterItsPanelIsUp) {
    ScriptPlayer player(engine_, trace_,
                        ScriptParser::Parse("1.5 press StartButton\n2.0 press PauseButton\n", "pause.txt"));
    PlayUntil(3.0, 3.0, player);
    ASSERT_TRUE(DrawsABodyProgram()) << "the finish line's program is out of view: the test shows nothing";
    const double pausedAt = engine_.time().time();
    EXPECT_EQ(PlayUntil(5.0, 3.0, player), 0);
    EXPECT_EQ(engine_.time().time(), pausedAt) << "the world's clock stands still while paused";
    EXPECT_GE(engine_.time().frameCount(), 140u);
}

// The main menu left alone: behind it the level's stars turn, the boss's gloves bob and the
// finish line's light runs, a few bodies in a small part of the screen. Once the boot is over,
// every frame is drawn in that part alone, over the last frame.
TEST_F(StillFrameTest, TheIdleMenuIsDrawnInTheSmallPartThatMoves) {
    renderer_.SetPartialRedraws(true);
    ScriptPlayer player(engine_, trace_, {});
    PlayUntil(3.0, 3.0, player);
    const int wholeFrames = backend_.frames(), parts = backend_.parts();
    EXPECT_GE(PlayUntil(5.0, 3.0, player), 55) << "the menu stands still: the test shows nothing";
    EXPECT_EQ(backend_.frames(), wholeFrames) << "a whole frame drawn behind the idle menu";
    EXPECT_GE(backend_.parts(), parts + 55);
    EXPECT_LT(backend_.lastPart().area() * 20, kScreen.x * kScreen.y) << "the part is over 5% of the screen";
}

}  // namespace
