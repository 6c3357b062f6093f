#include "engine/ui/Button.h"

#include "engine/Engine.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/ButtonPointer.h"

namespace engine {

bool Button::Click() {
    if (!clickable || !isActiveAndEnabled()) return false;
    // A copy, because a call may rewire or destroy this button.
    const std::vector<OperationCall> calls = onClick;
    Engine& owner = engine();
    for (const OperationCall& call : calls) Guard(owner, "button", [&] { call.Invoke(); });
    return true;
}

ENGINE_REFLECT(Button, "Button") {
    ENGINE_FIELDS(type, clickable, onClick);
}

}  // namespace engine
