/*
 * Checks scene loading spread over frames in two ways: through the Boot scene, whose bar shows the
 * progress, and through the operation that LoadAsync returns. The tests step frames and sample the
 * bar or the operation as the load advances. The loaded scene stays in place until the new one is
 * activated, so objects looked up by name tell which of the two is current.
 */
#include "CoreFixture.h"
#include "engine/SceneLoading.h"
#include "engine/ui/Image.h"

// The fixture's SampleScene uses two templates, so its load takes a few frames of work.
class SceneLoaderTest : public CoreTest {};

TEST_F(SceneLoaderTest, TheBarFillsAtMostAtOnePerSecondJumpsToFullAtTheThresholdAndTheSceneIsReplaced) {
    for (float dt : {0.25f, 0.05f, 0.5f}) {
        Start({});
        std::vector<std::string> loaded;
        engine().onSceneLoaded = [&](const std::string& name) { loaded.push_back(name); };
        engine().LoadScene("Boot");
        std::vector<float> fills;
        int frames = 0;
        // The frame limit turns a load that never finishes into a failed assertion instead of an
        // endless loop.
        while (scene().name() == "Boot" && frames < 200) {
            // Sampled before the step, because the step may replace the scene and the bar with it.
            // The last sample is therefore the full bar just before the switch.
            fills.push_back(scene().FindByName("Bar")->FindComponent<engine::Image>()->fillAmount());
            Steps(1, dt);
            ++frames;
        }
        ASSERT_EQ(scene().name(), "SampleScene") << "dt " << dt << " after " << frames << " frames; " << (errors_.empty() ? "" : errors_.front());
        EXPECT_EQ(loaded, (std::vector<std::string>{"Boot", "SampleScene"}));
        EXPECT_NE(scene().FindByName("Ground"), nullptr);
        ASSERT_GE(fills.size(), 2u);
        EXPECT_EQ(fills.front(), 0.0f) << "dt " << dt;
        EXPECT_EQ(fills.back(), 1.0f) << "dt " << dt;
        // Leaves out the first sample and the final jump to 1. The small tolerance absorbs float
        // rounding.
        for (std::size_t i = 1; i + 1 < fills.size(); ++i) {
            EXPECT_LE(fills[i] - fills[i - 1], dt + 1e-6f) << "dt " << dt << " frame " << i;
            EXPECT_LT(fills[i], 0.9f) << "dt " << dt << " frame " << i;
        }
        // With a frame of 0.25, for example, a jump from 0.75 passes since 0.75 + 0.25 reaches
        // 0.9, while a jump from 0.5 would be too early.
        EXPECT_GE(fills[fills.size() - 2] + dt, 0.9f - 1e-6f) << "the jump comes when the bar reaches 0.9";
        EXPECT_TRUE(errors_.empty()) << "dt " << dt;
    }
}

TEST_F(SceneLoaderTest, AHeldLoadStopsAtNinetyPercentAndActivatesOnlyWhenAllowed) {
    engine::SceneObject& old = scene().CreateObject("Old");
    auto operation = engine().System<engine::SceneLoading>().LoadAsync("SampleScene");
    // Set before the first step, so that no frame can activate the scene.
    operation->allowSceneActivation = false;
    float last = 0.0f;
    for (int frame = 0; frame < 10; ++frame) {
        Steps(1);
        EXPECT_GE(operation->progress(), last);
        last = operation->progress();
    }
    EXPECT_EQ(last, 0.9f) << "exactly: the loader compares against it";
    EXPECT_FALSE(operation->isDone());
    EXPECT_EQ(scene().FindByName("Ground"), nullptr) << "nothing of the new scene is built while held";
    EXPECT_EQ(scene().FindByName("Old"), &old);

    operation->allowSceneActivation = true;
    // One frame is enough, since activation is all that was left to do.
    Steps(1);
    EXPECT_TRUE(operation->isDone());
    EXPECT_EQ(operation->progress(), 1.0f);
    EXPECT_EQ(scene().name(), "SampleScene");
    EXPECT_TRUE(operation->error().empty());
}

TEST_F(SceneLoaderTest, ABadSceneEndsTheLoadWithAReportedErrorAndKeepsTheLoadedScene) {
    struct Case {
        const char* overlay;
        const char* scene;
        const char* mention;
    };
    const Case cases[] = {{"", "Nowhere", "no scene of that name in any resource root"},
                          {"BrokenScene", "SampleScene", "NoSuchBehaviour"}};
    for (const Case& c : cases) {
        Start(c.overlay[0] ? std::vector<std::string>{c.overlay} : std::vector<std::string>{});
        std::vector<std::string> where;
        engine().onError = [&](const std::string& w, const std::string&) { where.push_back(w); };
        scene().CreateObject("Old");
        auto operation = engine().System<engine::SceneLoading>().LoadAsync(c.scene);
        // Steps on past the failure, so that a load reporting its error again in each frame would
        // show up as more than one entry below.
        Steps(6);
        EXPECT_TRUE(operation->isDone()) << c.scene;
        EXPECT_NE(operation->error().find(c.mention), std::string::npos) << operation->error();
        EXPECT_EQ(where, std::vector<std::string>{"scene loading"});
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_EQ(errors_[0], operation->error());
        EXPECT_NE(scene().FindByName("Old"), nullptr);
    }
}
