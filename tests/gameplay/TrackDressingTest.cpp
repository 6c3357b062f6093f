#include "ShippedLevelWalk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/ModelData.h"
#include "engine/render/ModelDrawer.h"
#include "gameplay/BarrierScript.h"

namespace {

// Every level look's section (Models/TrackSection_NAME) has the plain one's shape.
constexpr const char* kSectionModel = "Models/TrackSection";

struct Span {
    float from, to;
};

// The section model's extent along z, from the file the level generator's template draws.
Span SectionLength() {
    const engine::ModelData model = engine::ModelData::Load(std::string(DR_ASSETS_DIR) + "/" + kSectionModel + ".gltf");
    Span span{1e30f, -1e30f};
    for (const engine::MeshData& mesh : model.meshes) {
        const engine::Bounds box = mesh.bounds();
        span.from = std::min(span.from, box.min.z);
        span.to = std::max(span.to, box.max.z);
    }
    return span;
}

void Walk(const engine::SceneObject& object, const Span& length, std::vector<Span>& sections,
          const engine::SceneObject*& ground, std::vector<std::string>& colliders) {
    if (!object.activeInHierarchy()) return;
    const auto* model = object.FindComponent<engine::ModelDrawer>();
    if (model && model->model.starts_with(kSectionModel)) {
        const float z = object.LocalToWorld()[3].z;
        const float stretch = glm::length(glm::vec3(object.LocalToWorld()[2]));
        sections.push_back({z + length.from * stretch, z + length.to * stretch});
        std::vector<engine::Collider*> found;
        object.FindComponentsInChildren(found);
        if (!found.empty()) colliders.push_back(object.Path());
    }
    if (object.name() == "Ground" && object.parent() && object.parent()->name() == "Track" &&
        object.FindComponent<engine::MeshDrawer>())
        ground = &object;
    for (const engine::SceneObject* child : object.children()) Walk(*child, length, sections, ground, colliders);
}

// The kerbs and lane marks are laid out by the level generator (and by hand in the levels made
// by hand): every shipped level's track must show them from its first metre to its last, with
// no gap and nothing that collides, so the balance of the level stays what it was.
TEST(TrackDressingTest, KerbsAndLaneMarksRunTheWholeTrackOfEveryShippedLevel) {
    const Span length = SectionLength();
    ASSERT_GT(length.to - length.from, 1.0f);
    ForEachShippedLevel("track-dressing", [&](engine::Engine& engine, std::size_t level) {
        std::vector<Span> sections;
        const engine::SceneObject* ground = nullptr;
        std::vector<std::string> colliders;
        for (const engine::SceneObject* root : engine.scene().roots()) Walk(*root, length, sections, ground, colliders);
        ASSERT_NE(ground, nullptr) << "level index " << level << " has no Track/Ground";
        EXPECT_TRUE(colliders.empty()) << "level index " << level << ": " << colliders.front() << " collides";
        const engine::Bounds track = ground->FindComponent<engine::MeshDrawer>()->worldBounds();
        std::sort(sections.begin(), sections.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
        float covered = track.min.z;
        for (const Span& s : sections) {
            EXPECT_LE(s.from, covered + 0.01f) << "level index " << level << ": no kerbs from z " << covered;
            covered = std::max(covered, s.to);
        }
        EXPECT_GE(covered, track.max.z - 0.01f) << "level index " << level << ": the kerbs end at z " << covered
                                                << ", the track at z " << track.max.z;
        for (const Span& s : sections)
            EXPECT_LE(s.to, track.max.z + 0.01f) << "level index " << level << ": kerbs past the track";
    });
}

// What costs the player (a block takes 10 off) and what pushes it back (a squeeze's walls)
// must stand out from the track it stands on: a drawer with no material is drawn white, the
// white of the lane marks and kerbs, and the blocks and walls of every level were.
void CollectHazards(const engine::SceneObject& object, bool inHazard, std::vector<const engine::MeshDrawer*>& out) {
    if (!object.activeInHierarchy()) return;
    inHazard = inHazard || object.CompareTag("Obstacle") || object.FindComponent<BarrierScript>();
    if (const auto* drawer = object.FindComponent<engine::MeshDrawer>(); drawer && inHazard) out.push_back(drawer);
    for (const engine::SceneObject* child : object.children()) CollectHazards(*child, inHazard, out);
}

TEST(TrackDressingTest, ObstaclesAndBarriersStandOutFromTheTrack) {
    const Span length = SectionLength();
    std::size_t seen = 0;
    ForEachShippedLevel("track-hazards", [&](engine::Engine& engine, std::size_t level) {
        std::vector<Span> sections;
        const engine::SceneObject* ground = nullptr;
        std::vector<std::string> colliders;
        std::vector<const engine::MeshDrawer*> hazards;
        for (const engine::SceneObject* root : engine.scene().roots()) {
            Walk(*root, length, sections, ground, colliders);
            CollectHazards(*root, false, hazards);
        }
        ASSERT_NE(ground, nullptr);
        const auto* groundMaterial = ground->FindComponent<engine::MeshDrawer>()->material.get();
        ASSERT_NE(groundMaterial, nullptr);
        const glm::vec3 track(groundMaterial->GetColor("_Color"));
        seen += hazards.size();
        for (const engine::MeshDrawer* drawer : hazards) {
            SCOPED_TRACE("level index " + std::to_string(level) + ", " + drawer->object().Path());
            ASSERT_NE(drawer->material, nullptr) << "drawn white, as the lane marks";
            const glm::vec3 colour(drawer->material->GetColor("_Color"));
            EXPECT_GT(glm::distance(colour, glm::vec3(1.0f)), 0.35f) << "as white as the lane marks";
            EXPECT_GT(glm::distance(colour, track), 0.35f) << "the colour of the track";
        }
    });
    EXPECT_GT(seen, 0u) << "no level has a block or a wall";
}

}  // namespace
