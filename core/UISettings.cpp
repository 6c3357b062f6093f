/*
 * Registers UISettings with its three fields, the template list included.
 */
#include "core/UISettings.h"

#include "engine/TypeRegistry.h"

ENGINE_REFLECT(Ostrale::Core::UISettings, "UISettings") {
    using Ostrale::Core::UISettings;
    ENGINE_FIELDS(type, UITemplate, TutorialType, templatePrefabs);
}
