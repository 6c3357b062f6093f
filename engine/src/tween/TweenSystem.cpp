/*
 * Pools records for tweens and sequences and plays them once per frame. Acquire hands out a
 * record, AfterFrameTick walks the active ones, Advance uses up the delay, PlayPasses counts
 * passes, and Seek turns a fraction of a pass into a value, or into a timeline position for a
 * sequence, which then drives its children. Ending a tween only marks its record dead. Sweep gives
 * records back after the walk, so references held across game callbacks stay valid.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

#include "engine/EulerAngles.h"
#include "engine/PortableMath.h"
#include "engine/SceneObject.h"
#include "tween/TweenRecord.h"

namespace engine {

namespace {
// Timeline steps a new record has room for; a longer sequence makes its list grow, and the record
// keeps that room when reused.
constexpr std::size_t kSequenceRoom = 6;
}  // namespace

namespace {

// A sequence whose passes are far shorter than a frame would otherwise run thousands of
// passes in one update; past this many the leftover whole passes are dropped.
constexpr int kMaxPassesPerUpdate = 1000;

// Negative, infinite and NaN times all become 0, so later arithmetic only meets finite,
// non-negative lengths.
float Seconds(float seconds) {
    return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
}

// Euler angles of a rotation read in (-180, 180], the start of a Beyond360 turn.
glm::vec3 SignedEuler(const glm::quat& rotation) {
    glm::vec3 degrees = QuatToEuler(rotation);
    // 270 becomes -90 and 180 stays, so a turn from there to 90 goes forward through 180 degrees.
    for (int i = 0; i < 3; ++i)
        if (degrees[i] > 180.0f) degrees[i] -= 360.0f;
    return degrees;
}

// The ends return the stored rotations, so landing and restarting do not depend on interpolation.
glm::quat Turn(const TweenRecord& r, float t) {
    if (t <= 0.0f) return r.fromRotation;
    if (t >= 1.0f) return r.toRotation;
    if (r.rotationMode == RotationMode::Shortest) return portable::Slerp(r.fromRotation, r.toRotation, t);
    // Mixing the angles keeps whole turns: from 0 to 720, t = 0.25 gives 180, whereas the two end
    // rotations alone look the same.
    return EulerToQuat(glm::mix(r.from, r.to, t));
}

}  // namespace

// The lists are made big enough for a busy level at once, and every record of a new chunk
// gets room for a sequence of a few steps, so that starting tweens in the middle of play
// allocates nothing.
TweenSystem::TweenSystem(Engine& engine) : EngineSystem(engine) {
    chunks_.reserve(64);
    free_.reserve(4 * kChunkSize);
    active_.reserve(4 * kChunkSize);
}

// Defined here because destroying the chunks needs the complete TweenRecord type.
TweenSystem::~TweenSystem() = default;

// Chunks are separate arrays, so a record keeps its address when chunks_ grows. The index must be
// below recordCount_; it is not checked.
TweenRecord& TweenSystem::Record(std::uint32_t index) const {
    return chunks_[index / kChunkSize][index % kChunkSize];
}

// Generation 0 matches nothing, and a reused record has a new generation, so old handles fail. A
// dead record is still found until Sweep releases it.
TweenRecord* TweenSystem::Find(TweenId id) const {
    if (id.generation == 0 || id.index >= recordCount_) return nullptr;
    TweenRecord& r = Record(id.index);
    return r.generation == id.generation && r.state != RecordState::Free ? &r : nullptr;
}

TweenRecord* TweenSystem::FindLive(TweenId id) const {
    TweenRecord* r = Find(id);
    return r && IsLive(id.index) ? r : nullptr;
}

bool TweenSystem::OwnerAlive(std::uint32_t index) const {
    const TweenRecord& r = Record(index);
    return r.ownerToken && r.ownerToken->alive;
}

// The state alone is not enough, because an owner can die before the next tick marks its tweens
// dead.
bool TweenSystem::IsLive(std::uint32_t index) const {
    return Record(index).state == RecordState::Live && OwnerAlive(index);
}

// Takes a freed record if there is one, else the next unused one, and adds it to active_. The
// fields not set here hold their defaults, because Release resets them.
std::uint32_t TweenSystem::Acquire(const TweenOwner& owner, TweenKind kind) {
    assert(owner.token && "a tween needs an owner");
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        // The count is a multiple of the chunk size exactly when the chunks so far are full.
        if (recordCount_ % kChunkSize == 0) {
            chunks_.push_back(std::make_unique<TweenRecord[]>(kChunkSize));
            for (std::uint32_t i = 0; i < kChunkSize; ++i) chunks_.back()[i].entries.reserve(kSequenceRoom);
        }
        index = recordCount_++;
    }
    TweenRecord& r = Record(index);
    // Wraps to 1, since 0 means no tween.
    r.generation = r.generation == UINT32_MAX ? 1 : r.generation + 1;
    r.state = RecordState::Live;
    r.kind = kind;
    r.ownerToken = owner.token;
    r.ownerAddress = owner.address;
    r.createdFrame = engine().time().frameCount();
    active_.push_back(index);
    return index;
}

// Children go first, while the entries still name them. Sequences cannot be nested, so this
// recurses one level at most.
void TweenSystem::Release(std::uint32_t index) {
    TweenRecord& r = Record(index);
    for (const SequenceEntry& entry : r.entries)
        if (entry.child != kNoRecord) Release(entry.child);
    const std::uint32_t generation = r.generation;
    // The list is set aside so that the reset below does not throw away its capacity.
    std::vector<SequenceEntry> entries = std::move(r.entries);
    entries.clear();
    r = TweenRecord{};
    // The generation survives the reset so that the next Acquire can count on from it and outdate
    // old handles.
    r.generation = generation;
    r.entries = std::move(entries);
    free_.push_back(index);
}

void TweenSystem::Sweep() {
    std::erase_if(active_, [this](std::uint32_t index) {
        TweenRecord& r = Record(index);
        // A tween that moved into a sequence is released with it (perhaps already, above).
        if (r.state == RecordState::Free || r.parent != kNoRecord) return true;
        // An owner may have died during the walk, after its record was visited.
        if (r.state == RecordState::Live && !OwnerAlive(index)) Kill(index);
        if (r.state != RecordState::Dead) return false;
        Release(index);
        return true;
    });
}

// The object is also the owner. Its start value is not read here but when the tween first plays,
// after any delay, so it starts from wherever the object is by then.
Tween TweenSystem::MakeTransformTween(SceneObject& object, TweenKind kind, const glm::vec3& target,
                                      float duration) {
    const std::uint32_t index = Acquire(TweenOwner(object), kind);
    TweenRecord& r = Record(index);
    r.object = &object;
    r.to = target;
    r.duration = Seconds(duration);
    return Tween(this, TweenId{index, r.generation});
}

Tween TweenSystem::MoveTo(SceneObject& object, const glm::vec3& worldTarget, float duration) {
    return MakeTransformTween(object, TweenKind::Position, worldTarget, duration);
}

Tween TweenSystem::MoveLocalTo(SceneObject& object, const glm::vec3& localTarget, float duration) {
    return MakeTransformTween(object, TweenKind::LocalPosition, localTarget, duration);
}

Tween TweenSystem::MoveAxisTo(SceneObject& object, Axis axis, float worldTarget, float duration) {
    // All three components get the target, as Apply reads only the first and writes it to the
    // chosen axis.
    Tween tween = MakeTransformTween(object, TweenKind::PositionAxis, glm::vec3(worldTarget), duration);
    Record(tween.id().index).axis = axis;
    return tween;
}

Tween TweenSystem::MoveLocalAxisTo(SceneObject& object, Axis axis, float localTarget, float duration) {
    Tween tween = MakeTransformTween(object, TweenKind::LocalPositionAxis, glm::vec3(localTarget), duration);
    Record(tween.id().index).axis = axis;
    return tween;
}

Tween TweenSystem::TurnTo(SceneObject& object, const glm::vec3& worldDegrees, float duration,
                          RotationMode mode) {
    Tween tween = MakeTransformTween(object, TweenKind::Rotation, worldDegrees, duration);
    TweenRecord& r = Record(tween.id().index);
    r.rotationMode = mode;
    // Both forms are kept: the shortest turn uses the quaternion throughout, the other mode mixes
    // the angles and uses the quaternion for the end.
    r.toRotation = EulerToQuat(worldDegrees);
    return tween;
}

Tween TweenSystem::TurnLocalTo(SceneObject& object, const glm::vec3& localDegrees, float duration,
                               RotationMode mode) {
    Tween tween = MakeTransformTween(object, TweenKind::LocalRotation, localDegrees, duration);
    TweenRecord& r = Record(tween.id().index);
    r.rotationMode = mode;
    r.toRotation = EulerToQuat(localDegrees);
    return tween;
}

Tween TweenSystem::ScaleLocalTo(SceneObject& object, const glm::vec3& localTarget, float duration) {
    return MakeTransformTween(object, TweenKind::LocalScale, localTarget, duration);
}

// The getter is called once, when the tween first plays; repeats go back to that value.
Tween TweenSystem::ValueTo(TweenOwner owner, std::function<float()> get, std::function<void(float)> set,
                           float target, float duration) {
    const std::uint32_t index = Acquire(owner, TweenKind::Value);
    TweenRecord& r = Record(index);
    r.getter = std::move(get);
    r.setter = std::move(set);
    r.to.x = target;
    r.duration = Seconds(duration);
    return Tween(this, TweenId{index, r.generation});
}

Tween TweenSystem::ValueTo(TweenOwner owner, float& value, float target, float duration) {
    const std::uint32_t index = Acquire(owner, TweenKind::ValueRef);
    TweenRecord& r = Record(index);
    // Only the address is kept, so the float must stay in place while the owner is alive.
    r.valueRef = &value;
    r.to.x = target;
    r.duration = Seconds(duration);
    return Tween(this, TweenId{index, r.generation});
}

TweenSequence TweenSystem::NewSequence(TweenOwner owner) {
    const std::uint32_t index = Acquire(owner, TweenKind::Sequence);
    TweenRecord& r = Record(index);
    // Linear keeps the steps at the times they were given, unless WithEase bends the whole
    // timeline.
    r.ease = Ease::Linear;
    return TweenSequence(this, TweenId{index, r.generation});
}

void TweenSystem::AfterFrameTick() {
    const double seconds = engine().time().deltaTime();
    const std::int64_t frame = engine().time().frameCount();
    // Callbacks may make tweens, which join the end of the list and wait for the next frame.
    const std::size_t count = active_.size();
    // Goes by index because a callback that makes a tween can reallocate active_.
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t index = active_[i];
        TweenRecord& r = Record(index);
        // Tweens in a sequence are played by their parent and would otherwise advance twice.
        if (r.state != RecordState::Live || r.parent != kNoRecord) continue;
        if (!OwnerAlive(index)) {
            Kill(index);
            continue;
        }
        // A tween made in frame 10 first moves in frame 11. A zero, negative or NaN frame time
        // moves nothing, not even a tween of no length.
        if (r.createdFrame >= frame || !(seconds > 0.0)) continue;
        Advance(index, seconds);
    }
    Sweep();
}

// Time left over from the delay goes into the first pass: with 0.3 of delay left and a 0.5 step,
// the pass starts at 0.2.
void TweenSystem::Advance(std::uint32_t index, double seconds) {
    TweenRecord& r = Record(index);
    r.started = true;
    if (r.delayLeft > 0.0) {
        r.delayLeft -= seconds;
        if (r.delayLeft > 0.0) return;
        seconds = -r.delayLeft;
        r.delayLeft = 0.0;
    }
    r.passTime += seconds;
    PlayPasses(index);
}

// Every callback can stop, finish or destroy anything, this record included, so liveness is
// checked again after each step that runs game code. Records are never released during the
// pass, so the reference stays valid either way.
void TweenSystem::PlayPasses(std::uint32_t index) {
    TweenRecord& r = Record(index);
    // With a length of 1, three passes and passTime at 2.5, the first two rounds play to the end
    // and rewind, and the third seeks to 0.5.
    for (int played = 1;; ++played) {
        const double length = r.duration;
        // A length of 0 never enters here, which also keeps the division away from zero.
        if (r.passTime < length) {
            Seek(index, static_cast<float>(r.passTime / length));
            break;
        }
        // The pass is played to its very end before the next begins, so late steps of a sequence
        // are not lost in a long frame.
        Seek(index, 1.0f);
        if (!IsLive(index)) return;
        // Endless tweens have passes at -1 and never conclude here.
        if (r.passes >= 0 && r.pass + 1 >= r.passes) {
            NotifyProgress(index);
            Conclude(index);
            return;
        }
        r.passTime = length > 0.0 ? r.passTime - length : 0.0;
        r.pass += 1;
        // Does nothing for a plain tween, which has no entries; its next Seek sets the value
        // anyway.
        Rewind(index);
        if (!IsLive(index)) return;
        // A pass of no length plays once per frame, not endlessly within one.
        if (length <= 0.0) break;
        if (played >= kMaxPassesPerUpdate) {
            // Keeps the position within the pass and drops the whole passes that are left.
            r.passTime = std::fmod(r.passTime, length);
            break;
        }
    }
    NotifyProgress(index);
}

// Moves a record to a fraction of its current pass. A sequence's ease acts on its timeline: a
// fraction of 0.5 eased to 0.25 puts a 4 second sequence at 1 second.
void TweenSystem::Seek(std::uint32_t index, float fraction) {
    TweenRecord& r = Record(index);
    const float eased = ApplyEase(r.ease, fraction);
    if (r.kind == TweenKind::Sequence) {
        AdvanceTimeline(index, r.duration * eased);
        return;
    }
    if (!IsLive(index)) return;
    // The start is taken once, so repeats and rewinds share it.
    if (!r.captured) {
        r.captured = true;
        Capture(index);
    }
    Apply(index, eased);
}

// Entries are handled in timeline order up to `position`; each entry's `done` flag is set
// before its game code runs, so a finish requested from inside a call carries on from the
// next entry instead of running this one again.
void TweenSystem::AdvanceTimeline(std::uint32_t sequence, float position) {
    TweenRecord& s = Record(sequence);
    const std::size_t count = s.entries.size();  // fixed while the sequence plays
    for (std::size_t i = 0; i < count; ++i) {
        if (!IsLive(sequence)) return;
        SequenceEntry& entry = s.entries[i];
        // Entries are sorted by time, so the rest have not begun either.
        if (entry.at > position) break;
        if (entry.done) continue;
        if (entry.child == kNoRecord) {
            entry.done = true;
            if (entry.call) Guard(engine(), "tween sequence call", [&] { entry.call(); });
            continue;
        }
        // The time into this entry, capped at its span: for a tween at 1 with span 2, position 2.5
        // gives 1.5 and position 5 gives 2.
        const double local =
            std::min(static_cast<double>(position) - entry.at, static_cast<double>(entry.span));
        const bool reachedEnd = local >= entry.span;
        entry.done = reachedEnd;
        SeekChild(entry.child, local, reachedEnd);
    }
}

// Plays a child at a time counted from its entry, including its delay. The pass is worked out from
// the time alone, so the child's own pass and passTime are not used.
void TweenSystem::SeekChild(std::uint32_t child, double local, bool reachedEnd) {
    TweenRecord& c = Record(child);
    if (!IsLive(child)) return;
    c.started = true;
    // Still in its delay, so the start value is not captured yet. An entry that reached its end
    // goes on, however short.
    if (!reachedEnd && local < c.delay) return;
    float fraction = 1.0f;
    if (!reachedEnd && c.duration > 0.0f) {
        const double playing = local - c.delay;
        // An endless child counts as one pass here, as it did when its span was computed.
        const double lastPass = c.passes > 1 ? c.passes - 1 : 0;
        // With delay 0.5, duration 1 and two passes, a local time of 1.75 gives playing 1.25, pass
        // 1 and fraction 0.25. The cap stops rounding near the end from starting a pass too many.
        const double pass = std::min(std::floor(playing / c.duration), lastPass);
        fraction = static_cast<float>(std::min((playing - pass * c.duration) / c.duration, 1.0));
    }
    Seek(child, fraction);
    // The seek may have run a setter that ended the whole sequence.
    if (!IsLive(c.parent)) return;
    NotifyProgress(child);
    // The child is not killed when it ends, because a repeating sequence plays it again; its
    // finish callback therefore runs in each pass.
    if (reachedEnd && IsLive(child) && IsLive(c.parent) && c.onFinish)
        Guard(engine(), "tween finish", [&] { c.onFinish(); });
}

// The start of a new pass: every tween that played goes back to the start value it took
// when it first played, the last one first, so a value moved by several tweens ends at the
// first one's start.
void TweenSystem::Rewind(std::uint32_t sequence) {
    TweenRecord& s = Record(sequence);
    // If one tween took a value from 0 to 5 and the next from 5 to 8, going backwards sets 5 and
    // then 0.
    for (std::size_t i = s.entries.size(); i-- > 0;) {
        SequenceEntry& entry = s.entries[i];
        entry.done = false;
        if (entry.child == kNoRecord) continue;
        // A tween that never played has no start to return to. Apply can run a setter, which is
        // why PlayPasses checks liveness after the rewind.
        if (IsLive(entry.child) && Record(entry.child).captured) Apply(entry.child, 0.0f);
    }
}

void TweenSystem::Capture(std::uint32_t index) {
    TweenRecord& r = Record(index);
    const int axis = static_cast<int>(r.axis);
    switch (r.kind) {
        case TweenKind::Value: {
            // Stays 0 if there is no getter.
            float value = 0.0f;
            if (r.getter) Guard(engine(), "tween getter", [&] { value = r.getter(); });
            r.from.x = value;
            break;
        }
        case TweenKind::ValueRef:
            r.from.x = *r.valueRef;
            break;
        case TweenKind::Position:
            r.from = r.object->position();
            break;
        case TweenKind::LocalPosition:
            r.from = r.object->localPosition();
            break;
        case TweenKind::PositionAxis:
            r.from.x = r.object->position()[axis];
            break;
        case TweenKind::LocalPositionAxis:
            r.from.x = r.object->localPosition()[axis];
            break;
        case TweenKind::Rotation:
            r.fromRotation = r.object->rotation();
            // The signed angles serve only the mode that mixes angles; the shortest turn uses the
            // quaternion.
            r.from = SignedEuler(r.fromRotation);
            break;
        case TweenKind::LocalRotation:
            r.fromRotation = r.object->localRotation();
            r.from = SignedEuler(r.fromRotation);
            break;
        case TweenKind::LocalScale:
            r.from = r.object->localScale();
            break;
        case TweenKind::Sequence:
            break;
    }
}

void TweenSystem::Apply(std::uint32_t index, float t) {
    TweenRecord& r = Record(index);
    const int axis = static_cast<int>(r.axis);
    // Value and axis tweens keep their single number in the first component.
    const float scalar = glm::mix(r.from.x, r.to.x, t);
    switch (r.kind) {
        case TweenKind::Value:
            if (r.setter) Guard(engine(), "tween setter", [&] { r.setter(scalar); });
            break;
        case TweenKind::ValueRef:
            *r.valueRef = scalar;
            break;
        case TweenKind::Position:
            r.object->SetPosition(glm::mix(r.from, r.to, t));
            break;
        case TweenKind::LocalPosition:
            r.object->SetLocalPosition(glm::mix(r.from, r.to, t));
            break;
        case TweenKind::PositionAxis: {
            // The current position is read anew, so other tweens can move the other two axes at
            // the same time.
            glm::vec3 p = r.object->position();
            p[axis] = scalar;
            r.object->SetPosition(p);
            break;
        }
        case TweenKind::LocalPositionAxis: {
            glm::vec3 p = r.object->localPosition();
            p[axis] = scalar;
            r.object->SetLocalPosition(p);
            break;
        }
        case TweenKind::Rotation:
            r.object->SetRotation(Turn(r, t));
            break;
        case TweenKind::LocalRotation:
            r.object->SetLocalRotation(Turn(r, t));
            break;
        case TweenKind::LocalScale:
            r.object->SetLocalScale(glm::mix(r.from, r.to, t));
            break;
        case TweenKind::Sequence:
            break;
    }
}

void TweenSystem::NotifyProgress(std::uint32_t index) {
    TweenRecord& r = Record(index);
    if (r.onProgress && IsLive(index)) Guard(engine(), "tween progress", [&] { r.onProgress(); });
}

// The record is marked dead before the callback runs, so the handle already reports that it is not
// running, and a Finish or Stop from inside the callback does nothing.
void TweenSystem::Conclude(std::uint32_t index) {
    if (!IsLive(index)) return;
    Kill(index);
    TweenRecord& r = Record(index);
    if (r.onFinish) Guard(engine(), "tween finish", [&] { r.onFinish(); });
}

// Jumps to the end of the current pass and concludes, skipping any delay and further passes. For a
// sequence this runs the steps not yet done. A tween inside a sequence is refused, since its
// parent decides its time.
void TweenSystem::FinishRecord(std::uint32_t index) {
    TweenRecord& r = Record(index);
    if (!IsLive(index) || r.parent != kNoRecord || r.finishing) return;
    // Set before the seek, so a callback that asks to finish the same tween again does not
    // recurse.
    r.finishing = true;
    r.started = true;
    Seek(index, 1.0f);
    Conclude(index);
}

// Runs no game code: values stay where they are and no finish callback is called. The children die
// with their sequence.
void TweenSystem::Kill(std::uint32_t index) {
    TweenRecord& r = Record(index);
    if (r.state != RecordState::Live) return;
    r.state = RecordState::Dead;
    for (const SequenceEntry& entry : r.entries)
        if (entry.child != kNoRecord) Record(entry.child).state = RecordState::Dead;
}

// Returns the record if its settings may still change. An ended tween gives null silently, a
// playing one logs an error. inSequenceToo admits settings that leave the tween's length alone.
TweenRecord* TweenSystem::Configurable(TweenId id, const char* what, bool inSequenceToo) {
    TweenRecord* r = FindLive(id);
    if (!r) return nullptr;
    // Settings are fixed once a tween plays: its callbacks may be running right now, and a
    // sequence has laid out its timeline from its tweens' lengths.
    const bool fixed = r->started || (!inSequenceToo && r->parent != kNoRecord);
    if (fixed) {
        engine().log().Error(std::string("tween: ") + what +
                             " refused: a tween's settings are fixed once it plays or joins a sequence");
        return nullptr;
    }
    return r;
}

void TweenSystem::ConfigureDelay(TweenId id, float seconds) {
    if (TweenRecord* r = Configurable(id, "WithDelay", false)) {
        r->delay = Seconds(seconds);
        // Advance counts down delayLeft while delay keeps the set value, which AddToSequence and
        // SeekChild read.
        r->delayLeft = r->delay;
    }
}

void TweenSystem::ConfigureEase(TweenId id, Ease ease) {
    if (TweenRecord* r = Configurable(id, "WithEase", true)) r->ease = ease;
}

void TweenSystem::ConfigurePasses(TweenId id, int passes) {
    // Refused inside a sequence, because more passes would outgrow the span already laid out.
    if (TweenRecord* r = Configurable(id, "Repeat", false)) r->passes = passes;
}

void TweenSystem::ConfigureProgress(TweenId id, std::function<void()> callback) {
    if (TweenRecord* r = Configurable(id, "OnProgress", true)) r->onProgress = std::move(callback);
}

void TweenSystem::ConfigureFinish(TweenId id, std::function<void()> callback) {
    if (TweenRecord* r = Configurable(id, "OnFinish", true)) r->onFinish = std::move(callback);
}

void TweenSystem::Finish(TweenId id) {
    if (Find(id)) FinishRecord(id.index);
}

// Stopping a tween inside a sequence ends that tween alone; its span stays on the timeline as a
// gap.
void TweenSystem::Stop(TweenId id) {
    if (Find(id)) Kill(id.index);
}

// An ended handle, or one that is no sequence, is refused silently; only a sequence that has begun
// to play logs an error.
bool TweenSystem::CanEdit(TweenId sequence, const char* what) const {
    const TweenRecord* s = FindLive(sequence);
    if (!s || s->kind != TweenKind::Sequence) return false;
    if (s->started) {
        engine().log().Error(std::string("tween sequence: ") + what +
                             " refused: a sequence's timeline is fixed once it plays");
        return false;
    }
    return true;
}

namespace {

void InsertEntry(std::vector<SequenceEntry>& entries, SequenceEntry entry) {
    // Finds the first later entry, so equal times keep the order added: into 0, 1, 1 a new 1 goes
    // last and 0.5 goes second.
    auto at = std::upper_bound(entries.begin(), entries.end(), entry.at,
                               [](float time, const SequenceEntry& e) { return time < e.at; });
    entries.insert(at, std::move(entry));
}

}  // namespace

// Makes a tween that has not played yet a child of the sequence. Nested sequences are refused,
// which Release and Kill rely on when they treat children as plain tweens.
void TweenSystem::AddToSequence(TweenId sequence, float at, bool atEnd, TweenId tween) {
    if (!CanEdit(sequence, atEnd ? "Then" : "InsertAt")) return;
    TweenRecord* t = FindLive(tween);
    if (!t || t->kind == TweenKind::Sequence || t->parent != kNoRecord || t->started) {
        engine().log().Error(
            "tween sequence: the tween added has ended, already plays or belongs to another sequence");
        return;
    }
    TweenRecord& s = Record(sequence.index);
    // Endless tweens are stored as -1 and take the room of a single pass.
    const float passes = static_cast<float>(t->passes > 1 ? t->passes : 1);
    SequenceEntry entry;
    entry.at = atEnd ? s.duration : Seconds(at);
    // A delay of 0.5 and three passes of 1 second give a span of 3.5.
    entry.span = t->delay + t->duration * passes;
    entry.child = tween.index;
    // From here on the frame walk skips the tween, and it is released together with the sequence.
    t->parent = sequence.index;
    // In a 3 second sequence, a 1 second tween inserted at 0.5 leaves the length at 3, and one
    // inserted at 2.5 makes it 3.5.
    s.duration = std::max(s.duration, entry.at + entry.span);
    InsertEntry(s.entries, std::move(entry));
}

void TweenSystem::AddCall(TweenId sequence, float at, bool atEnd, std::function<void()> callback) {
    if (!CanEdit(sequence, atEnd ? "ThenCall" : "InsertCallAt")) return;
    TweenRecord& s = Record(sequence.index);
    SequenceEntry entry;
    entry.at = atEnd ? s.duration : Seconds(at);
    entry.call = std::move(callback);
    // A call takes no time, but one placed past the end moves the end out to it.
    s.duration = std::max(s.duration, entry.at);
    InsertEntry(s.entries, std::move(entry));
}

void TweenSystem::AddWait(TweenId sequence, float seconds) {
    if (!CanEdit(sequence, "ThenWait")) return;
    // A wait needs no entry, since later steps are placed at the longer duration.
    Record(sequence.index).duration += Seconds(seconds);
}

// Also answers for a sequence that has ended but is not yet swept; afterwards the handle is stale
// and gives 0.
float TweenSystem::SequenceLength(TweenId sequence) const {
    const TweenRecord* s = Find(sequence);
    return s && s->kind == TweenKind::Sequence ? s->duration : 0.0f;
}

// A sequence counts as one, however many tweens it holds.
std::size_t TweenSystem::runningCount() const {
    std::size_t running = 0;
    for (std::uint32_t index : active_)
        if (IsLive(index) && Record(index).parent == kNoRecord) ++running;
    return running;
}

int TweenSystem::FinishAllOf(const void* target) {
    int finished = 0;
    // Finishing runs callbacks that may make tweens; those join the end and are left alone.
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t index = active_[i];
        const TweenRecord& r = Record(index);
        // Tweens inside a sequence are finished through it and not counted. One already finishing
        // is passed over, so a call from its own callback does not count it twice.
        if (r.ownerAddress != target || r.parent != kNoRecord || !IsLive(index) || r.finishing) continue;
        FinishRecord(index);
        ++finished;
    }
    return finished;
}

int TweenSystem::StopAllOf(const void* target) {
    int stopped = 0;
    // Iterating directly is fine here, since Kill runs no callbacks and leaves active_ unchanged.
    for (std::uint32_t index : active_) {
        const TweenRecord& r = Record(index);
        if (r.ownerAddress != target || r.parent != kNoRecord || !IsLive(index)) continue;
        Kill(index);
        ++stopped;
    }
    return stopped;
}

}  // namespace engine
