/*
 * Registers UITemplates, making it usable as an element of UISettings' list.
 */
#include "core/UITemplates.h"

#include "engine/TypeRegistry.h"

ENGINE_REFLECT(Ostrale::Core::UI::UITemplates, "UITemplates") {
    using Ostrale::Core::UI::UITemplates;
    ENGINE_FIELDS(type, UITemplate, prefab);
}
