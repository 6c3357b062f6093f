#include "engine/animation/AnimationControllerReadout.h"

#include "engine/animation/AnimationController.h"

namespace engine {

void FieldTraits<AnimationControllerReadout>::Read(AnimationControllerReadout&, const nlohmann::json&,
                                                   ReadContext& c) {
    c.Fail("shows what the controller is playing and cannot be set from data");
}

nlohmann::json FieldTraits<AnimationControllerReadout>::Write(const AnimationControllerReadout& in,
                                                              const WriteContext&) {
    const AnimationController& controller = *in.owner;
    const AnimationState* state = controller.currentState();
    nlohmann::json out = nlohmann::json::object();
    out["state"] = state ? nlohmann::json(state->name) : nlohmann::json(nullptr);
    out["normalizedTime"] = controller.normalizedTime();
    out["inTransition"] = controller.inTransition();
    nlohmann::json parameters = nlohmann::json::object();
    if (const auto& machine = controller.stateMachine())
        for (const AnimationParameter& p : machine->parameters) {
            switch (p.kind) {
                case AnimationParameterKind::Bool:
                    parameters[p.name] = controller.GetBool(p.name);
                    break;
                case AnimationParameterKind::Integer:
                    parameters[p.name] = controller.GetInteger(p.name);
                    break;
                case AnimationParameterKind::Trigger:
                    parameters[p.name] = controller.IsTriggerRaised(p.name);
                    break;
            }
        }
    out["parameters"] = std::move(parameters);
    return out;
}

}  // namespace engine
