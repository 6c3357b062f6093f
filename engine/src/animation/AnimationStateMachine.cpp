/*
 * Checks a loaded state machine and prepares it for playback. OnLoaded validates parameters and
 * states first, then resolves the names used by transitions and conditions to indexes, and finally
 * builds a list of outgoing transitions for each state. Before each check the context's field is
 * set to the member concerned, so a failure points at it.
 */
#include "engine/animation/AnimationStateMachine.h"

#include "engine/TypeRegistry.h"

ENGINE_REFLECT(engine::AnimationStateMachine, "AnimationStateMachine") {
    ENGINE_FIELDS(type, parameters, states, transitions, defaultState);
}

namespace engine {

namespace {
// Builds one step of a field path: "states" and 2 give "states[2]".
std::string Indexed(const char* list, std::size_t index) {
    return std::string(list) + "[" + std::to_string(index) + "]";
}


// Says whether a condition's mode makes sense for a parameter's kind. A trigger can only be tested
// with IsTrue, a bool with IsTrue or IsFalse, and an integer only with the four comparisons.
bool ModeFits(AnimationConditionMode mode, AnimationParameterKind kind) {
    switch (mode) {
        case AnimationConditionMode::IsTrue:
            return kind != AnimationParameterKind::Integer;
        case AnimationConditionMode::IsFalse:
            return kind == AnimationParameterKind::Bool;
        case AnimationConditionMode::Equals:
        case AnimationConditionMode::NotEqual:
        case AnimationConditionMode::Greater:
        case AnimationConditionMode::Less:
            return kind == AnimationParameterKind::Integer;
    }
    return false;
}
}  // namespace

// Returns the first match or -1. CheckStates relies on getting the first one to detect duplicates.
int AnimationStateMachine::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimationStateMachine::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

void AnimationStateMachine::OnLoaded(ReadContext& context) {
    CheckParameters(context);
    CheckStates(context);
    context.field = "defaultState";
    // An empty defaultState selects the first state, which exists because CheckStates has already
    // rejected an empty list.
    defaultIndex_ = defaultState.empty() ? 0 : FindState(defaultState);
    if (defaultIndex_ < 0) context.Fail("there is no state '" + defaultState + "'");
    for (std::size_t i = 0; i < transitions.size(); ++i) ResolveTransition(context, i);

    // Starts from fresh lists, one per state, so loading again does not append to old entries.
    outgoing_.assign(states.size(), {});
    // The first pass adds the any-state transitions to every list, the second adds the others to
    // their source state only. Any-state transitions therefore come first, and each group keeps
    // its declared order. If transitions 0 and 2 leave state A and 1 is from any state, A's list
    // is 1, 0, 2 and every other state's is 1.
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < transitions.size(); ++i) {
            const AnimationTransition& t = transitions[i];
            if (pass == 0 && t.anyState)
                for (auto& list : outgoing_) list.push_back(static_cast<int>(i));
            if (pass == 1 && !t.anyState)
                outgoing_[static_cast<std::size_t>(t.fromIndex)].push_back(static_cast<int>(i));
        }
    context.field.clear();
}

void AnimationStateMachine::CheckParameters(ReadContext& context) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        context.field = Indexed("parameters", i) + ".name";
        if (parameters[i].name.empty()) context.Fail("a parameter needs a name");
        // The lookup finds the first parameter of that name, so a different index means a
        // duplicate. With names "speed", "jump", "speed", index 2 finds 0 and fails.
        if (FindParameter(parameters[i].name) != static_cast<int>(i))
            context.Fail("a second parameter is called '" + parameters[i].name + "'");
    }
}

void AnimationStateMachine::CheckStates(ReadContext& context) const {
    context.field = "states";
    if (states.empty()) context.Fail("a state machine needs at least one state");
    for (std::size_t i = 0; i < states.size(); ++i) {
        const AnimationState& state = states[i];
        context.field = Indexed("states", i) + ".name";
        if (state.name.empty()) context.Fail("a state needs a name");
        if (FindState(state.name) != static_cast<int>(i))
            context.Fail("a second state is called '" + state.name + "'");
        context.field = Indexed("states", i) + ".speed";
        // Zero is allowed.
        if (state.speed < 0.0f) context.Fail("a state cannot play backwards; its speed is 0 or more");
    }
}

void AnimationStateMachine::ResolveTransition(ReadContext& context, std::size_t index) {
    AnimationTransition& t = transitions[index];
    const std::string where = Indexed("transitions", index);
    context.field = where + ".from";
    // Exactly one of anyState and from must be given; both together or neither fails.
    if (t.anyState && !t.from.empty()) context.Fail("a transition from any state names no source state");
    if (!t.anyState && t.from.empty())
        context.Fail("a transition names its source state, or sets \"anyState\"");
    // fromIndex is resolved only for a named source. OnLoaded's second pass uses it as a list
    // index and skips any-state transitions.
    if (!t.anyState) {
        t.fromIndex = FindState(t.from);
        if (t.fromIndex < 0) context.Fail("there is no state '" + t.from + "'");
    }
    context.field = where + ".to";
    t.toIndex = FindState(t.to);
    if (t.toIndex < 0) context.Fail("there is no state '" + t.to + "'");
    context.field = where + ".exitTime";
    if (t.exitTime < 0.0f) context.Fail("an exit time is 0 or more");
    context.field = where + ".duration";
    if (t.duration < 0.0f) context.Fail("a transition cannot take less than no time");
    context.field = where + ".conditions";
    // Without either it would be taken in every update, and the state machine could never rest.
    if (!t.hasExitTime && t.conditions.empty())
        context.Fail("a transition without an exit time needs a condition");
    for (std::size_t c = 0; c < t.conditions.size(); ++c) {
        context.field = where + "." + Indexed("conditions", c);
        ResolveCondition(context, t.conditions[c]);
    }
}

void AnimationStateMachine::ResolveCondition(ReadContext& context, AnimationCondition& condition) const {
    condition.parameterIndex = FindParameter(condition.parameter);
    if (condition.parameterIndex < 0) context.Fail("there is no parameter '" + condition.parameter + "'");
    // The range is checked before ModeFits, which would also refuse an unknown value but with a
    // message blaming the parameter. This relies on Less being the last enumerator.
    const int mode = static_cast<int>(condition.mode);
    if (mode < 0 || mode > static_cast<int>(AnimationConditionMode::Less))
        context.Fail("the mode is IsTrue, IsFalse, Equals, NotEqual, Greater or Less");
    // The index was checked above, so the cast cannot wrap a -1.
    const AnimationParameterKind kind = parameters[static_cast<std::size_t>(condition.parameterIndex)].kind;
    if (!ModeFits(condition.mode, kind))
        context.Fail(std::string("the ") + AnimationParameterKindName(kind) + " parameter '" + condition.parameter +
                     "' cannot be tested with this mode");
}

}  // namespace engine
