#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/Bounds.h"

// What the balance tools know of one level: the player's run and the things on its track, as
// measured from the level's own objects while the game ran them (see TrackSurvey).
//
// Time is counted in physics ticks from the press of the start button: contacts are found
// once a tick, so a tick is the finest step at which anything on the track can happen.

struct TimedBounds {
    std::uint32_t tick = 0;
    engine::Bounds bounds;
};

enum class TrackThingKind { Add, Multiply, Divide, Obstacle, Barrier, Squeeze, Finish };

struct TrackThing {
    TrackThingKind kind = TrackThingKind::Obstacle;
    std::int32_t value = 0;  // the gate's number
    std::string name;        // the object's path under the level
    // The collider's world box from each tick on where it changed, the first at tick 0; a
    // thing that never moves has one.
    std::vector<TimedBounds> boxes;
    // The player-centre z range over which the player's box can touch it.
    float z0 = 0.0f, z1 = 0.0f;

    const engine::Bounds& BoundsAt(std::uint32_t tick) const;
    bool Moves() const { return boxes.size() > 1; }
};

// Things close enough together along z that the player cannot change lanes between them: the
// player holds one lane through a row, and changes lanes only in the free track between rows.
struct TrackRow {
    float z0 = 0.0f, z1 = 0.0f;  // player-centre z range
    std::vector<std::size_t> things;
};

// The three sizes of the player's contact box: its own, and what two and three or more digits
// make of it (the digit display's widths).
constexpr std::size_t kBoxSizes = 3;

struct PlayerSpec {
    float speed = 0.0f;        // forward units a second
    float swerveSpeed = 0.0f;  // sideways units per pixel of drag per second
    float maxSwerve = 0.0f;    // largest sideways step in one frame
    float edgeX = 0.0f;        // the player's centre stays within ±edgeX
    glm::vec3 boxCenter{0.0f};
    std::array<glm::vec3, kBoxSizes> boxSizes{};
    std::int32_t startNumber = 1;
    std::int32_t punchCount = 6;   // attack budget, two an attack
    std::int32_t blowsToTake = 6;  // enemy blows it takes when it arrives at least as strong
    float kickPower = 0.0f;
};

struct BossSpec {
    std::int32_t number = 0;
    std::int32_t percentCount = 0;  // one player blow's share of it
    float attackTime = 0.0f;
};

// How close to a row the player holds the row's lane, and the frames a lane change is given
// beyond its sideways steps: one for the drag to reach the movement, one to spare.
constexpr float kLaneHold = 0.1f;
constexpr int kChangeSlackFrames = 2;

struct TrackModel {
    std::string level;  // the level description's resource path
    std::string title;  // as the level text shows it
    float dt = 1.0f / 30.0f;
    PlayerSpec player;
    BossSpec boss;
    float playerY = 0.0f;
    std::vector<float> playerZ;  // the running player's z at each tick
    std::vector<TrackThing> things;
    // Gates and obstacles that the player's box can never touch (outside the track's reach
    // across or up at every tick): no route meets them, most likely a position mistyped.
    std::vector<TrackThing> unreachable;
    std::vector<TrackRow> rows;  // in track order; the finish is in the last
    std::vector<float> lanes;    // the sideways positions a route may hold through a row
};
