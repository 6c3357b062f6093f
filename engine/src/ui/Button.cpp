#include "engine/ui/Button.h"

#include "engine/Engine.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/ButtonPointer.h"

namespace engine {

bool Button::Click() {
    if (!clickable || !isActiveAndEnabled()) return false;
    // Taken out for the calls, because a call may rewire or destroy this button; moved, not
    // copied, so that a click allocates nothing. A click of this button from inside one of its
    // calls finds nothing wired.
    std::vector<OperationCall> calls = std::move(onClick);
    onClick.clear();
    const Handle<Button> self(this);
    Engine& owner = engine();
    for (const OperationCall& call : calls) Guard(owner, "button", [&] { call.Invoke(); });
    // Wired anew by a call: the new wiring stays.
    if (self && onClick.empty()) onClick = std::move(calls);
    return true;
}

ENGINE_REFLECT(Button, "Button") {
    ENGINE_FIELDS(type, clickable, onClick);
}

}  // namespace engine
