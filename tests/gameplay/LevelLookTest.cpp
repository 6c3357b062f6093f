#include "ShippedLevelWalk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/render/DrawList.h"
#include "engine/render/DrawListBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/MeshRegistry.h"
#include "engine/render/ModelDrawer.h"
#include "engine/render/RecordingBackend.h"
#include "engine/render/WorldText.h"
#include "fight/EnemiesScript.h"
#include "gameplay/CharacterScript.h"
#include "gameplay/GateLabel.h"

namespace {

// A colour as a body's program lights a face turned towards `normal`: the hemisphere's
// ambient and the sun's share, both as the draw list gives them for the level's sky. A level's
// look is judged lit, as a player sees it: a track's top takes about a third more light than
// its colour says, and more under some skies than others.
glm::vec3 Lit(const glm::vec3& colour, const glm::vec3& normal, const engine::DrawList& list) {
    const glm::vec3 ambient = glm::mix(list.groundAmbient, list.skyAmbient, normal.y * 0.5f + 0.5f);
    const float sun = std::max(glm::dot(normal, -list.lightDirection), 0.0f);
    return glm::min(colour * (ambient + glm::vec3(0.8f * sun)), glm::vec3(1.0f));
}

float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

float Luminance(const glm::vec3& c) { return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b); }

// The screen's contrast of two colours, 1 (none) to 21 (black on white).
float Contrast(const glm::vec3& a, const glm::vec3& b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// How far apart two colours look, lightness and hue together (CIE L*a*b*, 1976): a purple
// number on a green field is far apart though both are about as light; on a purple one, not.
float Difference(const glm::vec3& a, const glm::vec3& b) {
    auto lab = [](const glm::vec3& c) {
        const glm::vec3 l(Linear(c.r), Linear(c.g), Linear(c.b));
        const float x = (0.4124f * l.r + 0.3576f * l.g + 0.1805f * l.b) / 0.95047f;
        const float y = 0.2126f * l.r + 0.7152f * l.g + 0.0722f * l.b;
        const float z = (0.0193f * l.r + 0.1192f * l.g + 0.9505f * l.b) / 1.08883f;
        auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
        return glm::vec3(116.0f * f(y) - 16.0f, 500.0f * (f(x) - f(y)), 200.0f * (f(y) - f(z)));
    };
    return glm::length(lab(a) - lab(b));
}

glm::vec3 MaterialColour(const engine::SceneObject& object) {
    const auto* drawer = object.FindComponent<engine::MeshDrawer>();
    return drawer && drawer->material ? glm::vec3(drawer->material->GetColor("_Color")) : glm::vec3(1.0f);
}

// What a surface gives off whatever the light (a lava sea glows), added to its lit colour.
glm::vec3 Emission(const engine::SceneObject& object) {
    const auto* drawer = object.FindComponent<engine::MeshDrawer>();
    return drawer && drawer->material && drawer->material->HasProperty("_EmissionColor")
               ? glm::vec3(drawer->material->GetColor("_EmissionColor"))
               : glm::vec3(0.0f);
}

// The colour a number's digits are drawn in: a digit with no material is white.
glm::vec3 DigitColour(const engine::SceneObject& owner) {
    std::vector<engine::MeshDrawer*> drawers;
    owner.FindComponentsInChildren(drawers, true);
    for (const engine::MeshDrawer* d : drawers)
        if (d->mesh.starts_with("digit_")) return d->material ? glm::vec3(d->material->GetColor("_Color")) : glm::vec3(1.0f);
    ADD_FAILURE() << owner.Path() << " shows no digit";
    return glm::vec3(0.5f);
}

// The first object called `name` that draws a mesh, under a parent called `parent` if that is given.
const engine::SceneObject* FindNamed(const engine::SceneObject& object, const std::string& parent, const std::string& name) {
    if (object.name() == name && object.FindComponent<engine::MeshDrawer>() &&
        (parent.empty() || (object.parent() && object.parent()->name() == parent)))
        return &object;
    for (const engine::SceneObject* child : object.children())
        if (const engine::SceneObject* found = FindNamed(*child, parent, name)) return found;
    return nullptr;
}

// Each level is dressed in a look of its own (Levels/Materials/THEME, Track/Themes/THEME):
// whatever colours a look gives the track, the arena and the land, what is drawn over them
// stays readable. The track stands out from the land it runs through, the player's white
// number runs over the track (and, in a side lane, partly over the land: white on snow it was
// lost) and fights over the arena, the boss's number stands over the
// arena, a gate's label is read against the track through the gate's pane, and the gate's
// frame says in its colour whether it helps: none may melt into the ground it is seen
// against, as each would in a look of its own colour family.
TEST(LevelLookTest, EveryLevelsTrackAndArenaLeaveTheNumbersAndGatesReadable) {
    ForEachShippedLevel("level-look", [](engine::Engine& engine, std::size_t level) {
        SCOPED_TRACE("level index " + std::to_string(level));
        engine::RecordingBackend backend;
        engine::MeshRegistry meshes(backend);
        engine::DrawListBuilder builder(engine, meshes);
        engine::DrawList list;
        builder.Build({720, 1560}, list);
        ASSERT_TRUE(list.hasCamera);

        const engine::SceneObject* ground = nullptr;
        const engine::SceneObject* arena = nullptr;
        const engine::SceneObject* land = nullptr;
        for (const engine::SceneObject* root : engine.scene().roots()) {
            if (!ground) ground = FindNamed(*root, "Track", "Ground");
            if (!arena) arena = FindNamed(*root, "", "Arena");
            if (!land) land = FindNamed(*root, "", "Land");
        }
        ASSERT_NE(ground, nullptr);
        ASSERT_NE(arena, nullptr);
        ASSERT_NE(land, nullptr);
        const glm::vec3 up(0.0f, 1.0f, 0.0f), front(0.0f, 0.0f, -1.0f);  // faces the camera
        const glm::vec3 track = Lit(MaterialColour(*ground), up, list);
        const glm::vec3 field = Lit(MaterialColour(*arena), up, list);
        const glm::vec3 beside = glm::min(Lit(MaterialColour(*land), up, list) + Emission(*land), glm::vec3(1.0f));
        const glm::vec3 player = Lit(DigitColour(CharacterScript::Require().object()), front, list);
        const auto* boss = engine.scene().FindFirst<EnemiesScript>();
        ASSERT_NE(boss, nullptr);
        const glm::vec3 enemy = Lit(DigitColour(boss->object()), front, list);

        struct Seen {
            const char* what;
            glm::vec3 shown, behind;
            float contrast, difference;  // the least of each
        };
        std::vector<Seen> seen = {{"the player's digits on the track", player, track, 3.0f, 0.0f},
                                  {"the player's digits on the arena", player, field, 3.0f, 0.0f},
                                  {"the boss's digits on the arena", enemy, field, 0.0f, 50.0f},
                                  // A number in a side lane stands partly over the land seen beyond the kerbs.
                                  {"the player's digits on the land", player, beside, 3.0f, 0.0f},
                                  {"the track in the land beside it", track, beside, 0.0f, 20.0f}};
        std::vector<GateLabel*> gates;
        for (engine::SceneObject* root : engine.scene().roots()) root->FindComponentsInChildren(gates);
        ASSERT_FALSE(gates.empty());
        const GateLabel& gate = *gates.front();  // every gate's frame and label take the same colours
        seen.push_back({"a helping gate's frame on the track", Lit(gate.goodColor, front, list), track, 0.0f, 20.0f});
        seen.push_back({"a harming gate's frame on the track", Lit(gate.badColor, front, list), track, 0.0f, 20.0f});
        ASSERT_TRUE(gate.label);
        const engine::WorldText& label = *gate.label;
        // Its letters or their outline: a pale ground shows the outline, a dark one the fill.
        const bool fill = Contrast(glm::vec3(label.color), track) >= Contrast(glm::vec3(label.outlineColor), track);
        seen.push_back({fill ? "a gate's label on the track" : "a gate label's outline on the track",
                        glm::vec3(fill ? label.color : label.outlineColor), track, 4.5f, 0.0f});

        for (const Seen& s : seen) {
            const std::string colours = " (" + std::to_string(s.shown.r) + ", " + std::to_string(s.shown.g) + ", " +
                                        std::to_string(s.shown.b) + ") on (" + std::to_string(s.behind.r) + ", " +
                                        std::to_string(s.behind.g) + ", " + std::to_string(s.behind.b) + ")";
            EXPECT_GE(Contrast(s.shown, s.behind), s.contrast) << s.what << colours;
            EXPECT_GE(Difference(s.shown, s.behind), s.difference) << s.what << colours;
        }
    });
}

}  // namespace
