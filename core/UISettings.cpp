#include "core/UISettings.h"

#include "engine/TypeRegistry.h"

ENGINE_REFLECT(Ostrale::Core::UISettings, "UISettings") {
    using Ostrale::Core::UISettings;
    type.Field("UITemplate", &UISettings::UITemplate)
        .Field("TutorialType", &UISettings::TutorialType)
        .Field("templatePrefabs", &UISettings::templatePrefabs);
}
