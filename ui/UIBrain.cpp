/*
 * Fetches the UI settings from GlobalSettingsHolder at each call, keeping no copy, and registers
 * the canvas, the template and the InitializeBrain operation for reflection.
 */
#include "ui/UIBrain.h"

#include "core/GlobalSettingsHolder.h"
#include "engine/TypeRegistry.h"

namespace Ostrale::Core::UI {

std::shared_ptr<Ostrale::Core::UISettings> UIBrain::UISettings() const { return GlobalSettingsHolder::UISettings(); }

void UIBrain::Reflect(engine::TypeBuilder<UIBrain>& type) {
    ENGINE_FIELDS(type, mainCanvas, currentTemplate).Operation("InitializeBrain", &UIBrain::InitializeBrain);
}

}  // namespace Ostrale::Core::UI

ENGINE_REFLECT(Ostrale::Core::UI::UIBrain, "UIBrain") { Ostrale::Core::UI::UIBrain::Reflect(type); }
