/*
 * Draws small scenes through SceneRenderer into a RecordingBackend and checks the resulting draw
 * list: passes, batches, culling, UI quads, pictures, shader programs and warnings. Body() adds a
 * mesh object with a material of its own, and Frame() draws the scene and hands back the recorded
 * list. Batches() and Depths() read the last recorded frame, so Frame() has to run first. The
 * fixture collects warnings, so tests can check that a problem is reported once however many
 * frames are drawn. ProgramDrawListTest adds a body shader with its own program on top.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/EngineFixture.h"
#include "engine/camera/Camera.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Material.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/ModelDrawer.h"
#include "engine/render/RecordingBackend.h"
#include "engine/render/RenderContent.h"
#include "engine/render/SceneLook.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"

namespace {

using engine::DrawBatch;
using engine::DrawPass;
using engine::MeshDrawer;
using engine::SceneObject;

// A camera at the origin looking down +z, and a recorder in place of a GPU.
class DrawListTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Keeps warnings and leaves out the other levels, so a count in a test is a count of
        // warnings alone.
        engine().log().AddSink([this](engine::LogLevel level, const std::string& text) {
            if (level == engine::LogLevel::Warning) warnings_.push_back(text);
        });
        scene().CreateObject("Camera").CreateComponent<engine::Camera>();
        renderer_ = std::make_unique<engine::SceneRenderer>(engine(), backend_);
    }
    // Each body gets its own material, so bodies share one just where a test assigns it. An alpha
    // below 1 in the colour puts the body in the transparent pass.
    MeshDrawer& Body(const std::string& name, glm::vec3 position, const std::string& mesh = "cube",
                     glm::vec4 color = glm::vec4(1.0f), SceneObject* parent = nullptr) {
        SceneObject& object = scene().CreateObject(name, parent);
        object.SetLocalPosition(position);
        auto& drawer = object.CreateComponent<MeshDrawer>();
        drawer.mesh = mesh;
        drawer.material = std::make_shared<engine::Material>();
        drawer.material->SetColor("_Color", color);
        return drawer;
    }
    // Returns a reference into the recorder, not a copy: take out what must outlast the next
    // Frame() call.
    const engine::DrawList& Frame() {
        renderer_->Draw({720, 1280});
        return backend_.lastFrame();
    }
    // Each batch as "pass mesh×count", and each instance's z in draw order.
    std::vector<std::string> Batches() {
        std::vector<std::string> out;
        for (const DrawBatch& b : backend_.lastFrame().batches) {
            // Indexed by the pass value, so this order must match that of the DrawPass enum; a new
            // pass needs its name at the same place.
            const char* pass[] = {"opaque", "sky", "shadows", "transparent", "particles", "text", "ui"};
            std::string line = pass[static_cast<int>(b.pass)];
            // Batches without a mesh, such as the sky, have a negative mesh id and show the pass
            // name alone, without a count.
            if (b.mesh >= 0) line += " " + renderer_->meshes().name(b.mesh) + "x" + std::to_string(b.count);
            out.push_back(line);
        }
        return out;
    }
    std::vector<float> Depths() {
        std::vector<float> out;
        // Column 3 of the model matrix holds the translation. With the camera at the origin
        // looking along z, its z is the distance by which draws are sorted.
        for (const auto& i : backend_.lastFrame().instances) out.push_back(i.model[3].z);
        return out;
    }

    engine::RecordingBackend backend_;
    std::unique_ptr<engine::SceneRenderer> renderer_;
    std::vector<std::string> warnings_;
};

TEST_F(DrawListTest, OpaqueByMeshFrontToBackThenSkyThenSeeThroughBackToFront) {
    auto sky = std::make_shared<engine::Material>(*engine().System<engine::ShaderLibrary>().Find("Sky Gradient"));
    engine().System<engine::SceneLook>().SetSkybox(sky);
    Body("far cube", {0, 0, 30});
    Body("near plane", {0, -2, 8}, "plane");
    Body("near cube", {1, 0, 10}, "cube", {0, 1, 0, 1});  // another colour, the same draw
    Body("glass far", {0, 0, 20}, "cube", {1, 1, 1, 0.5f});
    Body("glass near", {0, 0, 12}, "plane", {1, 1, 1, 0.5f});
    Body("gate", {0, 0, 16}, "no_such_mesh");
    Body("gate 2", {0, 0, 17}, "no_such_mesh");
    Frame();
    EXPECT_EQ(Batches(), (std::vector<std::string>{"opaque cubex2", "opaque planex1", "sky",
                                                   "transparent cubex3", "transparent planex1"}));
    EXPECT_EQ(Depths(), (std::vector<float>{10, 30, 8, 20, 17, 16, 12}));
    // Depth order is 10, 30, 8, 20, 17, so index 4 is "gate 2". The warning still names "gate",
    // the first object that asked for the missing mesh.
    const auto& standIn = backend_.lastFrame().instances[4];
    EXPECT_FLOAT_EQ(standIn.color.a, 0.35f) << "a mesh the renderer lacks is a see-through box";
    ASSERT_EQ(warnings_.size(), 1u) << "one warning per missing mesh name, not per object or frame";
    EXPECT_NE(warnings_[0].find("'no_such_mesh' (object 'gate')"), std::string::npos) << warnings_[0];
    // A second frame with the mesh still missing must not warn again.
    Frame();
    EXPECT_EQ(warnings_.size(), 1u);
}

TEST_F(DrawListTest, CullsWhatLiesOutsideTheViewByTheMeshsOwnBox) {
    const struct {
        const char* name;
        glm::vec3 position;
        const char* mesh;
        bool drawn;
    } cases[] = {
        {"ahead", {0, 0, 10}, "cube", true},
        {"behind", {0, 0, -10}, "cube", false},
        {"far left", {-60, 0, 10}, "cube", false},
        {"beyond the far clip", {0, 0, 2000}, "cube", false},
        // Its centre is out of view but its 10 by 10 surface reaches into it.
        {"ground beside", {-9, -3, 10}, "plane", true},
    };
    for (const auto& c : cases) Body(c.name, c.position, c.mesh);
    const auto& list = Frame();
    std::vector<std::string> drawn;
    // Finds each drawn case by its position. Exact comparison works because these bodies have no
    // parent and no scale or turn, so the translation is the position as given.
    for (const auto& instance : list.instances)
        for (const auto& c : cases)
            if (glm::vec3(instance.model[3]) == c.position) drawn.push_back(c.name);
    EXPECT_EQ(drawn, (std::vector<std::string>{"ahead", "ground beside"}));
    // The three are the cube behind, the one far to the left and the one past the far clip.
    EXPECT_EQ(list.culled, 3u);
}

TEST_F(DrawListTest, WorldMatricesComeDownTheHierarchyAndInactiveBranchesAreSkipped) {
    SceneObject& parent = scene().CreateObject("Parent");
    parent.SetLocalPosition({0, 0, 10});
    parent.SetLocalScale(glm::vec3(2.0f));
    parent.SetLocalEulerAngles({0, 90, 0});
    Body("child", {1, 0, 0}, "cube", glm::vec4(1), &parent);
    SceneObject& off = scene().CreateObject("Off", &parent);
    Body("hidden", {0, 0, 0}, "cube", glm::vec4(1), &off);
    off.SetActive(false);
    const auto& list = Frame();
    ASSERT_EQ(list.instances.size(), 1u);
    // Parent matrix times child matrix, in that order. "child" is the parent's first child because
    // it was made before "Off".
    const glm::mat4 expected = parent.LocalToWorld() * parent.children()[0]->LocalMatrix();
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            EXPECT_NEAR(list.instances[0].model[column][row], expected[column][row], 1e-5f);
    EXPECT_NEAR(list.instances[0].model[3].z, 8.0f, 1e-5f) << "turned 90 degrees, x becomes -z, scaled by 2";
}

// Bodies come from the component index with the world boxes they keep while nothing moves:
// each change below must be seen in the very next frame, culled or drawn.
TEST_F(DrawListTest, WhatABodyKeepsFollowsEveryChangeSeenInTheNextFrame) {
    // Worked out along z: a body at 8 under a parent at 2 is at 10, in view. Moving the parent to
    // -30 puts it at -22, and turning the parent round puts it at 2 - 8 = -6. A cube at -10 grown
    // by 30 reaches from -25 to 5. The last case keeps the local -10 under a parent at 20, which
    // gives 10.
    const struct {
        const char* name;
        bool drawnBefore;
        void (*change)(MeshDrawer& body, SceneObject& parent);
        bool drawnAfter;
    } cases[] = {
        {"moved from behind into view", false, [](MeshDrawer& b, SceneObject&) { b.object().SetLocalPosition({0, 0, 10}); }, true},
        {"its parent moved it out of view", true, [](MeshDrawer&, SceneObject& p) { p.SetLocalPosition({0, 0, -30}); }, false},
        {"its parent turned it round", true, [](MeshDrawer&, SceneObject& p) { p.SetLocalEulerAngles({0, 180, 0}); }, false},
        {"grown until it reaches into view", false, [](MeshDrawer& b, SceneObject&) { b.object().SetLocalScale(glm::vec3(30)); }, true},
        {"its drawer switched off", true, [](MeshDrawer& b, SceneObject&) { b.SetEnabled(false); }, false},
        {"its parent switched off", true, [](MeshDrawer&, SceneObject& p) { p.SetActive(false); }, false},
        {"moved under a parent in view", false, [](MeshDrawer& b, SceneObject& p) { b.object().SetParent(&p, false); }, true},
    };
    for (const auto& c : cases) {
        // Bodies in view start 8 ahead of a parent 2 ahead of the camera; the others 10 behind
        // the camera, beside a parent 20 ahead.
        SceneObject& parent = scene().CreateObject("Parent");
        const bool underParent = c.drawnBefore;
        parent.SetLocalPosition({0, 0, underParent ? 2 : 20});
        MeshDrawer& body = Body(c.name, {0, 0, underParent ? 8 : -10}, "cube", glm::vec4(1),
                                underParent ? &parent : nullptr);
        Steps(1);
        // Drawing before the change matters: it makes the renderer and the body keep their
        // results, which the change then has to undo.
        EXPECT_EQ(Frame().instances.size(), c.drawnBefore ? 1u : 0u) << c.name;
        c.change(body, parent);
        Steps(1);
        EXPECT_EQ(Frame().instances.size(), c.drawnAfter ? 1u : 0u) << c.name;
        // The body is still read after its parent was destroyed. Destroyed objects keep their
        // memory until the frame ends, which the step below brings about, so the order of these
        // three lines matters.
        scene().Destroy(parent);
        scene().Destroy(body.object());
        Steps(1);
    }

    // A renamed mesh brings its own box: a 10 by 10 plane beside the view reaches into it
    // where a cube in the same place does not.
    MeshDrawer& ground = Body("ground", {-9, -3, 10});
    EXPECT_EQ(Frame().culled, 1u);
    // The body itself has not moved; just the mesh name differs, so a box kept for the cube would
    // leave the plane culled.
    ground.mesh = "plane";
    EXPECT_EQ(Frame().instances.size(), 1u);
}

TEST_F(DrawListTest, AMaterialChangedAfterItWasDrawnIsSeenInTheNextFrame) {
    MeshDrawer& body = Body("body", {0, 0, 10});
    EXPECT_EQ(Frame().instances[0].color, glm::vec4(1.0f));
    // Changes the material in place, without telling the drawer, so the renderer has to notice by
    // itself.
    body.material->SetColor("_Color", {1, 0, 0, 1});
    EXPECT_EQ(Frame().instances[0].color, glm::vec4(1, 0, 0, 1));
    body.material->SetColor("_Color", {1, 0, 0, 0.5f});
    EXPECT_EQ(Frame().batches[0].pass, DrawPass::Transparent) << "turning see-through changes its pass";
    body.mesh = "plane";
    EXPECT_EQ(renderer_->meshes().name(Frame().batches[0].mesh), "plane") << "a renamed mesh is found again";
}

TEST_F(DrawListTest, ShadowsThenSeeThroughBodiesThenLiveParticlesOnlyInView) {
    Body("glass", {0, 0, 20}, "cube", {1, 1, 1, 0.5f});
    MeshDrawer& runner = Body("runner", {1, 1, 15});
    runner.object().CreateComponent<engine::BlobShadow>().radius = 0.5f;
    SceneObject& ahead = scene().CreateObject("Sparks");
    ahead.SetLocalPosition({0, 0, 10});
    auto& sparks = ahead.CreateComponent<engine::ParticleEmitter>();
    sparks.autoPlay = false;
    sparks.startColor = {1, 0.8f, 0, 1};
    // Emits at once, without a step, so the particles are there for the Frame() below; with auto
    // play off no others join them.
    sparks.Emit(5);
    SceneObject& behind = scene().CreateObject("Behind");
    behind.SetLocalPosition({0, 0, -10});
    auto& hidden = behind.CreateComponent<engine::ParticleEmitter>();
    hidden.autoPlay = false;
    hidden.Emit(3);
    const auto& list = Frame();
    EXPECT_EQ(Batches(), (std::vector<std::string>{"opaque cubex1", "shadows", "transparent cubex1", "particles"}));
    ASSERT_EQ(list.shadows.size(), 1u);
    EXPECT_NEAR(list.shadows[0].position.y, 0.0f, 0.05f) << "on the ground under the runner, not at its height";
    // A radius of 0.5 gives a quad one unit wide.
    EXPECT_EQ(list.shadows[0].size, 1.0f);
    ASSERT_EQ(list.particles.size(), 5u) << "the three behind the camera are culled";
    EXPECT_EQ(list.particles[0].color, glm::vec4(1, 0.8f, 0, 1));
    EXPECT_NEAR(list.particles[0].position.z, 10.0f, 1.01f);

    // Under a canvas the same particles are canvas pixels: UI dots, not world quads.
    SceneObject& canvas = scene().CreateObject("Canvas");
    canvas.CreateComponent<engine::Canvas>();
    // Keeps the local position, so the same emitter now counts in the canvas's space. The
    // particles must leave the world list, or they would be drawn twice.
    ahead.SetParent(&canvas, false);
    const auto& painted = Frame();
    EXPECT_TRUE(painted.particles.empty());
    ASSERT_EQ(painted.uiQuads.size(), 5u);
    EXPECT_EQ(painted.uiQuads[0].fill, engine::UiFill::Round);
}

// The liquid bar's look is the game's registered UI program: its quads go to that program, made
// from the file the game names, with the inputs its registration resolved to slots; plain UI
// stays plain.
TEST_F(DrawListTest, ImagesOfARegisteredProgramsShaderBecomeThatProgramsQuads) {
    // The bar's program is read from a file under this root, so the root has to be there before
    // the first frame draws.
    engine().resources().roots().AddRoot(DR_ASSETS_DIR);
    SceneObject& canvas = scene().CreateObject("Canvas");
    canvas.CreateComponent<engine::Canvas>();
    // Builds an image under the canvas with a material made from the named shader, and returns
    // that material so the test can set its values. The half-transparent image colour shows up in
    // the quad's alpha below.
    const auto image = [&](const char* shader) -> engine::Material& {
        SceneObject& object = scene().CreateObject(shader, &canvas);
        object.CreateComponent<engine::UIRect>();
        auto& picture = object.CreateComponent<engine::Image>();
        picture.color = {1, 1, 1, 0.5f};
        picture.material = std::make_shared<engine::Material>(*engine().System<engine::ShaderLibrary>().Find(shader));
        return *picture.material;
    };
    engine::Material& liquid = image("Shader Graphs/Bar");
    liquid.SetColor("_Color", {0, 0, 1, 1});
    liquid.SetColor("_BackgroundColor", {0.2f, 0, 0, 1});
    liquid.SetFloat("_Amount", 0.25f);
    liquid.SetFloat("_Rotation", 90.0f);
    liquid.SetFloat("_MovingAmount", 2.0f);
    liquid.SetFloat("_InsideNoiseIntensity", 0.5f);
    image("UI");

    const auto& list = Frame();
    ASSERT_EQ(list.uiQuads.size(), 2u);
    const engine::UiQuad& q = list.uiQuads[0];
    EXPECT_EQ(q.fill, engine::UiFill::Effect);
    // The material's blue times the image's colour: alpha 1 * 0.5 = 0.5.
    EXPECT_EQ(q.color, glm::vec4(0, 0, 1, 0.5f));
    EXPECT_EQ(q.background, glm::vec4(0.2f, 0, 0, 1));
    EXPECT_EQ(q.amount, 0.25f);
    // The three inputs without a field of their own travel together, in the order rotation, moving
    // amount, noise intensity.
    EXPECT_EQ(q.extra, glm::vec3(90, 2, 0.5f));
    EXPECT_EQ(list.uiQuads[1].fill, engine::UiFill::Plain);
    ASSERT_EQ(list.batches.size(), 2u) << "the program's quad and the plain one are two draws";
    ASSERT_EQ(backend_.programs().size(), 1u);
    // An index into the back end's programs; -1 stands for the engine's own drawing, which is why
    // the plain image adds no program.
    EXPECT_EQ(list.batches[0].program, 0);
    EXPECT_EQ(list.batches[1].program, -1);
    const engine::ProgramSource& program = backend_.programs()[0];
    EXPECT_EQ(program.role, engine::ShaderRole::Ui);
    EXPECT_TRUE(program.file.ends_with("Shaders/LiquidBar.glsl")) << program.file;
    EXPECT_NE(program.source.find("vec4 effect(vec2 p"), std::string::npos);
}

TEST_F(DrawListTest, UiIsPaintedByCanvasOrderThenHierarchyAndOnlyInsideCanvases) {
    // Makes a canvas at the root; a higher order is painted later, so it ends up on top.
    const auto canvas = [&](const std::string& name, int order) -> SceneObject& {
        SceneObject& object = scene().CreateObject(name);
        object.CreateComponent<engine::Canvas>().drawOrder = order;
        return object;
    };
    const auto image = [&](const std::string& name, SceneObject* parent, glm::vec4 color) -> engine::Image& {
        SceneObject& object = scene().CreateObject(name, parent);
        object.CreateComponent<engine::UIRect>();
        auto& picture = object.CreateComponent<engine::Image>();
        picture.color = color;
        return picture;
    };
    SceneObject& top = canvas("Top", 5);
    SceneObject& bottom = canvas("Bottom", -1);
    image("top first", &top, {1, 0, 0, 1});
    image("top second", &top, {1, 1, 0, 1});
    image("bottom", &bottom, {0, 1, 0, 1});
    image("loose", nullptr, {0, 0, 1, 1});
    // A canvas inside another is painted once, in its place and by the outer one's order.
    SceneObject& inner = canvas("Inner", -10);
    // The canvas was made at the root and becomes the third child of "Top", after its two images.
    inner.SetParent(&top, false);
    image("inner", &inner, {1, 1, 1, 1});
    Steps(1);
    std::vector<glm::vec4> painted;
    for (const auto& quad : Frame().uiQuads) painted.push_back(quad.color);
    // The colours tell the images apart. "Bottom" (-1) comes before "Top" (5), then Top's children
    // follow in order. The inner canvas's own -10 counts for nothing, or white would come first,
    // and the blue image outside any canvas is missing.
    EXPECT_EQ(painted, (std::vector<glm::vec4>{{0, 1, 0, 1}, {1, 0, 0, 1}, {1, 1, 0, 1}, {1, 1, 1, 1}}));
}

TEST_F(DrawListTest, SpritesDrawTheirPictureRectAndABrokenPictureIsReportedOnce) {
    SceneObject& ui = scene().CreateObject("Canvas");
    ui.CreateComponent<engine::Canvas>();
    // The rect is in picture pixels: x, y, width and height.
    const auto sprite = [&](const std::string& name, const std::string& texture, glm::vec4 rect) {
        SceneObject& object = scene().CreateObject(name, &ui);
        object.CreateComponent<engine::UIRect>();
        auto& image = object.CreateComponent<engine::Image>();
        image.sprite = std::make_shared<engine::Sprite>();
        image.sprite->texture = texture;
        image.sprite->rect = rect;
    };
    sprite("top row", "Textures/TwoRows", {0, 0, 4, 1});
    sprite("broken", "Textures/Broken", {0, 0, 1, 1});
    sprite("broken again", "Textures/Broken", {0, 0, 1, 1});
    Steps(1);
    const auto& list = Frame();
    ASSERT_EQ(list.uiQuads.size(), 3u) << "a broken picture still shows as its tinted rectangle";
    // Picks out the UI batch that has a picture. Its count of 1 shows that the two broken sprites
    // went into a batch without one.
    const engine::DrawBatch* pictured = nullptr;
    for (const auto& batch : list.batches)
        if (batch.pass == DrawPass::Ui && batch.texture >= 0) pictured = &batch;
    ASSERT_NE(pictured, nullptr);
    EXPECT_EQ(pictured->count, 1u);
    const engine::TextureData& picture = backend_.texture(pictured->texture);
    EXPECT_EQ(picture.width, 4);
    EXPECT_EQ(picture.rgba[0], 255) << "the picture's first row is its top row, red";
    const engine::UiQuad& quad = list.uiQuads[pictured->first];
    EXPECT_EQ(quad.uvMax.y, 0.0f) << "the rect's top edge is the picture's top row";
    // The picture is two rows high and the rect takes one, so it ends at 1 / 2. Texture v runs
    // down from the top row, which is why the quad's upper edge has the smaller v.
    EXPECT_EQ(quad.uvMin.y, 0.5f);
    // Two objects use the broken picture, yet there is one warning, and it names the first of
    // them.
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find("'Textures/Broken' (object 'Canvas/broken')"), std::string::npos) << warnings_[0];
    EXPECT_NE(warnings_[0].find("does not decode"), std::string::npos) << warnings_[0];
}

// A renderer made again (a lost context, a new window) starts with an empty registry, often at
// the old one's address: what drawers resolved for the old one must not be taken for its ids.
TEST_F(DrawListTest, ARendererMadeAgainResolvesEverythingAfresh) {
    SceneObject& holder = scene().CreateObject("Holder");
    holder.SetLocalPosition({0, 0, 10});
    holder.CreateComponent<engine::ModelDrawer>().model = "Models/Nested";
    MeshDrawer& box = Body("box", {1, 0, 10}, "plane");
    box.material->SetTexture("Textures/TwoRows");
    ASSERT_EQ(Frame().instances.size(), 2u);
    for (int again = 0; again < 2; ++again) {
        // The old renderer goes before the new one is built, so the new one can land at the same
        // address. Plain assignment would build it while the old one still exists.
        renderer_.reset();
        engine::RecordingBackend fresh;
        renderer_ = std::make_unique<engine::SceneRenderer>(engine(), fresh);
        renderer_->Draw({720, 1280});
        const auto& list = fresh.lastFrame();
        ASSERT_EQ(list.instances.size(), 2u);
        ASSERT_EQ(list.batches.size(), 2u);
        for (const auto& batch : list.batches) {
            // An id kept from the old renderer could lie outside the new registry, or name the
            // wrong mesh or picture.
            EXPECT_LT(batch.mesh, renderer_->meshes().count());
            if (batch.texture >= 0) {
                EXPECT_EQ(fresh.texture(batch.texture).height, 2);
            }
        }
        // The back end belongs to this round of the loop, while renderer_ outlives it, so the
        // renderer has to be dropped first.
        renderer_.reset();
    }
}

TEST_F(DrawListTest, AMaterialsPictureSplitsTheDrawOfItsMesh) {
    MeshDrawer& plain = Body("plain", {0, 0, 10});
    MeshDrawer& pictured = Body("pictured", {1, 0, 10});
    MeshDrawer& again = Body("pictured too", {2, 0, 10});
    pictured.material->SetTexture("Textures/TwoRows");
    // Sharing the material makes both bodies use one picture. All three bodies are cubes, so the
    // picture is what splits the draw into one body without and two with it.
    again.material = pictured.material;
    const auto& list = Frame();
    ASSERT_EQ(list.batches.size(), 2u) << "one draw per mesh and picture";
    EXPECT_EQ(list.batches[0].texture, -1);
    EXPECT_EQ(list.batches[0].count, 1u);
    EXPECT_GE(list.batches[1].texture, 0);
    EXPECT_EQ(list.batches[1].count, 2u);
    EXPECT_EQ(backend_.texture(list.batches[1].texture).height, 2);
    (void)plain;
}

TEST_F(DrawListTest, AModelDrawsEachPartWhereItsNodesPutItAndABadFileIsReportedOnce) {
    SceneObject& holder = scene().CreateObject("Holder");
    holder.SetLocalPosition({0, 0, 10});
    auto& drawer = holder.CreateComponent<engine::ModelDrawer>();
    drawer.model = "Models/Nested";
    drawer.color = {1, 1, 1, 0.5f};
    SceneObject& bad = scene().CreateObject("Bad");
    bad.CreateComponent<engine::ModelDrawer>().model = "Models/NoMesh";
    // Two drawers on one object, each with a different problem: a file that holds nothing to draw
    // and a file that is not there. Each must give its own warning.
    bad.CreateComponent<engine::ModelDrawer>().model = "Models/Absent";
    const auto& list = Frame();
    ASSERT_EQ(list.instances.size(), 1u);
    // The model's nodes shift the part by (-1, 2, 0), which is added to the holder's (0, 0, 10).
    EXPECT_EQ(glm::vec3(list.instances[0].model[3]), glm::vec3(-1, 2, 10));
    EXPECT_EQ(list.instances[0].color, glm::vec4(1, 0.5f, 0, 0.5f)) << "the base colour times the drawer's";
    EXPECT_EQ(list.batches[0].pass, DrawPass::Transparent);
    // Draws again so that the count below would also catch warnings repeated per frame.
    Frame();
    ASSERT_EQ(warnings_.size(), 2u);
    EXPECT_NE(warnings_[0].find("'Models/NoMesh' (object 'Bad')"), std::string::npos) << warnings_[0];
    EXPECT_NE(warnings_[0].find("draws nothing"), std::string::npos) << warnings_[0];
    EXPECT_NE(warnings_[1].find("no such model file"), std::string::npos) << warnings_[1];
}

}  // namespace

// A body program of the game's kind: four slots of each kind a material can give.
class ProgramDrawListTest : public DrawListTest {
protected:
    // Registers the shader after the base set-up. A property's place in this list is its slot
    // number: 0 colour, 1 speed, 2 strength, 3 pattern. A float travels in the x of a vec4, and
    // the texture property names its default picture.
    void SetUp() override {
        DrawListTest::SetUp();
        using engine::ShaderPropertyKind;
        glow_ = &engine().System<engine::ShaderLibrary>().Add(engine::Shader(
            "Test/Glow", engine::ShaderRole::Body,
            {{"_Color", ShaderPropertyKind::Color, glm::vec4(1.0f), {}},
             {"_Speed", ShaderPropertyKind::Float, {2, 0, 0, 0}, {}},
             {"_Strength", ShaderPropertyKind::Float, {0.5f, 0, 0, 0}, {}},
             {"_Pattern", ShaderPropertyKind::Texture, glm::vec4(0.0f), "Textures/TwoRows"}},
            true, "Shaders/Glow"));
    }
    // Swaps the plain material from Body() for a new one made from the shader, so each body starts
    // with the registered defaults.
    MeshDrawer& Glowing(const std::string& name, glm::vec3 position) {
        MeshDrawer& drawer = Body(name, position);
        drawer.material = std::make_shared<engine::Material>(*glow_);
        return drawer;
    }
    const engine::Shader* glow_ = nullptr;
};

// Names are resolved when the program is made; each frame sets a material's slots by number,
// once per material however many bodies share it, and a change shows in the next frame.
TEST_F(ProgramDrawListTest, AProgramsMaterialSetsItsSlotsByNumberOncePerFrame) {
    MeshDrawer& first = Glowing("glow", {0, 0, 10});
    Glowing("glow too", {1, 0, 10}).material = first.material;
    MeshDrawer& faster = Glowing("faster", {2, 0, 10});
    faster.material->SetFloat("_Speed", 6.0f);
    faster.material->SetColor("_Color", {1, 0, 0, 1});
    Body("plain", {3, 0, 10});

    const auto& list = Frame();
    ASSERT_EQ(backend_.programs().size(), 1u) << "one program, made on first use";
    const engine::ProgramSource& program = backend_.programs()[0];
    EXPECT_EQ(program.role, engine::ShaderRole::Body);
    ASSERT_EQ(program.slots.size(), 4u);
    EXPECT_EQ(program.slots[3].name, "_Pattern");
    EXPECT_EQ(program.slots[3].kind, engine::ShaderPropertyKind::Texture);
    EXPECT_NE(program.source.find("_Strength * sin"), std::string::npos);
    ASSERT_EQ(list.batches.size(), 3u) << "the two materials of the program and the plain body";
    // Two materials with four slots each make 8; a write per body would make 12, since three
    // bodies use the program.
    EXPECT_EQ(list.slotWrites.size(), 8u) << "each material's slots once, not each body's";

    // Collects the slot values set for one material in the last frame. Writes carry a batch, not a
    // material, so they are matched by the colour of the batch's first instance. That works while
    // the materials using the program differ in colour, here white and red; the plain body is
    // white too but has no slot writes.
    const auto slotsOf = [&](const engine::Material& material) {
        std::vector<std::pair<int, glm::vec4>> set;
        // Neither a picture id nor the -1 that means no picture, so the check below fails both
        // when the slot was not written and when it was written without a picture.
        int texture = -2;
        for (const auto& write : backend_.slotsSet()) {
            const DrawBatch& batch = list.batches[write.batch];
            if (list.instances[batch.first].color != material.look().color) continue;
            EXPECT_EQ(write.program, 0);
            if (write.slot == 3) {
                texture = write.texture;
            } else {
                set.emplace_back(write.slot, write.value);
            }
        }
        EXPECT_GE(texture, 0) << "the texture slot names the picture the material gives";
        return set;
    };
    using Slots = std::vector<std::pair<int, glm::vec4>>;
    EXPECT_EQ(slotsOf(*first.material), (Slots{{0, glm::vec4(1)}, {1, {2, 0, 0, 0}}, {2, {0.5f, 0, 0, 0}}}));
    // Speed and colour are this material's own; strength still has the registered default of 0.5.
    EXPECT_EQ(slotsOf(*faster.material), (Slots{{0, {1, 0, 0, 1}}, {1, {6, 0, 0, 0}}, {2, {0.5f, 0, 0, 0}}}));
    for (const DrawBatch& batch : list.batches) {
        if (batch.program < 0) {
            EXPECT_EQ(batch.slotCount, 0u) << "the engine's own program takes no slots";
        }
    }

    first.material->SetFloat("_Strength", 0.9f);
    Frame();
    // The new value arrives in the same slot, and the program count stays at 1: changing a value
    // does not make the program again.
    EXPECT_EQ(slotsOf(*first.material)[2], (std::pair<int, glm::vec4>{2, {0.9f, 0, 0, 0}}));
    EXPECT_EQ(backend_.programs().size(), 1u);
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// A program whose file is missing, or which the driver refuses, is reported once, naming the
// file and the reason; its materials draw as the engine's own, in their colour.
TEST_F(ProgramDrawListTest, AProgramThatCannotBeMadeDrawsPlainAfterOneErrorNamingItsFile) {
    const struct {
        const char* file;
        const char* refusal;
        const char* reason;
    } cases[] = {
        {"Shaders/Missing", "", "no such file"},
        {"Shaders/Glow", "0:3(12): error: `_Strenght' undeclared", "0:3(12): error: `_Strenght' undeclared"},
    };
    // The first case fails before the driver is asked, as there is no file to read. The second has
    // a file, but the back end refuses it, and the driver's own message must reach the log
    // unchanged.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The fixture's error list lasts for the whole test, so it is emptied to count this case's
        // errors alone.
        errors_.clear();
        engine::RecordingBackend backend;
        backend.RefusePrograms(c.refusal);
        renderer_ = std::make_unique<engine::SceneRenderer>(engine(), backend);
        const engine::Shader& shader = engine().System<engine::ShaderLibrary>().Add(engine::Shader(
            std::string("Test/") + c.file, engine::ShaderRole::Body,
            {{"_Color", engine::ShaderPropertyKind::Color, glm::vec4(1.0f), {}}}, true, c.file));
        MeshDrawer& body = Body("broken", {0, 0, 10});
        body.material = std::make_shared<engine::Material>(shader);
        body.material->SetColor("_Color", {0, 1, 0, 1});
        // Two frames, because a renderer that tried again each frame would report the error twice.
        for (int frame = 0; frame < 2; ++frame) renderer_->Draw({720, 1280});
        const auto& list = backend.lastFrame();
        ASSERT_EQ(list.batches.size(), 1u);
        EXPECT_EQ(list.batches[0].program, -1);
        // The fallback still takes the material's colour, so the body shows up green rather than
        // vanishing.
        EXPECT_EQ(list.instances[0].color, glm::vec4(0, 1, 0, 1));
        ASSERT_EQ(errors_.size(), 1u) << "once, not every frame";
        EXPECT_NE(errors_[0].find(std::string(c.file) + ".glsl"), std::string::npos) << errors_[0];
        EXPECT_NE(errors_[0].find(c.reason), std::string::npos) << errors_[0];
        // Dropped here because the back end it draws to ends with this case.
        renderer_.reset();
        scene().Destroy(body.object());
    }
}

// An emitter that names a picture draws its particles with it, one batch per run of emitters
// sharing a picture; one without draws soft dots as before, and so does one whose picture
// cannot be read, after one warning. Under a canvas the picture fills each particle's quad.
TEST_F(DrawListTest, ParticlesDrawTheirEmittersPictureOrSoftDots) {
    // Each emitter makes two particles at once, all at its own position since the radius is 0, and
    // all are in view 10 ahead.
    const auto emitter = [&](const char* name, float x, const char* texture) -> engine::ParticleEmitter& {
        SceneObject& object = scene().CreateObject(name);
        object.SetLocalPosition({x, 0, 10});
        auto& particles = object.CreateComponent<engine::ParticleEmitter>();
        particles.autoPlay = false;
        particles.shapeRadius = 0.0f;
        particles.texture = texture;
        particles.Emit(2);
        return particles;
    };
    emitter("stars", -2, "Textures/TwoRows");
    emitter("more stars", -1, "Textures/TwoRows");
    emitter("dots", 0, "");
    emitter("broken", 1, "Textures/NotThere");
    const auto& list = Frame();
    // Four emitters with two particles each give 8. The first two share a picture and fill
    // instances 0 to 3; "dots" and "broken" have none to draw and share the batch from 4 to 7.
    ASSERT_EQ(list.batches.size(), 2u) << "the pictured run, then the dots (the broken one's among them)";
    const DrawBatch& stars = list.batches[0];
    EXPECT_EQ(stars.pass, DrawPass::Particles);
    ASSERT_GE(stars.texture, 0);
    EXPECT_EQ(backend_.texture(stars.texture).height, 2);
    EXPECT_EQ(stars.first, 0u);
    EXPECT_EQ(stars.count, 4u);
    EXPECT_EQ(list.batches[1].texture, -1);
    EXPECT_EQ(list.batches[1].first, 4u);
    EXPECT_EQ(list.batches[1].count, 4u);
    // Kept as a plain number, because the next Frame() records a new list.
    const int picture = stars.texture;
    Frame();
    ASSERT_EQ(warnings_.size(), 1u) << "the missing picture, once";
    EXPECT_NE(warnings_[0].find("'Textures/NotThere' (object 'broken')"), std::string::npos) << warnings_[0];

    SceneObject& canvas = scene().CreateObject("Canvas");
    canvas.CreateComponent<engine::Canvas>();
    SceneObject& coins = scene().CreateObject("Coins", &canvas);
    auto& flying = coins.CreateComponent<engine::ParticleEmitter>();
    flying.autoPlay = false;
    flying.texture = "Textures/TwoRows";
    flying.Emit(1);
    const auto& painted = Frame();
    ASSERT_EQ(painted.uiQuads.size(), 1u);
    EXPECT_EQ(painted.uiQuads[0].fill, engine::UiFill::Plain);
    EXPECT_EQ(painted.uiQuads[0].uvMin, glm::vec2(0, 1)) << "upright: the picture's top row at the top";
    // The same id as before: the picture loaded for the world particles is used again for the UI.
    EXPECT_EQ(painted.batches.back().texture, picture);
}
