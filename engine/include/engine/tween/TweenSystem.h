#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/EngineSystem.h"
#include "engine/tween/Axis.h"
#include "engine/tween/Ease.h"
#include "engine/tween/RotationMode.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenId.h"
#include "engine/tween/TweenOwner.h"
#include "engine/tween/TweenSequence.h"

namespace engine {

class SceneObject;
struct TweenRecord;
enum class TweenKind : std::uint8_t;

// Plays every tween and sequence of one engine, once a frame after the frame ticks, routines
// and delayed calls, on scaled time: a time scale of 0 freezes them all.
//
// Tweens live in a pool of records that are reused, so starting a tween allocates only what
// its callbacks need, and a frame of running tweens allocates nothing. A tween made during a
// frame plays from the next one. Callbacks may create, stop or finish any tween, their own
// included; records that end are only recycled after the frame's pass, so nothing in the
// pass ever follows a released record.
//
// Transform tweens belong to the object they move; value tweens and sequences to the owner
// they are given. A tween whose owner was destroyed is dropped without running a callback.
// A tween inside a sequence whose own object died is skipped by the sequence.
class TweenSystem : public EngineSystem {
public:

    explicit TweenSystem(Engine& engine);
    ~TweenSystem() override;

    void AfterFrameTick() override;

    Tween MoveTo(SceneObject& object, const glm::vec3& worldTarget, float duration);
    Tween MoveLocalTo(SceneObject& object, const glm::vec3& localTarget, float duration);
    Tween MoveAxisTo(SceneObject& object, Axis axis, float worldTarget, float duration);
    Tween MoveLocalAxisTo(SceneObject& object, Axis axis, float localTarget, float duration);
    // Targets are Euler angles in degrees, in the engine's convention (z, then x, then y).
    Tween TurnTo(SceneObject& object, const glm::vec3& worldDegrees, float duration,
                 RotationMode mode = RotationMode::Shortest);
    Tween TurnLocalTo(SceneObject& object, const glm::vec3& localDegrees, float duration,
                      RotationMode mode = RotationMode::Shortest);
    Tween ScaleLocalTo(SceneObject& object, const glm::vec3& localTarget, float duration);
    Tween ValueTo(TweenOwner owner, std::function<float()> get, std::function<void(float)> set, float target,
                  float duration);
    // `value` must live as long as `owner` (typically a field of the owning behaviour).
    Tween ValueTo(TweenOwner owner, float& value, float target, float duration);
    TweenSequence NewSequence(TweenOwner owner);

    // Every tween and sequence (not the ones inside a sequence) whose owner is `target`
    // jumps to its end and runs its finish callback, in the order they were made. Tweens made
    // by those callbacks are left running. Returns how many were finished.
    template <HasLifeToken T>
    int FinishAll(const T& target) {
        return FinishAllOf(&target);
    }
    // The same, ending them where they are without any callback.
    template <HasLifeToken T>
    int StopAll(const T& target) {
        return StopAllOf(&target);
    }

    // Tweens and sequences that are running, not counting those inside sequences.
    std::size_t runningCount() const;

private:
    friend class Tween;
    friend class TweenSequence;

    static constexpr std::uint32_t kChunkSize = 256;

    TweenRecord& Record(std::uint32_t index) const;
    TweenRecord* Find(TweenId id) const;
    TweenRecord* FindLive(TweenId id) const;
    bool IsLive(std::uint32_t index) const;
    std::uint32_t Acquire(const TweenOwner& owner, TweenKind kind);
    Tween MakeTransformTween(SceneObject& object, TweenKind kind, const glm::vec3& target, float duration);
    void Release(std::uint32_t index);
    void Sweep();

    void Advance(std::uint32_t index, double seconds);
    void PlayPasses(std::uint32_t index);
    void Seek(std::uint32_t index, float fraction);
    void SeekChild(std::uint32_t child, double localTime, bool reachedEnd);
    void AdvanceTimeline(std::uint32_t sequence, float position);
    void Rewind(std::uint32_t sequence);
    void Capture(std::uint32_t index);
    void Apply(std::uint32_t index, float eased);
    void NotifyProgress(std::uint32_t index);
    void Conclude(std::uint32_t index);
    void FinishRecord(std::uint32_t index);
    void Kill(std::uint32_t index);
    bool OwnerAlive(std::uint32_t index) const;

    // Called through the handles.
    TweenRecord* Configurable(TweenId id, const char* what, bool inSequenceToo);
    void ConfigureDelay(TweenId id, float seconds);
    void ConfigureEase(TweenId id, Ease ease);
    void ConfigurePasses(TweenId id, int passes);
    void ConfigureProgress(TweenId id, std::function<void()> callback);
    void ConfigureFinish(TweenId id, std::function<void()> callback);
    void Finish(TweenId id);
    void Stop(TweenId id);
    void AddToSequence(TweenId sequence, float at, bool atEnd, TweenId tween);
    void AddCall(TweenId sequence, float at, bool atEnd, std::function<void()> callback);
    void AddWait(TweenId sequence, float seconds);
    float SequenceLength(TweenId sequence) const;
    // A sequence's content is fixed once it plays; false (with an error logged) otherwise.
    bool CanEdit(TweenId sequence, const char* what) const;

    int FinishAllOf(const void* target);
    int StopAllOf(const void* target);

    std::vector<std::unique_ptr<TweenRecord[]>> chunks_;
    std::uint32_t recordCount_ = 0;
    std::vector<std::uint32_t> free_;
    // Top-level tweens and sequences in the order they were made; ended ones (and tweens that
    // moved into a sequence) leave it at the sweep after the frame's pass.
    std::vector<std::uint32_t> active_;
};

// The engine's tween system, the entry point game code uses:
// `Tweens(engine()).MoveTo(object(), target, 0.15f).OnFinish(...)`.
inline TweenSystem& Tweens(Engine& engine) {
    return engine.System<TweenSystem>();
}

}  // namespace engine
