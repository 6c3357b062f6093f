#pragma once

#include "core/enums/Enum_UITemplates.h"
#include "engine/ObjectTemplate.h"

namespace Ostrale::Core::UI {

// One UI template kind and the object template that builds it.
struct UITemplates {
    Enum_UITemplates UITemplate = Enum_UITemplates::Default;
    engine::TemplateRef prefab;
};

}  // namespace Ostrale::Core::UI
