#include "TestDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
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
#include "engine/particles/ParticleEmitter.h"
#include "engine/render/FontData.h"
#include "engine/render/Material.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/ModelData.h"
#include "engine/render/ModelDrawer.h"
#include "engine/render/WorldText.h"
#include "fight/EnemiesScript.h"
#include "gameplay/CharacterScript.h"
#include "gameplay/GameFeedback.h"
#include "gameplay/GateLabel.h"
#include "gameplay/NumberScript.h"
#include "engine/physics/BoxCollider.h"
#include "gameplay/SwerveMovement.h"

namespace {

constexpr float kFrame = 1.0f / 30.0f;

struct ShownDigit {
    char digit;
    glm::vec3 position;
    float bottom;         // lowest point of the glyph, which is one unit tall about its centre
    glm::vec3 readingFace;  // where the glyph's front faces
    glm::vec3 scale;
    glm::quat rotation;  // the glyph's block turns with it
};

// Every digit model drawn under `root`, wherever the display code keeps it.
void CollectDigits(const engine::SceneObject& object, std::vector<ShownDigit>& out) {
    if (!object.activeInHierarchy()) return;
    if (const auto* drawer = object.FindComponent<engine::MeshDrawer>();
        drawer && drawer->mesh.size() == 7 && drawer->mesh.starts_with("digit_")) {
        const float height = object.lossyScale().y;
        out.push_back({drawer->mesh[6], object.position(), object.position().y - 0.5f * height,
                       object.rotation() * glm::vec3(0.0f, 0.0f, -1.0f), object.lossyScale(), object.rotation()});
    }
    for (const engine::SceneObject* child : object.children()) CollectDigits(*child, out);
}

// Where a point lands on the screen seen from `eye`, in -1..1 both ways when it is on the
// screen, with its distance along the view; the same view and projection the draw list makes
// (the main camera's, for a phone of the given shape).
struct Eye {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::mat4 projection{1.0f};
};
constexpr float kPhone = 720.0f / 1280.0f;
// The portrait phones from 9:16 to 9:21, width over height.
constexpr float kPhones[] = {720.0f / 1280.0f, 720.0f / 1440.0f, 720.0f / 1560.0f, 720.0f / 1680.0f};
Eye FromCamera(const engine::VirtualCamera& camera, const engine::Camera& lens, float aspect = kPhone) {
    const engine::VirtualCamera::Pose pose = camera.ComputePose();
    return {pose.position, pose.rotation, lens.Projection(aspect)};
}
glm::vec3 OnScreen(const Eye& eye, const glm::vec3& point) {
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), eye.position) * glm::mat4_cast(eye.rotation);
    const glm::mat4 view = glm::scale(glm::mat4(1.0f), {1.0f, 1.0f, -1.0f}) * glm::inverse(pose);
    const glm::vec4 clip = eye.projection * view * glm::vec4(point, 1.0f);
    return {glm::vec2(clip) / clip.w, clip.w};
}

// A glyph's box on the screen: the corners of its block (a glyph is one unit tall, narrower
// than that and 0.3 deep) seen from `eye`. Seen from above, the top of the back
// face shows above the front's.
struct ScreenBox {
    glm::vec2 low{1e9f};
    glm::vec2 high{-1e9f};
    float nearest = 1e9f;  // the distance of its nearest corner along the view
};
ScreenBox GlyphOnScreen(const Eye& eye, const ShownDigit& d) {
    const glm::vec3 half = 0.5f * glm::vec3(0.8f, 1.0f, 0.3f) * glm::abs(d.scale);
    ScreenBox box;
    for (const float x : {-1.0f, 1.0f})
        for (const float y : {-1.0f, 1.0f})
            for (const float z : {-1.0f, 1.0f}) {
                const glm::vec3 at = OnScreen(eye, d.position + d.rotation * (glm::vec3(x, y, z) * half));
                box.low = glm::min(box.low, glm::vec2(at));
                box.high = glm::max(box.high, glm::vec2(at));
                box.nearest = std::min(box.nearest, at.z);
            }
    return box;
}

// The box on the screen of every vertex of `model` drawn at `object`.
ScreenBox ModelOnScreen(const Eye& eye, const engine::ModelData& model, const engine::SceneObject& object) {
    ScreenBox box;
    for (const engine::ModelPart& part : model.parts) {
        const auto mesh = std::find(model.meshNames.begin(), model.meshNames.end(), part.mesh) - model.meshNames.begin();
        const glm::mat4 toWorld = object.LocalToWorld() * part.transform;
        for (const engine::MeshVertex& v : model.meshes[static_cast<std::size_t>(mesh)].vertices) {
            const glm::vec3 at = OnScreen(eye, glm::vec3(toWorld * glm::vec4(v.position, 1.0f)));
            box.low = glm::min(box.low, glm::vec2(at));
            box.high = glm::max(box.high, glm::vec2(at));
            box.nearest = std::min(box.nearest, at.z);
        }
    }
    return box;
}

bool Apart(const ScreenBox& a, const ScreenBox& b) {
    return a.high.x <= b.low.x || b.high.x <= a.low.x || a.high.y <= b.low.y || b.high.y <= a.low.y;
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
    // Something a particle in front of it would hide, by name, and its box on the screen.
    struct Guarded {
        std::string name;
        ScreenBox box;
    };
    int Covering(const Eye& eye, const std::vector<const engine::SceneObject*>& carriers,
                 const std::vector<const engine::ParticleEmitter*>& emitters, int frame,
                 const std::vector<Guarded>& more = {});
    std::unique_ptr<engine::Engine> engine_;
    std::vector<engine::Particle> live_ = std::vector<engine::Particle>(2000);
    int burstFrames_ = 0;
    std::size_t liveCount_ = 0;  // the particles the last Covering copied into live_
    int reported_ = 0;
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

// The relative luminance of a colour as the screen shows it, from 0 (black) to 1 (white).
float Luminance(const glm::vec3& colour) {
    auto linear = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(colour.r) + 0.7152f * linear(colour.g) + 0.0722f * linear(colour.b);
}

float Contrast(const glm::vec3& a, const glm::vec3& b) {
    const float lighter = std::max(Luminance(a), Luminance(b));
    const float darker = std::min(Luminance(a), Luminance(b));
    return (lighter + 0.05f) / (darker + 0.05f);
}

// The player runs its white number through the finish's arch and on to the kick's, over the
// chequered line on the ground: no part of them may be so pale that the digits in front of it
// are lost (posts, banner squares and the line's squares in white were), in every shipped
// level, the line's squares also under the light that runs across them. Three to one is the
// least contrast a shape wants to be seen.
TEST_F(NumberReadabilityTest, TheFinishStandsOutBehindThePlayersDigits) {
    auto& levels = Ostrale::Core::Level::LevelBrain::Require();
    const std::size_t count = GlobalSettingsHolder::LevelSettings()->Levels.size();
    for (std::size_t level = 0; level < count; ++level) {
        CharacterScript& player = CharacterScript::Require();
        std::vector<engine::MeshDrawer*> drawers;
        player.object().FindComponentsInChildren(drawers, true);
        const auto shown = std::find_if(drawers.begin(), drawers.end(),
                                        [](const engine::MeshDrawer* d) { return d->mesh.starts_with("digit_"); });
        ASSERT_NE(shown, drawers.end());
        // A digit with no material is drawn white.
        const glm::vec3 digit = (*shown)->material ? glm::vec3((*shown)->material->GetColor("_Color")) : glm::vec3(1.0f);
        ASSERT_NE(player.finishPoint, nullptr);
        ASSERT_NE(player.finishPoint->parent(), nullptr);
        std::vector<engine::ModelDrawer*> arches;
        player.finishPoint->parent()->FindComponentsInChildren(arches, true);
        ASSERT_FALSE(arches.empty());
        for (const engine::ModelDrawer* arch : arches) {
            const engine::ModelData model =
                engine::ModelData::Load(std::filesystem::path(DR_ASSETS_DIR) / (arch->model + ".gltf"));
            for (const engine::ModelPart& part : model.parts) {
                const glm::vec3 colour = glm::vec3(part.baseColor) * glm::vec3(arch->color);
                EXPECT_GE(Contrast(digit, colour), 3.0f)
                    << "level index " << level << ": " << arch->object().Path() << "'s " << part.mesh << " ("
                    << colour.r << ", " << colour.g << ", " << colour.b << ") behind the player's digits";
            }
        }
        std::vector<engine::MeshDrawer*> lines;
        player.finishPoint->parent()->FindComponentsInChildren(lines, true);
        int squares = 0;
        for (const engine::MeshDrawer* line : lines) {
            if (!line->material || !line->material->HasProperty("_SecondColor")) continue;
            const glm::vec3 shine = line->material->HasProperty("_ShineColor")
                                        ? glm::vec3(line->material->GetColor("_ShineColor"))
                                        : glm::vec3(0.0f);
            for (const char* property : {"_Color", "_SecondColor"}) {
                const glm::vec3 square = line->material->GetColor(property);
                for (const glm::vec3& colour : {square, glm::min(square + shine, glm::vec3(1.0f))}) {
                    ++squares;
                    EXPECT_GE(Contrast(digit, colour), 3.0f)
                        << "level index " << level << ": " << line->object().Path() << "'s " << property << " ("
                        << colour.r << ", " << colour.g << ", " << colour.b << ") under the player's digits";
                }
            }
        }
        EXPECT_GT(squares, 0) << "level index " << level << ": no chequered line found at the finish";
        levels.LoadNextLevel();
        Frames(30);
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

// While it runs the player's number stands whole on the screen in every lane, however the
// gates have grown it: a gate that makes it four digits long must not push its ends past the
// screen's sides (the number grows up to 1.4 times its size by 300 and keeps that size above),
// nor, frame by frame, the gate's squash and display turn (a four-digit number spread by the
// whole squash and turned as one piece reached 1.3 times the screen's half-width).
TEST_F(NumberReadabilityTest, TheRunCameraShowsThePlayersWholeNumberInEveryLane) {
    Ostrale::Core::Level::LevelBrain::Require().StartLevel();
    Frames(2);
    CharacterScript& player = CharacterScript::Require();
    // A gate met by hand: far below the track, so that no step's contacts meet it too.
    engine::SceneObject& gate = engine_->scene().CreateObject("Gate");
    gate.SetPosition({0.0f, -100.0f, 0.0f});
    gate.SetTag("Number");
    NumberScript& add = gate.CreateComponent<NumberScript>();
    engine::Collider& contact = gate.CreateComponent<engine::BoxCollider>();
    contact.isTrigger = true;
    SwerveMovement& movement = *player.object().FindComponent<SwerveMovement>();
    const float clamp = movement.ClampPositionX();
    movement.speed = 0.0f;  // it stays at the start, short of the first block
    // The number as the gates grow it: 300 first (the largest size), then past it.
    auto expectOnScreen = [&](const std::string& when) {
        const engine::Camera* camera = engine_->System<engine::CameraSystem>().mainCamera();
        ASSERT_NE(camera, nullptr);
        const Eye eye{camera->object().position(), camera->object().rotation(), camera->Projection(kPhone)};
        std::vector<ShownDigit> digits;
        CollectDigits(player.object(), digits);
        for (const ShownDigit& d : digits) {
            const ScreenBox box = GlyphOnScreen(eye, d);
            EXPECT_TRUE(box.low.x >= -1.0f && box.high.x <= 1.0f)
                << when << ": digit " << d.digit << " spans " << box.low.x << " to " << box.high.x;
        }
    };
    int shown = player.Number();
    for (int number : {300, 999, 1236, 4096, 9999}) {
        for (const float x : {-clamp, 0.0f, clamp}) {
            SCOPED_TRACE("player number " + std::to_string(number) + " at x " + std::to_string(x));
            glm::vec3 at = player.object().position();
            at.x = x;
            player.object().SetPosition(at);
            Frames(15);  // the run camera follows
            add.myNumber = number - shown;
            player.OnContactEnter(contact);
            shown = player.Number();
            ASSERT_EQ(shown, number);
            for (int frame = 0; frame < 10; ++frame) {
                Frames(1);
                expectOnScreen("frame " + std::to_string(frame) + " of the turn");
            }
        }
    }
}

// In the fight both numbers stand whole on the screen, however long and large the player's
// has grown, and the player's, nearer the camera, hides no glyph of the boss's even as it
// punches: every boss glyph shows above the player's number or beside it.
TEST_F(NumberReadabilityTest, TheFightCameraShowsBothWholeNumbersApart) {
    auto& levels = Ostrale::Core::Level::LevelBrain::Require();
    const std::size_t count = GlobalSettingsHolder::LevelSettings()->Levels.size();
    const engine::Camera& lens = *engine_->System<engine::CameraSystem>().mainCamera();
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
            player.FrameFight();  // as the finish gate aims the camera for the number it meets
            Frames(10);
            // Gates grow the number up to 1.4 times its size by 300, and it keeps that size above.
            player.childCharacter->SetLocalScale(glm::vec3(1.4f));
            player.object().SetPosition(player.finishPoint->position());
            // Taps keep the player punching: the digits seen as they near the boss, just before
            // the blow lands.
            player.TriggerAnim("isPunch");
            Frames(8);
            std::vector<ShownDigit> mine, theirs;
            CollectDigits(player.object(), mine);
            CollectDigits(boss->object(), theirs);
            ASSERT_FALSE(mine.empty());
            ASSERT_FALSE(theirs.empty());
            // On a taller phone the camera keeps its width: nothing may leave at the sides.
            for (const float phone : kPhones) {
                SCOPED_TRACE("screen 720x" + std::to_string(static_cast<int>(720.0f / phone + 0.5f)));
                const Eye eye = FromCamera(*fight, lens, phone);
                for (const auto* digits : {&mine, &theirs})
                    for (const ShownDigit& d : *digits) {
                        const ScreenBox box = GlyphOnScreen(eye, d);
                        EXPECT_TRUE(box.low.x >= -1.0f && box.low.y >= -1.0f && box.high.x <= 1.0f &&
                                    box.high.y <= 1.0f)
                            << (digits == &mine ? "player" : "boss") << " digit " << d.digit << " spans ("
                            << box.low.x << ", " << box.low.y << ") to (" << box.high.x << ", " << box.high.y
                            << ")";
                    }
                // Nor does an obstacle or barrier near the end of the track show in the fight's view
                // (a hammer raised towards the gate pokes into its bottom) or hold the camera.
                for (const engine::SceneObject* group : player.object().parent()->children()) {
                    if (group->name() != "Obstacles" && group->name() != "Barriers") continue;
                    std::vector<engine::MeshDrawer*> drawers;
                    group->FindComponentsInChildren(drawers);
                    for (const engine::MeshDrawer* drawer : drawers) {
                        const engine::Bounds box = drawer->worldBounds();
                        bool shows = box.Contains(eye.position);
                        for (int corner = 0; corner < 8; ++corner) {
                            const glm::vec3 at = OnScreen(eye, {corner & 1 ? box.max.x : box.min.x,
                                                                corner & 2 ? box.max.y : box.min.y,
                                                                corner & 4 ? box.max.z : box.min.z});
                            shows = shows || (at.z > 0.3f && std::abs(at.x) <= 1.0f && std::abs(at.y) <= 1.0f);
                        }
                        EXPECT_FALSE(shows) << drawer->object().Path() << " shows in the fight camera's view";
                    }
                }
                for (const ShownDigit& b : theirs) {
                    const ScreenBox back = GlyphOnScreen(eye, b);
                    for (const ShownDigit& p : mine) {
                        const ScreenBox front = GlyphOnScreen(eye, p);
                        const bool apart = front.high.y <= back.low.y || front.high.x <= back.low.x ||
                                           back.high.x <= front.low.x;
                        EXPECT_TRUE(apart)
                            << "the player's " << p.digit << " (top " << front.high.y << ") covers the boss's "
                            << b.digit << " (bottom " << back.low.y << ")";
                    }
                }
            }
        }
        levels.LoadNextLevel();
        Frames(30);
    }
}

// The boss holds its gloves up beside its number, in front of it: however many digits the
// number has, no glove covers one of them as the fight camera sees it.
TEST_F(NumberReadabilityTest, TheBossesGlovesStandClearOfItsNumber) {
    const engine::ModelData glove = engine::ModelData::Load(std::filesystem::path(DR_ASSETS_DIR) / "Models/Glove.gltf");
    CharacterScript& player = CharacterScript::Require();
    player.object().SetPosition(player.finishPoint->position());
    const auto* fight = player.camera2 ? player.camera2->FindComponent<engine::VirtualCamera>() : nullptr;
    ASSERT_NE(fight, nullptr);
    const Eye eye = FromCamera(*fight, *engine_->System<engine::CameraSystem>().mainCamera());
    auto* boss = engine_->scene().FindFirst<EnemiesScript>();
    ASSERT_NE(boss, nullptr);
    for (int number : {7, 42, 355, 5261}) {
        SCOPED_TRACE("boss number " + std::to_string(number));
        // A blow takes its share off the number and shows what is left.
        ASSERT_GT(player.punchCount, 0);
        boss->object().FindComponent<NumberScript>()->myNumber = number + boss->percentCount;
        boss->TakeHit();
        Frames(30);
        std::vector<ShownDigit> digits;
        CollectDigits(boss->object(), digits);
        ASSERT_EQ(digits.size(), std::to_string(number).size());
        int gloves = 0;
        for (const auto& handle : boss->gloveList) {
            if (!handle || !handle->activeInHierarchy()) continue;
            ++gloves;
            const ScreenBox box = ModelOnScreen(eye, glove, *handle);
            for (const ShownDigit& d : digits) {
                const ScreenBox glyph = GlyphOnScreen(eye, d);
                EXPECT_TRUE(Apart(box, glyph)) << handle->name() << " (" << box.low.x << " to " << box.high.x
                                               << ") covers the boss's " << d.digit << " (" << glyph.low.x
                                               << " to " << glyph.high.x << ")";
            }
        }
        EXPECT_EQ(gloves, 2);
    }
}

// The player boxes with one pair of gloves, beside its number: from the fight's start, and as
// blows change how many digits it has, only the outer two show, and neither covers a glyph as
// the fight camera sees it, standing or at the height of a punch (the inner gloves of every
// digit sat in the gaps between digits, over their tops), and the gloves stay on the screen,
// those of a four-digit number too (at its full size it is nearly as wide as the screen).
TEST_F(NumberReadabilityTest, ThePlayersGlovesStandClearOfItsNumber) {
    const engine::ModelData glove = engine::ModelData::Load(std::filesystem::path(DR_ASSETS_DIR) / "Models/Glove.gltf");
    Ostrale::Core::Level::LevelBrain::Require().StartLevel();
    Frames(2);
    CharacterScript& player = CharacterScript::Require();
    player.object().SetPosition(player.finishPoint->position() - glm::vec3(0.0f, 0.0f, 6.0f));
    for (int frame = 0; frame < 5 * 30 && !player._isFinish; ++frame) Frames(1);
    ASSERT_TRUE(player._isFinish) << "the fight did not begin";
    const auto* fight = player.camera2 ? player.camera2->FindComponent<engine::VirtualCamera>() : nullptr;
    ASSERT_NE(fight, nullptr);
    for (int number : {5261, 355, 42, 7, 80}) {
        player.SetNumber(number);
        player.FrameFight();  // as if the player had come to the finish with it
        const Eye eye = FromCamera(*fight, *engine_->System<engine::CameraSystem>().mainCamera());
        player.CheckMyNumberForFigth();
        player.childCharacter->SetLocalScale(glm::vec3(number >= 300 ? 1.4f : 1.0f));
        for (const bool punching : {false, true}) {
            SCOPED_TRACE("player number " + std::to_string(number) + (punching ? ", punching" : ", standing"));
            if (punching) {
                player.TriggerAnim("isPunch");
                Frames(8);
            } else {
                Frames(20);
            }
            std::vector<ShownDigit> digits;
            CollectDigits(player.object(), digits);
            ASSERT_EQ(digits.size(), std::to_string(number).size());
            std::vector<const engine::SceneObject*> gloves;
            std::vector<const engine::SceneObject*> stack{&player.object()};
            while (!stack.empty()) {
                const engine::SceneObject* object = stack.back();
                stack.pop_back();
                if (!object->activeInHierarchy()) continue;
                if (const auto* drawer = object->FindComponent<engine::ModelDrawer>(); drawer && drawer->model == "Models/Glove")
                    gloves.push_back(object);
                for (const engine::SceneObject* child : object->children()) stack.push_back(child);
            }
            ASSERT_EQ(gloves.size(), 2u);
            for (const engine::SceneObject* handle : gloves) {
                const ScreenBox box = ModelOnScreen(eye, glove, *handle);
                EXPECT_TRUE(box.low.x >= -1.0f && box.high.x <= 1.0f)
                    << handle->Path() << " spans " << box.low.x << " to " << box.high.x;
                for (const ShownDigit& d : digits) {
                    const ScreenBox glyph = GlyphOnScreen(eye, d);
                    EXPECT_TRUE(Apart(box, glyph)) << handle->Path() << " (" << box.low.x << ", " << box.low.y
                                                   << " to " << box.high.x << ", " << box.high.y
                                                   << ") covers the player's " << d.digit << " (" << glyph.low.x
                                                   << ", " << glyph.low.y << " to " << glyph.high.x << ", "
                                                   << glyph.high.y << ")";
                }
            }
        }
    }
}

// The kick leans the digits back; through the whole of it the number still turns its face to
// the fight camera enough to be read (a face turned 90 degrees away shows only its edge).
TEST_F(NumberReadabilityTest, ThePlayersNumberReadsThroughTheKick) {
    CharacterScript& player = CharacterScript::Require();
    player.SetNumber(305);
    player.CheckMyNumber();
    Frames(10);
    player.object().SetPosition(player.finishPoint->position());
    const auto* fight = player.camera2 ? player.camera2->FindComponent<engine::VirtualCamera>() : nullptr;
    ASSERT_NE(fight, nullptr);
    const glm::vec3 eye = fight->ComputePose().position;
    auto widestTurn = [&] {
        std::vector<ShownDigit> digits;
        CollectDigits(player.object(), digits);
        EXPECT_EQ(digits.size(), 3u);
        float widest = 0.0f;
        for (const ShownDigit& d : digits) {
            const float cosine = glm::dot(glm::normalize(d.readingFace), glm::normalize(eye - d.position));
            widest = std::max(widest, glm::degrees(std::acos(std::clamp(cosine, -1.0f, 1.0f))));
        }
        return widest;
    };
    const float standing = widestTurn();
    player.TriggerAnim("isKick");
    float widest = 0.0f;
    for (int frame = 0; frame < 30; ++frame) {
        Frames(1);
        widest = std::max(widest, widestTurn());
    }
    EXPECT_GT(widest, standing + 10.0f) << "the kick did not lean the digits";
    EXPECT_LT(widest, 60.0f) << "at the kick's deepest the digits turn " << widest
                             << " degrees from the camera";
}

// The live particles of `emitters` that show in front of a digit of `carriers` as `eye` sees
// them; the first few are reported.
int NumberReadabilityTest::Covering(const Eye& eye, const std::vector<const engine::SceneObject*>& carriers,
                                    const std::vector<const engine::ParticleEmitter*>& emitters, int frame,
                                    const std::vector<Guarded>& more) {
    std::size_t count = 0;
    for (const engine::ParticleEmitter* emitter : emitters)
        count += emitter->CopyParticles(std::span(live_).subspan(count));
    if (count > 0) ++burstFrames_;
    liveCount_ = count;
    std::vector<Guarded> guarded = more;
    for (const engine::SceneObject* carrier : carriers) {
        std::vector<ShownDigit> digits;
        CollectDigits(*carrier, digits);
        for (const ShownDigit& d : digits)
            guarded.push_back({carrier->name() + " digit " + d.digit, GlyphOnScreen(eye, d)});
    }
    const float tanHalf = 1.0f / eye.projection[1][1];
    int covering = 0;
    for (const Guarded& what : guarded) {
        for (std::size_t i = 0; i < count; ++i) {
            const glm::vec3 at = OnScreen(eye, live_[i].position);
            if (at.z >= what.box.nearest) continue;  // behind its front: hidden by it
            const float radius = 0.5f * live_[i].size / (at.z * tanHalf);
            const glm::vec2 reach(radius * 1280.0f / 720.0f, radius);
            const bool over = glm::all(glm::greaterThan(glm::vec2(at) + reach, what.box.low)) &&
                              glm::all(glm::lessThan(glm::vec2(at) - reach, what.box.high));
            if (over && ++covering + reported_ <= 5)
                ADD_FAILURE() << "frame " << frame << ": a particle at (" << live_[i].position.x << ", "
                              << live_[i].position.y << ", " << live_[i].position.z << ") covers " << what.name;
        }
    }
    reported_ += covering;
    return covering;
}

std::vector<const engine::ParticleEmitter*> EmittersUnder(const engine::SceneObject& object) {
    std::vector<const engine::ParticleEmitter*> emitters;
    for (const engine::SceneObject* child : object.children())
        if (const auto* emitter = child->FindComponent<engine::ParticleEmitter>())
            emitters.push_back(emitter);
    return emitters;
}

// The number's bursts (its first showing at the start, each gate) stay where they were made
// while the player runs on at 8 units a second: none may show in front of the player's number
// as the run camera sees it, from the start past the first gate until the last one dies.
TEST_F(NumberReadabilityTest, GateBurstsLeaveThePlayersNumberInView) {
    Ostrale::Core::Level::LevelBrain::Require().StartLevel();
    Frames(2);
    CharacterScript& player = CharacterScript::Require();
    player.object().SetPosition({-1.6f, 0.0f, 0.0f});  // the lane of level 1's first gate, +5 at z 20
    const auto emitters = EmittersUnder(player.object());
    const int before = player.Number();
    int covering = 0;
    for (int frame = 0; frame < 4 * 30; ++frame) {
        Frames(1);
        const engine::Camera* camera = engine_->System<engine::CameraSystem>().mainCamera();
        ASSERT_NE(camera, nullptr);
        const Eye eye{camera->object().position(), camera->object().rotation(), camera->Projection(kPhone)};
        covering += Covering(eye, {&player.object()}, emitters, frame);
    }
    EXPECT_NE(player.Number(), before) << "the player missed the gate";
    EXPECT_GT(burstFrames_, 5) << "no burst was seen";
    EXPECT_EQ(covering, 0);
}

// A world text's block on the screen: its glyphs' box, outline and all, in its own plane or,
// when it faces the camera, in the view's.
ScreenBox TextOnScreen(const Eye& eye, const engine::WorldText& text) {
    static const engine::FontData font =
        engine::FontData::Load(std::filesystem::path(DR_BAKED_DIR) / "Fonts/UiFont.json");
    const glm::vec2 half = 0.5f * (font.Measure(text.text, text.size) + glm::vec2(2.0f * text.outlineWidth * text.size));
    const engine::SceneObject& object = text.object();
    const glm::vec3 scale = object.lossyScale();
    ScreenBox box;
    for (const float x : {-1.0f, 1.0f})
        for (const float y : {-1.0f, 1.0f}) {
            const glm::vec3 corner =
                text.faceCamera ? object.position() + eye.rotation * glm::vec3(x * half.x * scale.x, y * half.y * scale.y, 0.0f)
                                : glm::vec3(object.LocalToWorld() * glm::vec4(x * half.x, y * half.y, 0.0f, 1.0f));
            const glm::vec3 at = OnScreen(eye, corner);
            box.low = glm::min(box.low, glm::vec2(at));
            box.high = glm::max(box.high, glm::vec2(at));
            box.nearest = std::min(box.nearest, at.z);
        }
    return box;
}

// What a gate did, or a block took off, floats up from the player's number as the player runs
// on to the next gates, whose labels it has to read to choose a lane: on every phone shape the
// floating text, for the whole of its rise, covers neither the labels of the gates ahead nor
// the number itself. Level 1's first gate stands 14 units before the next row and its first
// block 10 before the first gates, the least spacings of any level.
TEST_F(NumberReadabilityTest, TheTextAfterAGateOrABlockLeavesTheGatesAheadReadable) {
    struct Case {
        const char* what;
        float lane;
        const char* text;  // the player's child that floats it
    };
    for (const Case& c : {Case{"the +5 gate at z 20", -1.6f, "GateText"}, Case{"the block at z 10", 0.0f, "ObstacleText"}}) {
        SCOPED_TRACE(c.what);
        engine_.reset();  // a fresh game for each
        SetUp();
        Ostrale::Core::Level::LevelBrain::Require().StartLevel();
        Frames(2);
        CharacterScript& player = CharacterScript::Require();
        player.SetNumber(50);  // enough to run on past the block
        player.object().SetPosition({c.lane, 0.0f, 0.0f});
        const engine::SceneObject* floating = player.object().FindChild(c.text);
        ASSERT_NE(floating, nullptr);
        const auto* text = floating->FindComponent<engine::WorldText>();
        ASSERT_NE(text, nullptr);
        std::vector<GateLabel*> labels;
        for (engine::SceneObject* root : engine_->scene().roots()) root->FindComponentsInChildren(labels);
        ASSERT_FALSE(labels.empty());
        int shown = 0, covering = 0;
        for (int frame = 0; frame < 3 * 30; ++frame) {
            Frames(1);
            if (text->text.empty() || floating->lossyScale().y < 0.05f) continue;
            ++shown;
            const engine::Camera* camera = engine_->System<engine::CameraSystem>().mainCamera();
            ASSERT_NE(camera, nullptr);
            std::vector<ShownDigit> digits;
            CollectDigits(player.object(), digits);
            for (const float phone : kPhones) {
                const Eye eye{camera->object().position(), camera->object().rotation(), camera->Projection(phone)};
                const ScreenBox said = TextOnScreen(eye, *text);
                for (const GateLabel* label : labels) {
                    const engine::SceneObject& gate = label->object();
                    if (!gate.activeInHierarchy() || !label->label || gate.position().z < player.object().position().z)
                        continue;
                    const ScreenBox ahead = TextOnScreen(eye, *label->label);
                    if (!Apart(said, ahead) && ++covering <= 5)
                        ADD_FAILURE() << "frame " << frame << ", phone " << phone << ": '" << text->text << "' at y "
                                      << said.low.y << ".." << said.high.y << " covers '" << label->label->text
                                      << "' of " << gate.Path() << " at y " << ahead.low.y << ".." << ahead.high.y;
                }
                for (const ShownDigit& digit : digits)
                    if (!Apart(said, GlyphOnScreen(eye, digit)) && ++covering <= 5)
                        ADD_FAILURE() << "frame " << frame << ": '" << text->text << "' covers the player's " << digit.digit;
            }
        }
        EXPECT_GT(shown, 5) << "no text floated";
        EXPECT_EQ(covering, 0);
    }
}

// The sparks of a blow in the fight, the player's on the boss (its punches and the closing
// kick) and the boss's on the player, fly about the one hit and show in front of neither
// number nor the boss's eyes, as the fight camera sees them; the player's fly about the boss's
// number, where they land, not round its head.
TEST_F(NumberReadabilityTest, TheSparksOfABlowLeaveBothNumbersAndTheBosssEyesInView) {
    CharacterScript& player = CharacterScript::Require();
    player.object().SetPosition(player.finishPoint->position());
    auto* boss = engine_->scene().FindFirst<EnemiesScript>();
    ASSERT_NE(boss, nullptr);
    const engine::SceneObject* face = boss->object().FindChild("Face");
    ASSERT_NE(face, nullptr);
    const engine::ModelData faceModel =
        engine::ModelData::Load(std::filesystem::path(DR_ASSETS_DIR) / (face->FindComponent<engine::ModelDrawer>()->model + ".gltf"));
    const auto* fight = player.camera2 ? player.camera2->FindComponent<engine::VirtualCamera>() : nullptr;
    ASSERT_NE(fight, nullptr);
    const Eye eye = FromCamera(*fight, *engine_->System<engine::CameraSystem>().mainCamera());
    auto emitters = EmittersUnder(player.object());
    for (const engine::ParticleEmitter* emitter : EmittersUnder(boss->object())) emitters.push_back(emitter);
    std::vector<ShownDigit> bossDigits;
    CollectDigits(boss->object(), bossDigits);
    ASSERT_FALSE(bossDigits.empty());
    ScreenBox number;
    for (const ShownDigit& d : bossDigits) {
        const ScreenBox glyph = GlyphOnScreen(eye, d);
        number.low = glm::min(number.low, glyph.low);
        number.high = glm::max(number.high, glyph.high);
    }
    // The player's blows land on the boss's number: their sparks fly about it, not about the
    // boss's head above it.
    const struct {
        const char* name;
        void (GameFeedback::*blow)();
        bool onTheBosssNumber;
    } blows[] = {{"the player's punch", &GameFeedback::OnPunch, true},
                 {"the boss's punch", &GameFeedback::OnPlayerHit, false},
                 {"the kick", &GameFeedback::OnKick, true}};
    for (const auto& blow : blows) {
        SCOPED_TRACE(blow.name);
        burstFrames_ = 0;
        (GameFeedback::Require().*blow.blow)();
        int covering = 0;
        double heights = 0.0;
        std::size_t seen = 0;
        for (int frame = 0; frame < 30; ++frame) {
            Frames(1);
            covering += Covering(eye, {&player.object(), &boss->object()}, emitters, frame,
                                 {{"the boss's eyes", ModelOnScreen(eye, faceModel, *face)}});
            for (std::size_t i = 0; i < liveCount_; ++i) heights += OnScreen(eye, live_[i].position).y;
            seen += liveCount_;
        }
        if (blow.onTheBosssNumber && seen > 0) {
            const double height = heights / static_cast<double>(seen);
            EXPECT_TRUE(height >= number.low.y && height <= number.high.y)
                << "the sparks' mean height on the screen, " << height << ", is not on the boss's number ("
                << number.low.y << " to " << number.high.y << ")";
        }
        EXPECT_GT(burstFrames_, 5) << "no sparks were seen";
        EXPECT_EQ(covering, 0);
    }
}

// Knocked out, the boss's number flies off spinning, but face on to the camera that follows
// it all the way, and lands leaning back towards it: tumbling end over end, it was seen edge
// on, a flat purple disc under the eyes, for much of its flight, and lay flat once down.
TEST_F(NumberReadabilityTest, TheKnockedOutBossesNumberFacesTheCameraThatFollowsItsFlight) {
    CharacterScript& player = CharacterScript::Require();
    player.object().SetPosition(player.finishPoint->position());
    auto* boss = engine_->scene().FindFirst<EnemiesScript>();
    ASSERT_NE(boss, nullptr);
    player.punchCount = 0;  // the next blow is the kick
    boss->TakeHit();
    const engine::SceneObject* follow = boss->object().FindChild("KnockOutCamera");
    ASSERT_NE(follow, nullptr);
    ASSERT_TRUE(follow->activeSelf());
    const auto* camera = follow->FindComponent<engine::VirtualCamera>();
    ASSERT_NE(camera, nullptr);
    const float start = boss->object().position().z;
    int seen = 0;
    float worst = 1.0f, worstAt = 0.0f;
    for (int frame = 0; frame < 5 * 30; ++frame) {
        Frames(1);
        const glm::vec3 eye = camera->ComputePose().position;
        std::vector<ShownDigit> digits;
        CollectDigits(boss->object(), digits);
        for (const ShownDigit& d : digits) {
            ++seen;
            const float facing = glm::dot(d.readingFace, glm::normalize(eye - d.position));
            if (facing < worst) {
                worst = facing;
                worstAt = static_cast<float>(frame) * kFrame;
            }
        }
    }
    EXPECT_GT(boss->object().position().z, start + 60.0f) << "the boss was not knocked flying";
    EXPECT_GT(seen, 0);
    // Turned at most 60 degrees away from the camera, a digit keeps half its face.
    EXPECT_GE(worst, 0.5f) << "a digit turned " << glm::degrees(std::acos(std::clamp(worst, -1.0f, 1.0f)))
                           << " degrees from the camera " << worstAt << " s after the knock-out";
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
