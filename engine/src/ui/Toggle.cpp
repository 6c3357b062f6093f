#include "engine/ui/Toggle.h"

#include "engine/Engine.h"
#include "engine/TypeRegistry.h"

namespace engine {

void Toggle::SetOn(bool value) {
    if (on_ == value) return;
    on_ = value;
    // Taken out for the calls, because a call may rewire or destroy this toggle; moved, not
    // copied, so that a change allocates nothing (as Button::Click).
    std::vector<OperationCall> calls = std::move(onChange);
    onChange.clear();
    const Handle<Toggle> self(this);
    Engine& owner = engine();
    for (const OperationCall& call : calls) Guard(owner, "toggle", [&] { call.Invoke(&value); });
    if (self && onChange.empty()) onChange = std::move(calls);
}

bool Toggle::Click() {
    if (!clickable || !isActiveAndEnabled()) return false;
    SetOn(!on_);
    return true;
}

void Toggle::Reflect(TypeBuilder<Toggle>& type) {
    ENGINE_FIELDS(type, clickable).Field("on", &Toggle::on_);
    ENGINE_FIELDS(type, onChange);
}

ENGINE_REFLECT(Toggle, "Toggle") {
    Toggle::Reflect(type);
}

}  // namespace engine
