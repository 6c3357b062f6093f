/*
 * Tests the digest of a draw list, and the renderer's choice to skip a frame whose picture has not
 * changed. The first two tests work on bare DrawList values: they edit one thing, take the digest
 * again and compare it with the one from before. The fixture then builds a small real scene, a
 * camera and one cube, and draws it through SceneRenderer into a RecordingBackend, whose frame
 * count shows what was really drawn. Its checks depend on order, since each DrawIfChanged is
 * judged against the frame drawn before it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/EngineFixture.h"
#include "engine/camera/Camera.h"
#include "engine/render/DrawListFingerprint.h"
#include "engine/render/Material.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/RecordingBackend.h"
#include "engine/render/SceneRenderer.h"

namespace {

using engine::DrawList;
using engine::DrawListFingerprint;
using engine::SceneObject;

// Every part of a list a back end reads changes the digest; the part only kept for reports
// (culled) does not.
TEST(DrawListFingerprintTest, EveryDrawnPartOfTheListCounts) {
    const DrawList base;
    // Each entry edits a single part of the list, and its name is printed when the digest fails to
    // notice. The table is written by hand, so a field added to DrawList is covered only once it
    // has an entry here.
    const std::vector<std::pair<const char*, std::function<void(DrawList&)>>> changes = {
        {"hasCamera", [](DrawList& l) { l.hasCamera = true; }},
        {"view", [](DrawList& l) { l.view[3].x = 1.0f; }},
        {"projection", [](DrawList& l) { l.projection[0].x = 2.0f; }},
        {"cameraPosition", [](DrawList& l) { l.cameraPosition.z = 1.0f; }},
        {"cameraRight", [](DrawList& l) { l.cameraRight.y = 1.0f; }},
        {"cameraUp", [](DrawList& l) { l.cameraUp.x = 1.0f; }},
        {"clearColor", [](DrawList& l) { l.clearColor.r = 0.5f; }},
        {"hasSky", [](DrawList& l) { l.hasSky = true; }},
        {"sky", [](DrawList& l) { l.sky.exponent = 2.0f; }},
        {"lightDirection", [](DrawList& l) { l.lightDirection.x = 0.1f; }},
        {"ambient", [](DrawList& l) { l.ambient.g = 0.1f; }},
        {"skyAmbient", [](DrawList& l) { l.skyAmbient.b = 0.1f; }},
        {"groundAmbient", [](DrawList& l) { l.groundAmbient.r = 0.1f; }},
        {"fogColor", [](DrawList& l) { l.fogColor.g = 1.0f; }},
        {"fogStart", [](DrawList& l) { l.fogStart = 3.0f; }},
        {"fogEnd", [](DrawList& l) { l.fogEnd = 3.0f; }},
        {"viewportSize", [](DrawList& l) { l.viewportSize.x = 720; }},
        {"canvasSize", [](DrawList& l) { l.canvasSize.y = 1280.0f; }},
        {"fontTexture", [](DrawList& l) { l.fontTexture = 3; }},
        {"instance", [](DrawList& l) { l.instances.emplace_back(); }},
        {"particle", [](DrawList& l) { l.particles.emplace_back(); }},
        {"shadow", [](DrawList& l) { l.shadows.emplace_back(); }},
        {"text vertex", [](DrawList& l) { l.textVertices.emplace_back(); }},
        {"ui quad", [](DrawList& l) { l.uiQuads.emplace_back(); }},
        {"slot write", [](DrawList& l) { l.slotWrites.emplace_back(); }},
        {"batch", [](DrawList& l) { l.batches.emplace_back(); }},
    };
    const std::uint64_t unchanged = DrawListFingerprint::Of(base);
    for (const auto& [what, change] : changes) {
        // A fresh copy each time keeps the edits from piling up; otherwise one noticed change
        // would hide the unnoticed ones after it.
        DrawList changed = base;
        change(changed);
        EXPECT_NE(DrawListFingerprint::Of(changed), unchanged) << what;
    }
    // An item moved from one list to the next is a different frame too.
    DrawList particle = base, shadow = base;
    // Both lists hold one default item and differ only in which vector has it, so the digest must
    // also tell the vectors apart.
    particle.particles.emplace_back();
    shadow.shadows.emplace_back();
    EXPECT_NE(DrawListFingerprint::Of(particle), DrawListFingerprint::Of(shadow));
    DrawList culled = base;
    culled.culled = 7;
    EXPECT_EQ(DrawListFingerprint::Of(culled), unchanged);
}

// Both clocks move every frame; each makes a different picture only through what reads it: the
// UI's clock through a UI effect, the world's (stopped while paused) through a body program.
TEST(DrawListFingerprintTest, EachClockCountsOnlyWhileSomethingDrawnReadsIt) {
    // The two batches differ only in their pass and their second value, 0 for the body and -1 for
    // the UI.
    const engine::DrawBatch bodyProgram{engine::DrawPass::Opaque, 0, -1, 0, 1, 0};
    const engine::DrawBatch uiProgram{engine::DrawPass::Ui, -1, -1, 0, 1, 0};
    const struct {
        const char* drawn;
        engine::UiFill fill;
        engine::DrawBatch batch;
        bool movesWithUiTime, movesWithWorldTime;
    } cases[] = {
        {"a plain quad", engine::UiFill::Plain, {}, false, false},
        {"a UI effect", engine::UiFill::Effect, uiProgram, true, false},
        {"a body program", engine::UiFill::Plain, bodyProgram, false, true},
    };
    for (const auto& c : cases) {
        DrawList list;
        list.uiQuads.emplace_back().fill = c.fill;
        list.batches.push_back(c.batch);
        const std::uint64_t before = DrawListFingerprint::Of(list);
        list.time += 1.0f;
        EXPECT_EQ(DrawListFingerprint::Of(list) != before, c.movesWithUiTime) << c.drawn << ", the UI's clock";
        // Put back so that the world's clock is the only difference from the first digest in the
        // next check.
        list.time -= 1.0f;
        list.worldTime += 1.0f;
        EXPECT_EQ(DrawListFingerprint::Of(list) != before, c.movesWithWorldTime) << c.drawn << ", the world's clock";
    }
}

class DrawIfChangedTest : public EngineTest {
protected:
    void SetUp() override {
        // Must come first: the scene and engine used below belong to the base fixture.
        EngineTest::SetUp();
        scene().CreateObject("Camera").CreateComponent<engine::Camera>();
        SceneObject& object = scene().CreateObject("Body");
        object.SetLocalPosition({0, 0, 5});
        body_ = &object.CreateComponent<engine::MeshDrawer>();
        body_->mesh = "cube";
        // The material is this body's own, so recolouring it later changes nothing else in the
        // scene.
        body_->material = std::make_shared<engine::Material>();
        renderer_ = std::make_unique<engine::SceneRenderer>(engine(), backend_);
    }
    engine::RecordingBackend backend_;
    engine::MeshDrawer* body_ = nullptr;
    // Declared after backend_, which it is built on, so that it is destroyed before it.
    std::unique_ptr<engine::SceneRenderer> renderer_;
};

// A window draws and presents only frames that differ from the last one it drew; the game's
// own frames go on regardless (steps that change nothing on screen draw nothing).
TEST_F(DrawIfChangedTest, AStillFrameIsDrawnOnceAndEachChangeOnScreenOnceMore) {
    const glm::ivec2 screen{720, 1280};
    // True because there is no earlier frame to compare with.
    EXPECT_TRUE(renderer_->DrawIfChanged(screen));
    engine().Step(1.0f / 30.0f);
    EXPECT_FALSE(renderer_->DrawIfChanged(screen)) << "a frame that changed nothing on screen";
    // The changes add up from one entry to the next and are not undone. By the last entry the body
    // is already hidden, so only the screen size can make that frame differ.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"moved", [&] { body_->object().SetLocalPosition({1, 0, 5}); }},
        {"recoloured", [&] { body_->material->SetColor("_Color", {1, 0, 0, 1}); }},
        {"hidden", [&] { body_->object().SetActive(false); }},
        {"screen resized", [&] { renderer_->DrawIfChanged({1280, 720}); }},
    };
    for (const auto& [what, change] : changes) {
        // Taken before the change runs, because the resize entry already draws a frame inside it.
        const int before = backend_.frames();
        change();
        EXPECT_TRUE(renderer_->DrawIfChanged(screen)) << what;
        EXPECT_FALSE(renderer_->DrawIfChanged(screen)) << what << ", then still";
        EXPECT_EQ(backend_.frames(), before + (std::string(what) == "screen resized" ? 2 : 1)) << what;
    }
    // A plain Draw always draws, and the next frame is compared afresh.
    renderer_->Draw(screen);
    EXPECT_TRUE(renderer_->DrawIfChanged(screen));
}

}  // namespace
