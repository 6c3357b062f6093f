#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/EngineFixture.h"
#include "engine/camera/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/RecordingBackend.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/ShaderLibrary.h"

namespace {

using engine::MeshDrawer;
using engine::SceneObject;

constexpr glm::ivec2 kScreen{720, 1280};

// A camera at the origin looking down +z at three cubes: two plain, one drawn by a program that
// reads the world's clock; drawn only when changed, in part where it can be.
class PartialRedrawTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eye_ = &scene().CreateObject("Camera");
        eye_->CreateComponent<engine::Camera>();
        left_ = &Body("left", {-2, 0, 10});
        right_ = &Body("right", {2, 0, 10});
        const engine::Shader& glow = engine().System<engine::ShaderLibrary>().Add(engine::Shader(
            "Test/Glow", engine::ShaderRole::Body, {{"_Color", engine::ShaderPropertyKind::Color, glm::vec4(1.0f), {}}},
            true, "Shaders/Glow"));
        Body("glowing", {0, 3, 10}).material = std::make_shared<engine::Material>(glow);
        renderer_ = std::make_unique<engine::SceneRenderer>(engine(), backend_);
        renderer_->SetPartialRedraws(true);
    }
    MeshDrawer& Body(const char* name, glm::vec3 position) {
        SceneObject& object = scene().CreateObject(name);
        object.SetLocalPosition(position);
        auto& drawer = object.CreateComponent<MeshDrawer>();
        drawer.mesh = "cube";
        drawer.material = std::make_shared<engine::Material>();
        return drawer;
    }
    // Where a world point lands on screen in the last frame, in pixels (y up).
    glm::ivec2 Pixel(glm::vec3 world) const {
        const engine::DrawList& list = backend_.lastFrame();
        const glm::vec4 clip = list.projection * list.view * glm::vec4(world, 1.0f);
        return glm::ivec2((glm::vec2(clip) / clip.w * 0.5f + 0.5f) * glm::vec2(kScreen));
    }
    bool InLastPart(glm::vec3 world) const {
        const glm::ivec2 p = Pixel(world);
        const engine::ScreenBox& part = backend_.lastPart();
        return p.x >= part.min.x && p.x < part.max.x && p.y >= part.min.y && p.y < part.max.y;
    }

    engine::RecordingBackend backend_;
    std::unique_ptr<engine::SceneRenderer> renderer_;
    SceneObject* eye_ = nullptr;
    MeshDrawer* left_ = nullptr;
    MeshDrawer* right_ = nullptr;
};

// A frame that differs in a few bodies is drawn over the last one inside the box of pixels
// they covered and cover; anything else about the frame, or a body reaching behind the eye,
// takes a whole frame. The first frame that could be drawn in part is drawn whole, so that the
// back end keeps a picture to draw over.
TEST_F(PartialRedrawTest, AFrameThatDiffersInAFewBodiesIsDrawnInTheirPartAlone) {
    ASSERT_TRUE(renderer_->DrawIfChanged(kScreen));
    left_->material->SetColor("_Color", {0, 1, 0, 1});
    ASSERT_TRUE(renderer_->DrawIfChanged(kScreen));
    EXPECT_EQ(backend_.frames(), 2);
    EXPECT_EQ(backend_.parts(), 0) << "the picture to draw over is kept from here on";
    ASSERT_TRUE(backend_.keepsFrames());

    const glm::vec3 left{-2, 0, 10}, right{2, 0, 10}, glowing{0, 3, 10};
    const struct {
        const char* what;
        std::function<void()> change;
        bool inPart;
        std::vector<glm::vec3> inside, outside;
    } cases[] = {
        {"moved", [&] { left_->object().SetLocalPosition({-2, 1.5f, 10}); }, true, {left, {-2, 1.5f, 10}}, {right, glowing}},
        {"recoloured", [&] { right_->material->SetColor("_Color", {1, 0, 0, 1}); }, true, {right}, {left, glowing}},
        {"the world's clock under a program", [&] { engine().Step(1.0f / 30.0f); }, true, {glowing}, {left, right}},
        {"reaching behind the eye", [&] { left_->object().SetLocalPosition({-1, 0, 0}); }, false, {}, {}},
        {"the view turned", [&] { eye_->SetLocalEulerAngles({0, 5, 0}); }, false, {}, {}},
        {"a body hidden", [&] { right_->object().SetActive(false); }, false, {}, {}},
    };
    for (const auto& c : cases) {
        const int frames = backend_.frames(), parts = backend_.parts();
        c.change();
        EXPECT_TRUE(renderer_->DrawIfChanged(kScreen)) << c.what;
        EXPECT_EQ(backend_.parts(), parts + (c.inPart ? 1 : 0)) << c.what;
        EXPECT_EQ(backend_.frames(), frames + (c.inPart ? 0 : 1)) << c.what;
        for (const glm::vec3& p : c.inside) EXPECT_TRUE(InLastPart(p)) << c.what << ": " << p.x << " " << p.y;
        for (const glm::vec3& p : c.outside) EXPECT_FALSE(InLastPart(p)) << c.what << ": " << p.x << " " << p.y;
        if (c.inPart) {
            EXPECT_LT(backend_.lastPart().area() * 20, kScreen.x * kScreen.y) << c.what;
        }
    }

    // A second of frames that change wholesale lets the kept picture go.
    for (int i = 0; i < 30; ++i) {
        eye_->SetLocalEulerAngles({0, 6.0f + static_cast<float>(i), 0});
        renderer_->DrawIfChanged(kScreen);
    }
    EXPECT_FALSE(backend_.keepsFrames());
}

// At half the rate, a frame that could be drawn in part waits for the next one, whose part
// covers what the frame on screen shows as well; a frame that must be drawn whole never waits.
TEST_F(PartialRedrawTest, AtALowerRateThePartDrawnCoversTheFramesThatWaited) {
    ASSERT_TRUE(renderer_->DrawIfChanged(kScreen));
    left_->material->SetColor("_Color", {0, 1, 0, 1});
    ASSERT_TRUE(renderer_->DrawIfChanged(kScreen));
    ASSERT_TRUE(backend_.keepsFrames());
    renderer_->SetPartInterval(2);

    left_->object().SetLocalPosition({-2, 1.5f, 10});
    EXPECT_FALSE(renderer_->DrawIfChanged(kScreen)) << "a part drawn the frame after the last one drawn";
    left_->object().SetLocalPosition({-2, -1.5f, 10});
    EXPECT_TRUE(renderer_->DrawIfChanged(kScreen));
    EXPECT_EQ(backend_.parts(), 1);
    EXPECT_TRUE(InLastPart({-2, 0, 10})) << "where the body is on screen";
    EXPECT_TRUE(InLastPart({-2, -1.5f, 10}));

    eye_->SetLocalEulerAngles({0, 5, 0});
    EXPECT_TRUE(renderer_->DrawIfChanged(kScreen)) << "a whole frame waited";
    EXPECT_EQ(backend_.frames(), 3);
}

}  // namespace
