#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/Handle.h"
#include "engine/tween/Axis.h"
#include "engine/tween/Ease.h"
#include "engine/tween/RotationMode.h"

namespace engine {

class SceneObject;

enum class TweenKind : std::uint8_t {
    Value,     // through a getter and a setter
    ValueRef,  // a float that lives as long as the owner
    Position,
    LocalPosition,
    PositionAxis,
    LocalPositionAxis,
    Rotation,
    LocalRotation,
    LocalScale,
    Sequence,
};

enum class RecordState : std::uint8_t { Free, Live, Dead };

inline constexpr std::uint32_t kNoRecord = UINT32_MAX;

// One step of a sequence's timeline: a tween (a child record) or a call.
struct SequenceEntry {
    float at = 0.0f;
    float span = 0.0f;  // the child's delay plus all its passes; 0 for a call
    std::uint32_t child = kNoRecord;
    std::function<void()> call;
    bool done = false;  // reached its end (or ran) in the current pass
};

// A tween or sequence in the pool. Released records keep the capacity of `entries`, so a
// sequence built in a reused record usually allocates nothing for its timeline.
struct TweenRecord {
    std::uint32_t generation = 0;
    RecordState state = RecordState::Free;
    TweenKind kind = TweenKind::Value;

    LifeTokenPtr ownerToken;
    const void* ownerAddress = nullptr;
    // The moved object of a transform tween; it is the owner, so it is valid while the owner
    // token is alive.
    SceneObject* object = nullptr;
    float* valueRef = nullptr;
    std::function<float()> getter;
    std::function<void(float)> setter;
    Axis axis = Axis::X;
    RotationMode rotationMode = RotationMode::Shortest;

    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    glm::quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat toRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool captured = false;  // the start value was taken; restarts go back to it

    float delay = 0.0f;
    float duration = 0.0f;  // of one pass; a sequence's is its timeline length
    Ease ease = kDefaultEase;
    int passes = 1;  // -1: endless
    int pass = 0;
    double delayLeft = 0.0;
    double passTime = 0.0;  // game time into the current pass
    std::int64_t createdFrame = 0;
    bool started = false;  // has been advanced or finished at least once
    bool finishing = false;

    std::uint32_t parent = kNoRecord;  // the sequence a tween belongs to
    std::function<void()> onProgress;
    std::function<void()> onFinish;

    std::vector<SequenceEntry> entries;  // sorted by `at`, ties in the order added
};

}  // namespace engine
