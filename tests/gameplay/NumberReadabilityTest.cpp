#include "TestDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "core/GlobalSettingsHolder.h"
#include "core/level/LevelBrain.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/input/Input.h"
#include "engine/render/MeshDrawer.h"
#include "fight/EnemiesScript.h"
#include "gameplay/CharacterScript.h"
#include "gameplay/NumberScript.h"

namespace {

constexpr float kFrame = 1.0f / 30.0f;

struct ShownDigit {
    char digit;
    glm::vec3 position;
    float bottom;         // lowest point of the glyph, which is one unit tall about its centre
    glm::vec3 readingFace;  // where the glyph's front faces
    glm::vec3 scale;
};

// Every digit model drawn under `root`, wherever the display code keeps it.
void CollectDigits(const engine::SceneObject& object, std::vector<ShownDigit>& out) {
    if (!object.activeInHierarchy()) return;
    if (const auto* drawer = object.FindComponent<engine::MeshDrawer>();
        drawer && drawer->mesh.size() == 7 && drawer->mesh.starts_with("digit_")) {
        const float height = object.lossyScale().y;
        out.push_back({drawer->mesh[6], object.position(), object.position().y - 0.5f * height,
                       object.rotation() * glm::vec3(0.0f, 0.0f, -1.0f), object.lossyScale()});
    }
    for (const engine::SceneObject* child : object.children()) CollectDigits(*child, out);
}

// The shipped game, headless: the numbers must stand on the ground, face the camera that runs
// behind the player (towards -z) and read left to right (+x is the screen's right).
class NumberReadabilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::EngineConfig config;
        config.resourceRoots = {DR_ASSETS_DIR};
        config.homeDirectory = TestDirectory("number-readability");
        std::filesystem::remove_all(config.homeDirectory);
        config.echoLog = false;
        engine_ = std::make_unique<engine::Engine>(config);
        engine_->LoadScene("SampleScene");
        Frames(10);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine_->Step(kFrame);
    }
    void ExpectReadable(const engine::SceneObject& carrier, int number) {
        std::vector<ShownDigit> digits;
        CollectDigits(carrier, digits);
        std::sort(digits.begin(), digits.end(),
                  [](const ShownDigit& a, const ShownDigit& b) { return a.position.x < b.position.x; });
        std::string read;
        for (const ShownDigit& d : digits) {
            read += d.digit;
            EXPECT_GE(d.bottom, -0.02f) << carrier.name() << " digit " << d.digit << " sinks into the ground";
            EXPECT_GT(glm::dot(d.readingFace, glm::vec3(0.0f, 0.0f, -1.0f)), 0.9f)
                << carrier.name() << " digit " << d.digit << " is seen from behind (mirrored)";
        }
        EXPECT_EQ(read, std::to_string(number)) << carrier.name();
    }
    std::unique_ptr<engine::Engine> engine_;
};

TEST_F(NumberReadabilityTest, EveryShippedBossAndThePlayerReadRightWayRoundAboveTheGround) {
    auto& levels = Ostrale::Core::Level::LevelBrain::Require();
    const std::size_t count = GlobalSettingsHolder::LevelSettings()->Levels.size();
    ASSERT_GT(count, 0u);
    for (std::size_t level = 0; level < count; ++level) {
        SCOPED_TRACE("level index " + std::to_string(level));
        auto* boss = engine_->scene().FindFirst<EnemiesScript>();
        ASSERT_NE(boss, nullptr);
        ExpectReadable(boss->object(), boss->object().FindComponent<NumberScript>()->myNumber);
        ExpectReadable(CharacterScript::Require().object(), 1);
        levels.LoadNextLevel();
        Frames(30);  // the new player's first display turn is over
    }
}

TEST_F(NumberReadabilityTest, LongNumbersOfThePlayerStayInOrderAndAboveTheGround) {
    CharacterScript& player = CharacterScript::Require();
    for (int number : {12, 305, 4096}) {
        SCOPED_TRACE(number);
        player.SetNumber(number);
        player.CheckMyNumber();
        Frames(10);
        ExpectReadable(player.object(), number);
    }
}

// Where a point lands on a 720x1280 screen seen through `camera`, in -1..1 both ways when it
// is on the screen; the same view and projection the draw list makes.
glm::vec2 OnScreen(const engine::VirtualCamera& camera, float fieldOfView, const glm::vec3& point) {
    const engine::VirtualCamera::Pose eye = camera.ComputePose();
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), eye.position) * glm::mat4_cast(eye.rotation);
    const glm::mat4 view = glm::scale(glm::mat4(1.0f), {1.0f, 1.0f, -1.0f}) * glm::inverse(pose);
    const glm::vec4 clip = glm::perspective(glm::radians(fieldOfView), 720.0f / 1280.0f, 0.3f, 1000.0f) * view *
                           glm::vec4(point, 1.0f);
    return glm::vec2(clip) / clip.w;
}

// In the fight both numbers stand whole on the screen, however long the player's has grown:
// every glyph's corners (a glyph is one unit tall and narrower than that) project inside it.
TEST_F(NumberReadabilityTest, TheFightCameraShowsBothWholeNumbers) {
    auto& levels = Ostrale::Core::Level::LevelBrain::Require();
    const std::size_t count = GlobalSettingsHolder::LevelSettings()->Levels.size();
    const float fieldOfView = engine_->System<engine::CameraSystem>().mainCamera()->fieldOfView;
    for (std::size_t level = 0; level < count; ++level) {
        CharacterScript& player = CharacterScript::Require();
        const auto* fight = player.camera2 ? player.camera2->FindComponent<engine::VirtualCamera>() : nullptr;
        ASSERT_NE(fight, nullptr);
        auto* boss = engine_->scene().FindFirst<EnemiesScript>();
        ASSERT_NE(boss, nullptr);
        for (int number : {12, 305, 4096}) {
            SCOPED_TRACE("level index " + std::to_string(level) + ", player number " + std::to_string(number));
            player.SetNumber(number);
            player.CheckMyNumber();
            Frames(10);
            player.object().SetPosition(player.finishPoint->position());
            for (const engine::SceneObject* carrier : {&player.object(), &boss->object()}) {
                std::vector<ShownDigit> digits;
                CollectDigits(*carrier, digits);
                ASSERT_FALSE(digits.empty());
                for (const ShownDigit& d : digits) {
                    const glm::vec3 half = 0.5f * glm::vec3(0.8f, 1.0f, 0.0f) * glm::abs(d.scale);
                    for (const glm::vec2 corner : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(-1, 1), glm::vec2(1, 1)}) {
                        const glm::vec3 point = d.position + glm::vec3(corner * glm::vec2(half), 0.0f);
                        const glm::vec2 at = OnScreen(*fight, fieldOfView, point);
                        EXPECT_TRUE(std::abs(at.x) <= 1.0f && std::abs(at.y) <= 1.0f)
                            << carrier->name() << " digit " << d.digit << " corner at (" << at.x << ", " << at.y << ")";
                    }
                }
            }
        }
        levels.LoadNextLevel();
        Frames(30);
    }
}

TEST_F(NumberReadabilityTest, NothingOfThePlayerIsDrawnButItsDigitsAndGloves) {
    std::vector<const engine::SceneObject*> stack{&CharacterScript::Require().object()};
    while (!stack.empty()) {
        const engine::SceneObject* object = stack.back();
        stack.pop_back();
        if (const auto* drawer = object->FindComponent<engine::MeshDrawer>(); drawer && drawer->enabled()) {
            const bool digit = drawer->mesh.starts_with("digit_");
            const bool glove = object->parent() && object->parent()->FindComponent<engine::MeshDrawer>() &&
                               object->parent()->FindComponent<engine::MeshDrawer>()->mesh.starts_with("digit_");
            EXPECT_TRUE(digit || glove || object->name() == "ObstacleText") << object->Path() << " draws " << drawer->mesh;
        }
        for (const engine::SceneObject* child : object->children()) stack.push_back(child);
    }
}

// The player's body is not drawn, but its box still gives the player its width: dragged hard
// to the side, its centre stops half a unit inside the track's clamp, as it always has.
TEST_F(NumberReadabilityTest, ThePlayerKeepsItsWidthAtTheTrackEdge) {
    Ostrale::Core::Level::LevelBrain::Require().StartLevel();
    Frames(2);
    auto& input = engine_->System<engine::Input>();
    input.QueueEvent(engine::PointerPhase::Down, {360.0f, 300.0f});
    Frames(1);
    for (int i = 1; i <= 20; ++i) {
        input.QueueEvent(engine::PointerPhase::Move, {360.0f + 60.0f * static_cast<float>(i), 300.0f});
        Frames(1);
    }
    Frames(10);
    EXPECT_NEAR(CharacterScript::Require().object().position().x, 2.5f, 1e-4f);
}

}  // namespace
