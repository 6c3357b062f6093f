/*
 * Turns a started session into a TrackModel by letting the player run the track untouched and
 * reading back what was recorded. Run copies the traits of player and boss, classifies the
 * colliders under the level root into candidates, hands those to a TrackRecorder and steps the
 * session until the player is past the finish. It then narrows each thing to the z range where
 * contact is possible, groups the things into rows and derives the lanes. Candidate i and the
 * recorder's box list i belong together, so the two must keep the same order. Afterwards the
 * session is spent: the run is over and the contact box stays off.
 */
#include "designer/TrackSurvey.h"

#include <algorithm>
#include <cmath>

#include "core/level/LevelBrain.h"
#include "designer/LevelSession.h"
#include "designer/TrackRecorder.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshDrawer.h"
#include "fight/EnemiesScript.h"
#include "gameplay/BarrierClamp.h"
#include "gameplay/BarrierScript.h"
#include "gameplay/CharacterScript.h"
#include "gameplay/NumberScript.h"
#include "gameplay/SwerveMovement.h"
#include "ui/UpgradeManager.h"

namespace {

// The contact box the digit display gives the player for two digits and for three or four
// (CharacterScript's SetNumberPosition).
constexpr glm::vec3 kTwoDigitBox{2.7f, 2.0f, 0.65f};
constexpr glm::vec3 kWideBox{4.0f, 1.5f, 0.65f};

// Seconds of track beyond the time the finish would take, before a survey gives up.
constexpr float kSurveySlack = 20.0f;

// A collider worth watching, not yet measured. Its kind has no default, so it means something only
// once Classify has returned true.
struct Candidate {
    TrackThingKind kind;
    std::int32_t value = 0;
    engine::Handle<engine::BoxCollider> collider;
    std::string name;
};

// The root's own name is left out: a Gate under Row under the root becomes "Row/Gate".
std::string PathUnder(const engine::SceneObject& object, const engine::SceneObject& root) {
    std::string path = object.name();
    for (const engine::SceneObject* p = object.parent(); p && p != &root; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

// Tags are tested before components, so an object tagged Obstacle that also carries a
// BarrierScript counts as an obstacle. On false, `out` may already hold a kind and must be
// discarded.
bool Classify(const engine::SceneObject& object, Candidate& out) {
    const NumberScript* number = object.FindComponent<NumberScript>();
    if (object.CompareTag("Number")) out.kind = TrackThingKind::Add;
    else if (object.CompareTag("Multiplication")) out.kind = TrackThingKind::Multiply;
    else if (object.CompareTag("Division")) out.kind = TrackThingKind::Divide;
    else if (object.CompareTag("Obstacle")) out.kind = TrackThingKind::Obstacle;
    else if (object.CompareTag("FinishGate")) out.kind = TrackThingKind::Finish;
    else if (object.FindComponent<BarrierScript>()) out.kind = TrackThingKind::Barrier;
    else if (object.FindComponent<BarrierClamp>()) out.kind = TrackThingKind::Squeeze;
    else return false;
    const bool gate = out.kind == TrackThingKind::Add || out.kind == TrackThingKind::Multiply ||
                      out.kind == TrackThingKind::Divide;
    if (gate && !number) return false;  // the game ignores a gate without a number too
    out.value = gate ? number->myNumber : 0;
    return true;
}

// With edge 2, a still gate centred at 1.2 and a squeeze from -0.5 to 0.5, the lanes are -2, -0.5,
// 0, 0.5, 1.2 and 2.
std::vector<float> LanesOf(const TrackModel& model) {
    const float edge = model.player.edgeX;
    std::vector<float> lanes{-edge, 0.0f, edge};
    for (const TrackThing& thing : model.things) {
        const engine::Bounds& box = thing.boxes.front().bounds;
        switch (thing.kind) {
            case TrackThingKind::Squeeze:
                lanes.push_back(box.min.x);
                lanes.push_back(box.max.x);
                break;
            case TrackThingKind::Barrier:
            case TrackThingKind::Finish:
                break;
            default:
                // A moving thing has no one centre to aim for, so it offers no lane.
                if (!thing.Moves()) lanes.push_back(box.center().x);
        }
    }
    // The small tolerance keeps lanes that sit on the edge but differ from it by rounding.
    std::erase_if(lanes, [&](float x) { return std::fabs(x) > edge + 1e-4f; });
    std::sort(lanes.begin(), lanes.end());
    // Needs the sort above, since unique compares neighbours only. Each lane is measured against
    // the last one kept: of 1.00, 1.04 and 1.08 the middle one goes and 1.08 stays.
    lanes.erase(std::unique(lanes.begin(), lanes.end(), [](float a, float b) { return std::fabs(a - b) < 0.05f; }),
                lanes.end());
    return lanes;
}

}  // namespace

// Gives the last box recorded at or before the tick: with boxes at ticks 0, 5 and 9, tick 7 finds
// 9 as the first later one and steps back to 5. The list must be non-empty and in tick order.
const engine::Bounds& TrackThing::BoundsAt(std::uint32_t tick) const {
    auto after = std::upper_bound(boxes.begin(), boxes.end(), tick,
                                  [](std::uint32_t t, const TimedBounds& b) { return t < b.tick; });
    return after == boxes.begin() ? boxes.front().bounds : std::prev(after)->bounds;
}

TrackModel TrackSurvey::Run(LevelSession& session) {
    TrackModel model;
    model.level = session.levelPath();
    model.title = session.title();
    model.dt = session.dt();

    CharacterScript& character = session.player();
    engine::SceneObject& player = character.object();
    auto* movement = player.FindComponent<SwerveMovement>();
    auto* box = player.FindComponent<engine::BoxCollider>();
    if (!movement || !box) throw DesignError(model.level + ": the player has no SwerveMovement or contact box");
    const auto* mesh = player.FindComponent<engine::MeshDrawer>();
    const float width = mesh ? mesh->worldBounds().size().x : 0.0f;

    PlayerSpec& traits = model.player;
    traits.speed = movement->speed;
    traits.swerveSpeed = movement->SwerveSpeed();
    traits.maxSwerve = movement->MaxSwerveAmount();
    // The centre stops half a mesh width short of the clamp: clamp 3 and width 1 give 2.5. Without
    // a mesh the width is 0, and a mesh wider than the clamp allows pins the player to the middle.
    traits.edgeX = std::max(0.0f, movement->ClampPositionX() - width / 2.0f);
    traits.boxCenter = box->center;
    traits.boxSizes = {box->size, kTwoDigitBox, kWideBox};
    traits.startNumber = character.Number();
    traits.punchCount = character.punchCount;
    traits.blowsToTake = character.myPunchCount();
    traits.kickPower = UpgradeManager::Require().kickPower;
    // The frame limit below divides by the speed.
    if (traits.speed <= 0.0f) throw DesignError(model.level + ": the player's speed is not above 0");

    EnemiesScript& boss = session.boss();
    if (const auto* number = boss.object().FindComponent<NumberScript>()) model.boss.number = number->myNumber;
    model.boss.percentCount = boss.percentCount;
    model.boss.attackTime = boss.attackTime;

    auto* levels = Ostrale::Core::Level::LevelBrain::Instance();
    engine::SceneObject* root = levels ? levels->currentLevelObject.Get() : nullptr;
    if (!root) throw DesignError(model.level + ": no level was built");
    std::vector<engine::BoxCollider*> colliders;
    root->FindComponentsInChildren(colliders);
    std::vector<Candidate> candidates;
    for (engine::BoxCollider* collider : colliders) {
        const engine::SceneObject& object = collider->object();
        // The player's and boss's own colliders may lie under the level root too, and they are not
        // things on the track.
        if (object.IsDescendantOf(player) || &object == &player || object.IsDescendantOf(boss.object())) continue;
        Candidate candidate;
        if (!Classify(object, candidate)) continue;
        candidate.collider = collider;
        candidate.name = PathUnder(object, *root);
        candidates.push_back(std::move(candidate));
    }
    const auto finish = std::find_if(candidates.begin(), candidates.end(),
                                     [](const Candidate& c) { return c.kind == TrackThingKind::Finish; });
    if (finish == candidates.end()) throw DesignError(model.level + ": the level has no finish gate");
    // The far side of the gate, so that the run covers its whole depth.
    const float finishZ = finish->collider->worldBounds().max.z;

    std::vector<engine::Handle<engine::BoxCollider>> watched;
    for (const Candidate& c : candidates) watched.push_back(c.collider);
    TrackRecorder& recorder = session.engine().scene().CreateObject("TrackRecorder").CreateComponent<TrackRecorder>();
    recorder.Watch(player, std::move(watched));

    box->SetEnabled(false);
    const float halfDepth = box->size.z / 2.0f;
    // Bounds the loop in case the player gets stuck. A finish at 100 with speed 10 and 30 frames a
    // second allows 10 + 20 seconds, about 900 frames.
    const int frameLimit = static_cast<int>((finishZ / traits.speed + kSurveySlack) / model.dt);
    for (int frame = 0; frame < frameLimit; ++frame) {
        session.Step();
        const auto& positions = recorder.playerPositions();
        if (!positions.empty() && positions.back().z - halfDepth > finishZ + 1.0f) break;
    }
    const auto& positions = recorder.playerPositions();
    // Running out of frames and never having recorded a position both end here; the game's first
    // error, if there is one, is added as the likely cause.
    if (positions.empty() || positions.back().z - halfDepth <= finishZ)
        throw DesignError(model.level + ": the player does not reach the finish gate in the time the track takes" +
                          (session.firstError().empty() ? "" : " (the game stopped on: " + session.firstError() + ")"));
    model.playerY = positions.front().y;
    model.playerZ.reserve(positions.size());
    for (const glm::vec3& p : positions) model.playerZ.push_back(p.z);

    // Where the player's box can reach across and up the track: things outside it at every
    // tick (a pendulum's far swing, a hammer's raised head) cannot be touched then.
    float yLow = 1e9f, yHigh = -1e9f, halfWide = 0.0f;
    // The digits can change on the way, so the extremes over all three sizes are taken. If the
    // widest box is 4.0 across, halfWide is 2.0, and an edgeX of 2.5 gives a reach of 4.5.
    for (const glm::vec3& size : traits.boxSizes) {
        yLow = std::min(yLow, positions.front().y + traits.boxCenter.y - size.y / 2.0f);
        yHigh = std::max(yHigh, positions.front().y + traits.boxCenter.y + size.y / 2.0f);
        halfWide = std::max(halfWide, size.x / 2.0f);
    }
    const float reach = traits.edgeX + halfWide;
    auto& boxes = recorder.boxes();
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (boxes[i].empty()) continue;
        TrackThing thing;
        thing.kind = candidates[i].kind;
        thing.value = candidates[i].value;
        thing.name = candidates[i].name;
        thing.boxes = std::move(boxes[i]);
        // The range starts inverted and only boxes within reach can turn it round, so z0 still
        // above z1 afterwards means that no recorded box could be touched.
        float z0 = 1e9f, z1 = -1e9f;
        for (const TimedBounds& timed : thing.boxes) {
            const engine::Bounds& b = timed.bounds;
            if (b.max.y < yLow || b.min.y > yHigh || b.max.x < -reach || b.min.x > reach) continue;
            z0 = std::min(z0, b.min.z);
            z1 = std::max(z1, b.max.z);
        }
        if (z0 > z1) {
            // Barriers and squeezes out of reach are dropped without being listed.
            if (thing.kind != TrackThingKind::Barrier && thing.kind != TrackThingKind::Squeeze)
                model.unreachable.push_back(std::move(thing));
            continue;
        }
        // Widened from the thing's own extent to player-centre positions: a box from 10 to 11 with
        // a half depth of 0.325 becomes 9.675 to 11.325.
        thing.z0 = z0 - halfDepth;
        thing.z1 = z1 + halfDepth;
        model.things.push_back(std::move(thing));
    }

    // Indices are sorted instead of the things, so model.things keeps the level's order, which the
    // final sort within each row relies on.
    std::vector<std::size_t> order(model.things.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return model.things[a].z0 < model.things[b].z0; });
    for (std::size_t index : order) {
        const TrackThing& thing = model.things[index];
        // If a row ends at 12, a thing starting at 12.8 joins it and one starting at 13.2 opens a
        // new row.
        if (model.rows.empty() || thing.z0 > model.rows.back().z1 + kRowGap) {
            model.rows.push_back({thing.z0, thing.z1, {}});
        }
        TrackRow& row = model.rows.back();
        // A long thing can outlast one that starts later, so the row's end must never move back.
        row.z1 = std::max(row.z1, thing.z1);
        row.things.push_back(index);
    }
    // Within a row the things keep the level's order, which is the order in which contacts
    // of one tick are delivered.
    for (TrackRow& row : model.rows) std::sort(row.things.begin(), row.things.end());
    model.lanes = LanesOf(model);
    return model;
}
