/*
 * Turns a controller's live playback into a data object for display: current state, normalized
 * time, transition flag and parameter values. It works in one direction, since reading it back
 * from data fails.
 */
#include "engine/animation/AnimationControllerReadout.h"

#include "engine/animation/AnimationController.h"

namespace engine {

void FieldTraits<AnimationControllerReadout>::Read(AnimationControllerReadout&, const DataValue&,
                                                   ReadContext& c) {
    c.Fail("shows what the controller is playing and cannot be set from data");
}

DataValue FieldTraits<AnimationControllerReadout>::Write(const AnimationControllerReadout& in,
                                                         const WriteContext&) {
    // The readout holds no values of its own. Everything is fetched through owner at the time of
    // the call, so owner must point to a live controller.
    const AnimationController& controller = *in.owner;
    const AnimationState* state = controller.currentState();
    DataValue out = DataValue::Object();
    // With no current state the key is still written, holding null.
    out.Set("state", state ? DataValue(state->name) : DataValue(nullptr));
    out.Set("normalizedTime", controller.normalizedTime());
    out.Set("inTransition", controller.inTransition());
    DataValue parameters = DataValue::Object();
    // Without a state machine there are no declared parameters to walk, and "parameters" is
    // written as an empty object.
    if (const auto& machine = controller.stateMachine())
        for (const AnimationParameter& p : machine->parameters) {
            switch (p.kind) {
                case AnimationParameterKind::Bool:
                    parameters.Set(p.name, controller.GetBool(p.name));
                    break;
                case AnimationParameterKind::Integer:
                    parameters.Set(p.name, controller.GetInteger(p.name));
                    break;
                case AnimationParameterKind::Trigger:
                    parameters.Set(p.name, controller.IsTriggerRaised(p.name));
                    break;
            }
        }
    out.Set("parameters", std::move(parameters));
    return out;
}

}  // namespace engine
