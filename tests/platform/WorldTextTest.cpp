/*
 * Draws world texts through the scene renderer into a recording backend and checks the recorded
 * vertices, batches and cull count instead of pixels. Label puts a text object into the scene, and
 * Box or a direct Draw then records a frame. A frame shows the label's fields as they stood at
 * that draw, so a test changes a field first, draws again and then reads lastFrame.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/EngineFixture.h"
#include "engine/camera/Camera.h"
#include "engine/render/FontData.h"
#include "engine/render/Material.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/RecordingBackend.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/WorldText.h"

namespace {

using engine::DrawPass;
using engine::SceneObject;

// Texts in the world from the atlas the build baked, recorded rather than drawn.
class WorldTextTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene().CreateObject("Camera").CreateComponent<engine::Camera>();
        renderer_ = std::make_unique<engine::SceneRenderer>(engine(), backend_);
        renderer_->SetFont(engine::FontData::Load(std::filesystem::path(DR_BAKED_DIR) / "Fonts/UiFont.json"));
    }
    engine::WorldText& Label(const std::string& text, glm::vec3 position) {
        SceneObject& object = scene().CreateObject(text);
        object.SetLocalPosition(position);
        auto& label = object.CreateComponent<engine::WorldText>();
        label.text = text;
        return label;
    }
    // The box around the recorded glyph corners.
    std::pair<glm::vec3, glm::vec3> Box() {
        renderer_->Draw({720, 1280});
        // The corners start inside out so that the first vertex replaces both. A frame without
        // text leaves them that way, and the box then means nothing.
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const auto& v : backend_.lastFrame().textVertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        return {lo, hi};
    }

    engine::RecordingBackend backend_;
    std::unique_ptr<engine::SceneRenderer> renderer_;
};

TEST_F(WorldTextTest, ALabelStandsWhereItsObjectIsAlignedAsAskedAtItsSize) {
    // Left puts the block's left edge at the object, so the middle lies half a width to the right:
    // with the object at x = 2 and a block 3 wide, 3.5 is expected. BottomRight moves the middle
    // half a width left and half a height up.
    const struct {
        engine::TextAlignment alignment;
        glm::vec2 expectCenter;  // where the block's middle lies from the object, in block sizes
    } cases[] = {
        {engine::TextAlignment::Center, {0, 0}},
        {engine::TextAlignment::Left, {0.5f, 0}},
        {engine::TextAlignment::BottomRight, {-0.5f, 0.5f}},
    };
    engine::WorldText& label = Label("+50", {2, 1, 10});
    label.size = 2.0f;
    for (const auto& c : cases) {
        label.alignment = c.alignment;
        const auto [lo, hi] = Box();
        const glm::vec3 size = hi - lo, middle = (lo + hi) * 0.5f;
        EXPECT_NEAR(lo.z, 10.0f, 1e-4f);
        EXPECT_NEAR(hi.z, 10.0f, 1e-4f) << "flat in the object's x-y plane";
        EXPECT_GT(size.y, 1.2f) << "glyphs of a 2-unit font stand more than 1.2 units tall";
        EXPECT_LT(size.y, 2.4f);
        EXPECT_GT(size.x, size.y) << "three glyphs side by side";
        // Quads reach past the advances by the field's padding, a third of a unit here.
        EXPECT_NEAR(middle.x, 2.0f + c.expectCenter.x * size.x, 0.4f) << static_cast<int>(c.alignment);
        EXPECT_NEAR(middle.y, 1.0f + c.expectCenter.y * size.y, 0.35f) << static_cast<int>(c.alignment);
    }
    const auto& list = backend_.lastFrame();
    // Three glyphs, each a quad of two triangles, make 18 vertices.
    EXPECT_EQ(list.textVertices.size(), 3u * 6u);
    EXPECT_EQ(list.batches.back().pass, DrawPass::Text);
}

TEST_F(WorldTextTest, OutlineReachIsClampedToTheFieldAndHiddenTextIsNotDrawn) {
    engine::WorldText& label = Label("x2", {0, 0, 10});
    label.outlineWidth = 0.05f;
    Box();
    // The w component carries the reach the renderer worked out, which is larger than the width
    // that was asked for.
    const float reach = backend_.lastFrame().textVertices[0].outline.w;
    EXPECT_GT(reach, 0.05f);
    EXPECT_LT(reach, 0.45f);
    label.outlineWidth = 5.0f;
    Box();
    EXPECT_FLOAT_EQ(backend_.lastFrame().textVertices[0].outline.w, 0.45f);
    // The camera keeps its starting placement and sees labels at positive z, so this one now lies
    // behind it.
    label.object().SetLocalPosition({0, 0, -10});
    Box();
    EXPECT_TRUE(backend_.lastFrame().textVertices.empty()) << "a label behind the camera is culled";
    EXPECT_EQ(backend_.lastFrame().culled, 1u);
}

TEST_F(WorldTextTest, LabelsSortWithSeeThroughBodiesBackToFront) {
    // The objects are created at depths 30, 10 and 20, so drawing in creation order would fail the
    // test.
    Label("far", {0, 0, 30});
    Label("near", {0, 0, 10});
    SceneObject& glass = scene().CreateObject("Glass");
    glass.SetLocalPosition({0, 0, 20});
    auto& drawer = glass.CreateComponent<engine::MeshDrawer>();
    drawer.material = std::make_shared<engine::Material>();
    drawer.material->SetColor("_Color", {1, 1, 1, 0.5f});
    renderer_->Draw({720, 1280});
    const auto& list = backend_.lastFrame();
    std::vector<std::pair<DrawPass, float>> order;
    // For a text batch, first indexes the text vertices, otherwise the instances; the fourth
    // column of an instance's matrix holds its translation.
    for (const auto& batch : list.batches)
        order.emplace_back(batch.pass, batch.pass == DrawPass::Text ? list.textVertices[batch.first].position.z
                                                                    : list.instances[batch.first].model[3].z);
    // The glass lies between the labels, so their glyphs cannot share one batch.
    EXPECT_EQ(order, (std::vector<std::pair<DrawPass, float>>{
                         {DrawPass::Text, 30.0f}, {DrawPass::Transparent, 20.0f}, {DrawPass::Text, 10.0f}}));
}

}  // namespace
