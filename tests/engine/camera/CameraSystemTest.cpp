/*
 * Checks which virtual camera is live and how the main camera's view follows it. The fixture makes
 * one main camera object, and the tests add virtual cameras beside it, run frames with Steps and
 * read the result from the main object's position and rotation. The cases cover the choice by
 * priority and activation, blends and cuts between cameras, following and looking at a target, and
 * noise.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineFixture.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraNoise.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/VirtualCamera.h"

namespace {

using engine::SceneObject;
using engine::VirtualCamera;

class CameraSystemTest : public EngineTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, since the lines below already use the scene.
        EngineTest::SetUp();
        main_ = &scene().CreateObject("Main");
        main_->CreateComponent<engine::Camera>();
    }
    // Cameras made without a priority tie at 10, so among them the one activated last is live; the
    // blend and cut tests depend on this.
    VirtualCamera& Virtual(const std::string& name, glm::vec3 position, int priority = 10) {
        SceneObject& object = scene().CreateObject(name);
        object.SetPosition(position);
        auto& camera = object.CreateComponent<VirtualCamera>();
        camera.priority = priority;
        return camera;
    }
    engine::CameraSystem& cameras() { return engine().System<engine::CameraSystem>(); }
    glm::vec3 shown() const { return main_->position(); }

    // The scene owns this object; the pointer is set anew for each test and serves to read what
    // the view shows.
    SceneObject* main_ = nullptr;
};

TEST_F(CameraSystemTest, LiveCameraIsTheHighestPriorityThenTheLatestActivated) {
    struct Cam {
        const char* name;
        int priority;
        bool enabled;
    };
    struct Case {
        std::vector<Cam> cams;
        std::vector<const char*> activations;  // in this order; a name again re-activates it
        const char* live;
    };
    // Read as cameras, activations, expected live camera. In the second row A is activated again
    // after B and so wins the tie; in the fourth, B's priority of 30 counts for nothing because
    // the component is disabled; in the last, no camera is left and the name is empty.
    const Case cases[] = {
        {{{"A", 10, true}, {"B", 10, true}}, {"A", "B"}, "B"},
        {{{"A", 10, true}, {"B", 10, true}}, {"A", "B", "A"}, "A"},
        {{{"A", 20, true}, {"B", 10, true}}, {"A", "B"}, "A"},
        {{{"A", 10, true}, {"B", 30, false}}, {"A", "B"}, "A"},
        {{{"A", 10, false}}, {"A"}, ""},
    };
    for (const Case& c : cases) {
        std::vector<engine::ObjectHandle> made;
        for (const Cam& cam : c.cams) {
            VirtualCamera& camera = Virtual(cam.name, {0, 0, 0}, cam.priority);
            camera.SetEnabled(cam.enabled);
            // Creating the objects activates them, so they are switched off again to let the
            // activations list alone set the order.
            camera.object().SetActive(false);
            made.emplace_back(&camera.object());
        }
        for (const char* name : c.activations) {
            SceneObject& object = *scene().FindByName(name);
            // Switching off first makes a repeated name a real activation; setting an active
            // object active would change nothing.
            object.SetActive(false);
            object.SetActive(true);
        }
        Steps(1);
        VirtualCamera* live = cameras().liveCamera();
        EXPECT_EQ(live ? live->object().name() : "", c.live) << c.activations.size() << " " << c.cams.size();
        // The next case uses the same names, and FindByName must not meet the old objects.
        for (auto& handle : made) scene().Destroy(*handle);
    }
}

TEST_F(CameraSystemTest, FirstLiveCameraCutsAndALaterSwitchBlends) {
    Virtual("Run", {0, 0, 0});
    VirtualCamera& fight = Virtual("Fight", {10, 0, 0});
    // Switched off before the first frame, so Run is live at first although Fight was made later.
    fight.object().SetActive(false);
    Steps(1, 0.25f);
    EXPECT_EQ(shown(), glm::vec3(0, 0, 0));

    fight.object().SetActive(true);
    Steps(1, 0.25f);  // half of the 0.5 s blend; eased in and out, so half the way
    EXPECT_TRUE(cameras().blending());
    EXPECT_NEAR(shown().x, 5.0f, 1e-4f);
    Steps(1, 0.25f);
    EXPECT_FALSE(cameras().blending());
    EXPECT_NEAR(shown().x, 10.0f, 1e-4f);

    // With no live camera left the view stays where it was.
    fight.object().SetActive(false);
    // Run goes off as well, otherwise the view would blend back to it at x = 0.
    scene().FindByName("Run")->SetActive(false);
    Steps(2);
    EXPECT_NEAR(shown().x, 10.0f, 1e-4f);
}

// A cut takes the camera that is live at the next frame's end at once, whether it has just
// become live or a blend to it is under way.
TEST_F(CameraSystemTest, ACutTakesTheLiveCameraAtOnceAndEndsABlend) {
    VirtualCamera& run = Virtual("Run", {0, 0, 0});
    VirtualCamera& fight = Virtual("Fight", {10, 0, 0});
    fight.object().SetActive(false);
    Steps(1, 0.25f);

    fight.object().SetActive(true);
    cameras().Cut();
    Steps(1, 0.25f);
    EXPECT_FALSE(cameras().blending());
    EXPECT_NEAR(shown().x, 10.0f, 1e-4f);

    fight.object().SetActive(false);
    // Run is live again, and 0.1 s into a 0.5 s blend the view is still on its way, so the next
    // Cut meets a blend in progress.
    Steps(1, 0.1f);
    EXPECT_TRUE(cameras().blending()) << "a cut is for one frame only";
    cameras().Cut();
    Steps(1, 0.1f);
    EXPECT_FALSE(cameras().blending());
    EXPECT_NEAR(shown().x, run.object().position().x, 1e-4f);
}

TEST_F(CameraSystemTest, FollowsAndLooksAtItsTargetsWithOffsets) {
    SceneObject& player = scene().CreateObject("Player");
    VirtualCamera& run = Virtual("Run", {0, 0, 0});
    run.follow = &player;
    run.followOffset = {0, 3, -6};
    run.lookAt = &player;
    run.lookAtOffset = {0, 1, 0};
    player.SetPosition({2, 0, 10});
    Steps(1);
    // The player at (2, 0, 10) plus the follow offset (0, 3, -6) gives (2, 3, 4). The point looked
    // at is (2, 1, 10), and from the camera that lies in the direction (0, -2, 6).
    EXPECT_EQ(shown(), glm::vec3(2, 3, 4));
    const glm::vec3 expected = glm::normalize(glm::vec3(0, -2, 6));
    const glm::vec3 forward = main_->forward();
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(forward[i], expected[i], 1e-4f);
}

TEST_F(CameraSystemTest, NoiseShakesUntilItsFrequencyGainIsZero) {
    VirtualCamera& fight = Virtual("Fight", {0, 2, 0});
    auto& noise = fight.object().CreateComponent<engine::CameraNoise>();
    noise.amplitudeGain = 2.0f;
    Steps(1);
    const glm::vec3 first = shown();
    Steps(1);
    EXPECT_NE(shown(), first);

    // Stops the shake from moving on while the amplitude is still 2, so the offset of that moment
    // stays in place.
    noise.frequencyGain = 0.0f;
    Steps(1);
    const glm::vec3 held = shown();
    const glm::quat heldTurn = main_->rotation();
    Steps(5);
    EXPECT_EQ(shown(), held);
    EXPECT_EQ(main_->rotation(), heldTurn);
    EXPECT_NE(held, glm::vec3(0, 2, 0)) << "frozen where the shake was, not taken away";

    // With no amplitude the offset itself vanishes, and the view returns exactly to the virtual
    // camera's own position.
    noise.amplitudeGain = 0.0f;
    Steps(1);
    EXPECT_EQ(shown(), glm::vec3(0, 2, 0));
}

}  // namespace
