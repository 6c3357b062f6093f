#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <vector>

#include "ScriptParser.h"
#include "ScriptPlayer.h"
#include "ShippedGameDrawing.h"
#include "TestDirectory.h"
#include "TraceWriter.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/FontData.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/ModelData.h"
#include "engine/render/ModelDrawer.h"
#include "engine/render/RecordingBackend.h"
#include "engine/render/RenderContent.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "fight/EnemiesScript.h"
#include "gameplay/CharacterScript.h"
#include "ui/UITemplate.h"

namespace {

namespace fs = std::filesystem;
constexpr float kFrame = 1.0f / 30.0f;
constexpr glm::ivec2 kScreen{720, 1280};
// How much of the world may show through what lies behind a text: a dimming backdrop lets
// a light shape behind it (the boss's white eyes) read through a text's strokes.
constexpr float kMostSeenThrough = 0.05f;

struct Box {
    glm::vec2 min{1e9f};
    glm::vec2 max{-1e9f};
    void Add(glm::vec2 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    bool Meets(const Box& o) const { return glm::all(glm::lessThan(min, o.max)) && glm::all(glm::lessThan(o.min, max)); }
};

std::string Describe(const Box& b) {
    std::ostringstream out;
    out << "(" << b.min.x << ", " << b.min.y << ") to (" << b.max.x << ", " << b.max.y << ")";
    return out.str();
}

// Level 1 won by the playthrough script, headless, drawn by the renderer as the window draws it
// (the recording back end keeps what a frame draws, not its pixels).
class WorldBehindTheUITest : public ::testing::Test {
protected:
    WorldBehindTheUITest() : engine_(ShippedGameConfig("world-behind-the-ui")), renderer_(engine_, backend_) {
        engine_.System<engine::Input>().SetScreenSize(kScreen);
        AddBakedContent(renderer_);
        engine_.LoadScene("Boot");
    }
    // Where a world point lands on the canvas (pixels, y up) in the frame drawn last.
    glm::vec2 OnCanvas(const glm::vec3& point) const {
        const engine::DrawList& list = renderer_.lastList();
        const glm::vec4 clip = list.projection * list.view * glm::vec4(point, 1.0f);
        return (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * list.canvasSize;
    }
    // The canvas boxes of what `boss` (or the player) draws: its digits, and its face and
    // gloves where it shows them.
    std::vector<Box> DrawnOnCanvas(const engine::SceneObject& boss) const {
        std::vector<Box> boxes;
        std::vector<engine::MeshDrawer*> digits;
        boss.FindComponentsInChildren(digits);
        for (const engine::MeshDrawer* digit : digits) {
            if (!digit->object().activeInHierarchy() || !digit->mesh.starts_with("digit_")) continue;
            const engine::Bounds b = digit->worldBounds();
            Box box;
            for (int corner = 0; corner < 8; ++corner)
                box.Add(OnCanvas({corner & 1 ? b.max.x : b.min.x, corner & 2 ? b.max.y : b.min.y,
                                  corner & 4 ? b.max.z : b.min.z}));
            boxes.push_back(box);
        }
        std::vector<engine::ModelDrawer*> models;
        boss.FindComponentsInChildren(models);
        for (const engine::ModelDrawer* drawer : models) {
            if (!drawer->object().activeInHierarchy()) continue;
            auto [it, added] = models_.try_emplace(drawer->model);
            if (added) it->second = engine::ModelData::Load(fs::path(DR_ASSETS_DIR) / (drawer->model + ".gltf"));
            const engine::ModelData& model = it->second;
            Box box;
            for (const engine::ModelPart& part : model.parts) {
                const auto at = std::find(model.meshNames.begin(), model.meshNames.end(), part.mesh);
                const glm::mat4 toWorld = drawer->object().LocalToWorld() * part.transform;
                for (const engine::MeshVertex& v : model.meshes[static_cast<std::size_t>(at - model.meshNames.begin())].vertices)
                    box.Add(OnCanvas(glm::vec3(toWorld * glm::vec4(v.position, 1.0f))));
            }
            boxes.push_back(box);
        }
        return boxes;
    }

    // The pictures and texts shown under `panel`, with their boxes.
    static std::vector<std::pair<const engine::SceneObject*, Box>> Shown(const engine::SceneObject& panel) {
        std::vector<std::pair<const engine::SceneObject*, Box>> shown;
        std::vector<engine::UIRect*> rects;
        panel.FindComponentsInChildren(rects);
        for (const engine::UIRect* rect : rects) {
            const engine::SceneObject& element = rect->object();
            const auto* image = element.FindComponent<engine::Image>();
            const auto* text = element.FindComponent<engine::Text>();
            if (!element.activeInHierarchy() || !((image && image->color.a > 0.0f) || (text && !text->text.empty())))
                continue;
            const engine::PixelRect r = rect->rect();
            Box box;
            box.Add(r.min);
            box.Add(r.max());
            shown.emplace_back(&element, box);
        }
        return shown;
    }

    // Plays `player`'s script up to `seconds` of unscaled time; `each` runs after every frame.
    template <class Each>
    void PlayUntil(double seconds, ScriptPlayer& player, Each each) {
        while (engine_.time().unscaledTime() < seconds) {
            player.ApplyDue(engine_.time().unscaledTime());
            engine_.Step(kFrame);
            each();
        }
    }
    static std::vector<ScriptCommand> WinLevel1() {
        return ScriptParser::ParseFile(fs::path(DR_TEST_DATA_DIR) / "app/playthrough/win_level1.txt");
    }

    engine::Engine engine_;
    engine::RecordingBackend backend_;
    engine::SceneRenderer renderer_;
    TraceWriter trace_;
    mutable std::map<std::string, engine::ModelData> models_;
};

// The success panel comes up while the knocked-out boss lands in the camera's view, right
// behind the panel's stats: neither its face nor its number may show through the texts a
// player reads there (the pictures drawn behind a text must hide the world).
TEST_F(WorldBehindTheUITest, TheKnockedOutBossDoesNotShowThroughTheWinStats) {
    auto commands = WinLevel1();
    std::erase_if(commands, [](const ScriptCommand& c) { return c.time >= 30.5; });  // stay on the panel
    ScriptPlayer player(engine_, trace_, std::move(commands));
    PlayUntil(30.5, player, [] {});
    renderer_.Draw(kScreen);
    auto* ui = engine_.scene().FindFirst<Ostrale::Core::UI::UITemplate>();
    auto* boss = engine_.scene().FindFirst<EnemiesScript>();
    ASSERT_TRUE(ui && boss);
    const engine::SceneObject* panel = ui->successParent.Get();
    ASSERT_TRUE(panel && panel->activeInHierarchy()) << "the level was not won";
    const std::vector<Box> bossBoxes = DrawnOnCanvas(boss->object());

    // The panel in drawing order: each text against the pictures drawn before it.
    struct Picture {
        Box box;
        float alpha;
    };
    std::vector<Picture> drawn;
    int textsOverTheBoss = 0;
    std::vector<const engine::SceneObject*> stack{panel};
    while (!stack.empty()) {
        const engine::SceneObject* object = stack.back();
        stack.pop_back();
        if (!object->activeSelf()) continue;
        for (auto child = object->children().rbegin(); child != object->children().rend(); ++child)
            stack.push_back(*child);
        const auto* rect = object->FindComponent<engine::UIRect>();
        if (!rect) continue;
        const engine::PixelRect r = rect->rect();
        Box box;
        box.Add(r.min);
        box.Add(r.max());
        // An object's picture is drawn before its own text.
        if (const auto* image = object->FindComponent<engine::Image>(); image && image->color.a > 0.0f)
            drawn.push_back({box, image->color.a});
        if (const auto* text = object->FindComponent<engine::Text>(); text && !text->text.empty()) {
            for (const Box& body : bossBoxes) {
                if (!body.Meets(box)) continue;
                const Box behind{glm::max(box.min, body.min), glm::min(box.max, body.max)};
                float seen = 1.0f;
                for (const Picture& p : drawn)
                    if (glm::all(glm::lessThanEqual(p.box.min, behind.min)) &&
                        glm::all(glm::lessThanEqual(behind.max, p.box.max)))
                        seen *= 1.0f - p.alpha;
                ++textsOverTheBoss;
                EXPECT_LE(seen, kMostSeenThrough) << object->Path() << " '" << text->text << "' at " << Describe(box)
                                                  << ": the boss at " << Describe(body) << " shows through "
                                                  << seen * 100.0f << "%";
            }
        }
    }
    EXPECT_GT(textsOverTheBoss, 0) << "the boss lands clear of every text: the test shows nothing";
}

// On the way to the finish the player looks ahead to the boss, whose number it has to beat:
// nothing of the HUD shown in play (the pause button, the coin counter, the level's name) may
// cover the boss as the run camera sees it, from the start press to the finish gate.
TEST_F(WorldBehindTheUITest, TheHudLeavesTheBossAheadInView) {
    ScriptPlayer player(engine_, trace_, WinLevel1());
    int looks = 0, covered = 0;
    PlayUntil(14.0, player, [&] {  // the finish gate comes at 14 s
        if (engine_.time().frameCount() % 3 != 0) return;
        auto* ui = engine_.scene().FindFirst<Ostrale::Core::UI::UITemplate>();
        auto* boss = engine_.scene().FindFirst<EnemiesScript>();
        const engine::SceneObject* hud = ui ? ui->gameplayParent.Get() : nullptr;
        if (!hud || !hud->activeInHierarchy() || !boss) return;
        renderer_.Draw(kScreen);
        ++looks;
        const std::vector<Box> bossBoxes = DrawnOnCanvas(boss->object());
        for (const engine::SceneObject* panel : {hud, static_cast<const engine::SceneObject*>(ui->defaultParent.Get())})
            for (const auto& [element, box] : Shown(*panel))
                for (const Box& body : bossBoxes)
                    if (body.Meets(box) && ++covered <= 5)
                        ADD_FAILURE() << "at " << engine_.time().unscaledTime() << " s " << element->Path() << " at "
                                      << Describe(box) << " covers the boss at " << Describe(body);
    });
    EXPECT_GT(looks, 100) << "the run was not seen";
    EXPECT_EQ(covered, 0);
}

// The main menu shows the player's number standing on the track under the hint to swipe: on
// every phone shape from 9:16 to 9:21, the menu's pictures and texts leave it in view.
TEST_F(WorldBehindTheUITest, TheMenuLeavesThePlayersNumberInView) {
    ScriptPlayer player(engine_, trace_, {});
    PlayUntil(3.0, player, [] {});  // the menu is up and the number has turned to face the camera
    auto* ui = engine_.scene().FindFirst<Ostrale::Core::UI::UITemplate>();
    const auto* runner = engine_.scene().FindFirst<CharacterScript>();
    ASSERT_TRUE(ui && runner);
    const engine::SceneObject* menu = ui->mainMenuParent.Get();
    ASSERT_TRUE(menu && menu->activeInHierarchy());
    for (const int height : {1280, 1440, 1560, 1680}) {
        SCOPED_TRACE("screen 720x" + std::to_string(height));
        engine_.System<engine::Input>().SetScreenSize({720, height});
        engine_.Step(kFrame);
        renderer_.Draw({720, height});
        const std::vector<Box> digits = DrawnOnCanvas(runner->object());
        ASSERT_FALSE(digits.empty());
        for (const engine::SceneObject* panel : {menu, static_cast<const engine::SceneObject*>(ui->defaultParent.Get())})
            for (const auto& [element, box] : Shown(*panel))
                for (const Box& digit : digits)
                    EXPECT_FALSE(digit.Meets(box)) << element->Path() << " at " << Describe(box)
                                                   << " covers the player's number at " << Describe(digit);
    }
}

}  // namespace
