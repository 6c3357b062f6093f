/*
 * Plays an animation state machine on a scene object. Setters store parameter values, Play notes a
 * state to enter, and Update does the work: it binds the machine, finds the earliest transition
 * within the frame, advances up to it, fires the events passed and goes on in the next state with
 * the time left, then applies the pose. Events and active flags can run other code that rewinds
 * this controller, so the steps that may do so return false and Update stops at once.
 */
#include "engine/animation/AnimationController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/EulerAngles.h"
#include "engine/PortableMath.h"
#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/animation/AnimationSystem.h"

ENGINE_REFLECT(engine::AnimationController, "AnimationController") {
    engine::AnimationController::Reflect(type);
}

namespace engine {

namespace {
// Transitions that all hold at once (A to B and B to A on the same bool) would chain without
// end; an update takes at most this many and plays on in the state it reached.
constexpr int kMaxTransitionsPerUpdate = 8;
}  // namespace

// Controllers start when their object is first switched on, often in the middle of play (a
// digit that appears); room for the usual machine is made here, when the object is built, so
// that starting allocates nothing.
AnimationController::AnimationController() {
    readout_.owner = this;
    values_.reserve(16);
    bindings_.reserve(32);
    stateBindings_.reserve(16);
}

AnimationController::~AnimationController() = default;

void AnimationController::Reflect(TypeBuilder<AnimationController>& type) {
    type.Field("stateMachine", &AnimationController::stateMachine_)
        .Field("playback", &AnimationController::readout_);
}

// Stores the machine without binding it. Until Prepare next runs, bound_ is still the old one, so
// currentState gives null and ValueAt answers with the new machine's defaults.
void AnimationController::SetStateMachine(std::shared_ptr<AnimationStateMachine> machine) {
    stateMachine_ = std::move(machine);
}

// ---- parameters ---------------------------------------------------------------------------

void AnimationController::SetBool(std::string_view name, bool value) {
    const int index = ParameterFor(name, AnimationParameterKind::Bool, "set");
    // Prepare comes before the write: it sizes values_ for the current machine and fills in the
    // defaults, which would otherwise overwrite this value at the next Update.
    if (index >= 0 && Prepare()) values_[static_cast<std::size_t>(index)] = value ? 1 : 0;
}

bool AnimationController::GetBool(std::string_view name) const {
    const int index = ParameterFor(name, AnimationParameterKind::Bool, "read");
    return index >= 0 && ValueAt(index) != 0;
}

void AnimationController::SetInteger(std::string_view name, int value) {
    const int index = ParameterFor(name, AnimationParameterKind::Integer, "set");
    if (index >= 0 && Prepare()) values_[static_cast<std::size_t>(index)] = value;
}

int AnimationController::GetInteger(std::string_view name) const {
    const int index = ParameterFor(name, AnimationParameterKind::Integer, "read");
    return index >= 0 ? ValueAt(index) : 0;
}

void AnimationController::RaiseTrigger(std::string_view name) {
    const int index = ParameterFor(name, AnimationParameterKind::Trigger, "raise");
    if (index >= 0 && Prepare()) values_[static_cast<std::size_t>(index)] = 1;
}

void AnimationController::ClearTrigger(std::string_view name) {
    const int index = ParameterFor(name, AnimationParameterKind::Trigger, "clear");
    if (index >= 0 && Prepare()) values_[static_cast<std::size_t>(index)] = 0;
}

bool AnimationController::IsTriggerRaised(std::string_view name) const {
    const int index = ParameterFor(name, AnimationParameterKind::Trigger, "read");
    return index >= 0 && ValueAt(index) != 0;
}

// Returns the parameter's index, or -1 after a warning when there is no machine, no such name or a
// different kind. The setters then do nothing, and the getters return false or 0.
int AnimationController::ParameterFor(std::string_view name, AnimationParameterKind kind,
                                      const char* action) const {
    if (!stateMachine_) {
        Warn(std::string("cannot ") + action + " the " + AnimationParameterKindName(kind) + " '" + std::string(name) +
             "': it has no state machine");
        return -1;
    }
    const int index = stateMachine_->FindParameter(name);
    if (index < 0) {
        Warn(std::string("cannot ") + action + " '" + std::string(name) +
             "': the state machine has no such parameter");
        return -1;
    }
    const AnimationParameterKind actual = stateMachine_->parameters[static_cast<std::size_t>(index)].kind;
    if (actual != kind) {
        Warn(std::string("cannot ") + action + " '" + std::string(name) + "' as a " + AnimationParameterKindName(kind) +
             ": it is a " + AnimationParameterKindName(actual));
        return -1;
    }
    return index;
}

// A const read cannot bind the machine, so for one not yet bound this gives what Rewind would
// store: the default, or 0 for a trigger. The caller has passed ParameterFor, so stateMachine_ is
// not null.
int AnimationController::ValueAt(int parameter) const {
    if (bound_ == stateMachine_) return values_[static_cast<std::size_t>(parameter)];
    const AnimationParameter& p = stateMachine_->parameters[static_cast<std::size_t>(parameter)];
    return p.kind == AnimationParameterKind::Trigger ? 0 : p.defaultValue;
}

void AnimationController::Warn(const std::string& problem) const {
    std::string where = "animation controller on '" + object().Path() + "'";
    if (stateMachine_ && !stateMachine_->resourcePath().empty())
        where += " (" + stateMachine_->resourcePath() + ")";
    engine().log().Warning(where + ": " + problem);
}

// ---- playback -----------------------------------------------------------------------------

void AnimationController::Play(std::string_view stateName) {
    if (!stateMachine_) {
        Warn("cannot play '" + std::string(stateName) + "': it has no state machine");
        return;
    }
    const int state = stateMachine_->FindState(stateName);
    if (state < 0) {
        Warn("cannot play '" + std::string(stateName) + "': the state machine has no such state");
        return;
    }
    // Must run before pendingPlay_ is set, since binding a new machine rewinds and clears it. The
    // state is entered at the next Update; a second Play before then replaces the first.
    Prepare();
    pendingPlay_ = state;
}

const AnimationState* AnimationController::currentState() const {
    if (bound_ != stateMachine_ || state_ < 0) return nullptr;
    return &bound_->states[static_cast<std::size_t>(state_)];
}

// time_ is not wrapped at the end of a loop, so the whole part counts finished loops: 5 seconds
// into a state of length 2 gives 2.5.
double AnimationController::normalizedTime() const {
    const AnimationState* state = currentState();
    return state ? time_ / state->length() : 0.0;
}

// Switching off drops the state, the pending Play and the parameter values, so the controller
// starts from its defaults when it is switched on again.
void AnimationController::OnActivityChanged(bool activeAndEnabled) {
    if (!activeAndEnabled) Rewind();
}

// Binds the current machine if it is not bound yet; false means there is none. values_ is sized
// before Rewind, which fills as many defaults as it has entries.
bool AnimationController::Prepare() {
    if (!stateMachine_) return false;
    if (bound_ == stateMachine_) return true;
    bound_ = stateMachine_;
    values_.assign(bound_->parameters.size(), 0);
    Rewind();
    warnedUnbound_ = false;
    return true;
}

void AnimationController::Rewind() {
    started_ = false;
    pendingPlay_ = -1;
    state_ = -1;
    time_ = 0.0;
    fresh_ = true;
    fadeDuration_ = 0.0f;
    fadeElapsed_ = 0.0f;
    // Update copies this number into runSerial_ when it starts, so a rewind from inside a callback
    // shows as a difference between the two.
    ++serial_;
    if (!bound_) return;
    for (std::size_t i = 0; i < values_.size(); ++i) {
        const AnimationParameter& p = bound_->parameters[i];
        values_[i] = p.kind == AnimationParameterKind::Trigger ? 0 : p.defaultValue;
    }
}

// Puts the bindings of all states into one list, with a span per state. Two curves in state 0, no
// clip in state 1 and two curves in state 2, one without a target, give [0,2), [2,2) and [2,3).
// Targets are looked up when playback starts, so a child renamed or added later is found at the
// next start.
void AnimationController::ResolveBindings() {
    bindings_.clear();
    stateBindings_.assign(bound_->states.size(), Span{});
    bool missing = false;
    for (std::size_t s = 0; s < bound_->states.size(); ++s) {
        Span& span = stateBindings_[s];
        span.begin = static_cast<std::uint32_t>(bindings_.size());
        if (const AnimationClip* clip = bound_->states[s].clip.get()) {
            for (const AnimationCurve& curve : clip->curves) {
                SceneObject* target = curve.path.empty() ? &object() : object().FindChild(curve.path);
                if (!target) {
                    if (!warnedUnbound_)
                        Warn("the clip '" + clip->resourcePath() + "' animates '" + curve.path +
                             "', which this object does not have");
                    missing = true;
                    continue;
                }
                Binding binding;
                binding.target = target;
                binding.curve = &curve;
                bindings_.push_back(std::move(binding));
            }
        }
        span.end = static_cast<std::uint32_t>(bindings_.size());
    }
    // The flag is raised after the loop, so the first pass warns about every missing target. Later
    // starts stay quiet until Prepare binds another machine.
    warnedUnbound_ = warnedUnbound_ || missing;
}

void AnimationController::Update(float deltaTime) {
    if (!Prepare()) return;
    runSerial_ = serial_;
    double remaining = deltaTime;
    if (!started_ || pendingPlay_ >= 0) {
        if (!started_) ResolveBindings();
        const int state = pendingPlay_ >= 0 ? pendingPlay_ : bound_->defaultStateIndex();
        started_ = true;
        pendingPlay_ = -1;
        Enter(state, 0.0f);
        remaining = 0.0;  // a state that starts in this update starts at its beginning
    }
    for (int taken = 0;; ++taken) {
        // `remaining` counts real seconds and `window` clip seconds. At speed 2 with 0.1 s left,
        // time_ 0.9 and an exit at 1.0, the window is 0.2; reaching the exit takes 0.1 clip
        // seconds, so 0.05 real seconds, and the next state gets the other 0.05.
        const double speed = bound_->states[static_cast<std::size_t>(state_)].speed;
        const double window = remaining * speed;
        double at = 0.0;
        const int transition = taken < kMaxTransitionsPerUpdate ? FindTransition(window, at) : -1;
        if (transition < 0) {
            if (!AdvanceWithin(window, remaining)) return;
            break;
        }
        const double clipSeconds = at - time_;
        // At speed 0 the window is empty and a transition can only happen now. It costs no real
        // time, and the division is avoided.
        const double realSeconds = speed > 0.0 ? clipSeconds / speed : 0.0;
        // After a rewind state_ is -1 and must not index the states again.
        if (!AdvanceWithin(clipSeconds, realSeconds)) return;
        remaining = std::max(0.0, remaining - realSeconds);
        if (!TakeTransition(transition)) return;
    }
    ApplyPose();
}

// Returns the transition with the earliest moment in the window, stored in `at`, or -1 when none
// is due. One without an exit time is due now as soon as its conditions hold.
int AnimationController::FindTransition(double window, double& at) const {
    int best = -1;
    double bestAt = std::numeric_limits<double>::infinity();
    for (const int index : bound_->TransitionsOutOf(state_)) {
        const AnimationTransition& t = bound_->transitions[static_cast<std::size_t>(index)];
        // Without this an any-state transition whose condition stays true would restart its own
        // target again and again.
        if (t.anyState && t.toIndex == state_ && !t.canTransitionToSelf) continue;
        if (!ConditionsHold(t)) continue;
        double point = time_;
        if (t.hasExitTime && !ExitPoint(t.exitTime, window, point)) continue;
        if (point < bestAt) {
            best = index;
            bestAt = point;
        }
        if (bestAt <= time_) break;  // nothing can come before now, and earlier entries win ties
    }
    at = bestAt;
    return best;
}

// Finds the first moment in the window at which the exit time is reached. For a looping state of
// length 2 with exit 0.75, time_ 3 and window 1, now is 1.5 and end 2; k is 1, the point 1.75 and
// `at` 3.5. Standing exactly on 1.75, a state just entered would exit now, any other waits for
// 2.75.
bool AnimationController::ExitPoint(float exitTime, double window, double& at) const {
    const AnimationState& state = bound_->states[static_cast<std::size_t>(state_)];
    const double length = state.length();
    const double now = time_ / length;
    const double end = (time_ + window) / length;
    const double exit = exitTime;
    double point = 0.0;
    if (state.loops() && exit < 1.0) {
        // The exit comes round at exit + k on every loop; the last window already covered now.
        const double k = fresh_ ? std::ceil(now - exit) : std::floor(now - exit) + 1.0;
        point = exit + std::max(0.0, k);
    } else {
        // Here the exit stays open once passed: with exit 1 and now at 1.3 the point is 1.3, so
        // the transition goes as soon as its conditions hold.
        point = std::max(exit, now);
    }
    if (point > end) return false;
    // Multiplying back can round to just below time_, which would move the clip backwards.
    at = std::max(time_, point * length);
    return true;
}

bool AnimationController::ConditionsHold(const AnimationTransition& transition) const {
    for (const AnimationCondition& condition : transition.conditions)
        if (!condition.Holds(values_[static_cast<std::size_t>(condition.parameterIndex)])) return false;
    return true;
}

// Uses up the triggers this transition asked for; other parameters keep their values. They are
// cleared before ApplyPose, whose callbacks may raise them anew.
bool AnimationController::TakeTransition(int index) {
    const AnimationTransition& t = bound_->transitions[static_cast<std::size_t>(index)];
    for (const AnimationCondition& condition : t.conditions)
        if (bound_->parameters[static_cast<std::size_t>(condition.parameterIndex)].kind ==
            AnimationParameterKind::Trigger)
            values_[static_cast<std::size_t>(condition.parameterIndex)] = 0;
    // A fade starts from the pose of this very moment, which may lie inside the frame.
    if (t.duration > 0.0f && !ApplyPose()) return false;
    Enter(t.toIndex, t.duration);
    return true;
}

// Starts a state at time 0. With a fade, each target's present local values are kept in the new
// state's bindings for ApplyPose to blend from. An active flag has no blend and switches at once.
void AnimationController::Enter(int state, float fadeDuration) {
    state_ = state;
    time_ = 0.0;
    fresh_ = true;
    fadeDuration_ = fadeDuration;
    fadeElapsed_ = 0.0f;
    if (fadeDuration <= 0.0f) return;
    const Span span = stateBindings_[static_cast<std::size_t>(state)];
    for (std::uint32_t i = span.begin; i < span.end; ++i) {
        Binding& binding = bindings_[i];
        const SceneObject* target = binding.target.Get();
        if (!target) continue;
        switch (binding.curve->property) {
            case AnimatedProperty::Position:
                binding.fadeFromVector = target->localPosition();
                break;
            case AnimatedProperty::Rotation:
                binding.fadeFromRotation = target->localRotation();
                break;
            case AnimatedProperty::Scale:
                binding.fadeFromVector = target->localScale();
                break;
            case AnimatedProperty::Active:
                break;
        }
    }
}

// fresh_ is read before it is cleared, so an event at time 0 fires in the first step, even one of
// zero length. The fade runs on real seconds, so a state's speed does not shorten it.
bool AnimationController::AdvanceWithin(double clipSeconds, double realSeconds) {
    const double from = time_;
    const bool includeFrom = fresh_;
    time_ += clipSeconds;
    fresh_ = false;
    if (fadeDuration_ > 0.0f) fadeElapsed_ += static_cast<float>(realSeconds);
    return FireEvents(from, time_, includeFrom);
}

bool AnimationController::FireEvents(double from, double to, bool includeFrom) {
    const AnimationClip* clip = bound_->states[static_cast<std::size_t>(state_)].clip.get();
    if (!clip || clip->events.empty()) return true;
    const double length = clip->length;
    // A one-shot clip has a single pass; a looping one has a pass per loop the window touches,
    // so a long frame fires each loop's events in turn.
    const double firstPass = clip->loop ? std::floor(from / length) : 0.0;
    const double lastPass = clip->loop ? std::floor(to / length) : 0.0;
    for (double pass = firstPass; pass <= lastPass; pass += 1.0) {
        const double base = pass * length;
        for (const AnimationEvent& event : clip->events) {
            const double at = base + event.time;
            if (at > to) break;
            if (at < from || (at == from && !includeFrom)) continue;
            FireEvent(*clip, event);
            if (!StillRunning()) return false;
        }
    }
    return true;
}

// Lists the receivers before calling any, since a call may change the object's components. The
// list is shared with events fired from within these calls; each works on its own stretch at the
// end and goes by index, as growth may move the elements.
void AnimationController::FireEvent(const AnimationClip& clip, const AnimationEvent& event) {
    Engine& owner = engine();
    std::vector<Handle<Behaviour>>& receivers = owner.System<AnimationSystem>().receivers_;
    const std::size_t begin = receivers.size();
    for (const auto& component : object().components()) {
        Behaviour* behaviour = component->asBehaviour();
        if (!behaviour || !behaviour->created() || !behaviour->isActiveAndEnabled()) continue;
        const TypeInfo* type = behaviour->typeInfo();
        if (type && type->FindOperation(event.operation)) receivers.emplace_back(behaviour);
    }
    const std::size_t end = receivers.size();
    if (begin == end) {
        owner.ReportError("animation event", "the clip '" + clip.resourcePath() + "' calls '" +
                                                 event.operation + "', which no behaviour on '" +
                                                 object().Path() + "' has");
        return;
    }
    for (std::size_t i = begin; i < end; ++i) {
        Behaviour* target = receivers[i].Get();
        // Checked again, because an earlier receiver may have destroyed this one or switched it
        // off.
        if (!target || !target->isActiveAndEnabled()) continue;
        Guard(owner, "animation event", [&] {
            const OperationInfo* operation = target->typeInfo()->FindOperation(event.operation);
            // A whole number in the data arrives as an int, so 2 is passed as 2.0f to an operation
            // that declares a float.
            if (operation->argument == ArgumentKind::Float && std::holds_alternative<int>(event.argument))
                CallOperation(*target, event.operation,
                              Argument{static_cast<float>(std::get<int>(event.argument))});
            else
                CallOperation(*target, event.operation, event.argument);
        });
    }
    receivers.erase(receivers.begin() + static_cast<std::ptrdiff_t>(begin), receivers.end());
}

bool AnimationController::ApplyPose() {
    const AnimationState& state = bound_->states[static_cast<std::size_t>(state_)];
    float weight = 1.0f;
    if (fadeDuration_ > 0.0f) {
        // The share of the new pose: 0.05 s into a fade of 0.2 s it is 0.25. At 1 the fade is
        // ended, and later frames set the clip's values directly.
        weight = std::min(1.0f, fadeElapsed_ / fadeDuration_);
        if (weight >= 1.0f) fadeDuration_ = 0.0f;
    }
    const AnimationClip* clip = state.clip.get();
    if (!clip) return true;
    const double length = clip->length;
    // A loop wraps, so time 5 in a clip of length 2 samples at 1; a one-shot clip holds its last
    // moment.
    const float t = static_cast<float>(clip->loop ? std::fmod(time_, length) : std::min(time_, length));
    const Span span = stateBindings_[static_cast<std::size_t>(state_)];
    for (std::uint32_t i = span.begin; i < span.end; ++i) {
        const Binding& binding = bindings_[i];
        SceneObject* target = binding.target.Get();
        if (!target) continue;
        const AnimationCurve& curve = *binding.curve;
        switch (curve.property) {
            case AnimatedProperty::Position: {
                const glm::vec3 position = curve.SampleVector(t);
                target->SetLocalPosition(weight < 1.0f ? glm::mix(binding.fadeFromVector, position, weight)
                                                       : position);
                break;
            }
            case AnimatedProperty::Rotation: {
                const glm::quat rotation = EulerToQuat(curve.SampleVector(t));
                target->SetLocalRotation(
                    weight < 1.0f ? portable::Slerp(binding.fadeFromRotation, rotation, weight) : rotation);
                break;
            }
            case AnimatedProperty::Scale: {
                const glm::vec3 scale = curve.SampleVector(t);
                target->SetLocalScale(weight < 1.0f ? glm::mix(binding.fadeFromVector, scale, weight)
                                                    : scale);
                break;
            }
            case AnimatedProperty::Active: {
                const bool active = curve.SampleFlag(t);
                if (target->activeSelf() == active) break;
                target->SetActive(active);
                // SetActive can run callbacks that switch off this controller's own object, and
                // the pose must not go on after that.
                if (!StillRunning()) return false;
                break;
            }
        }
    }
    return true;
}

}  // namespace engine
