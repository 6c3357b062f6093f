#pragma once

#include <vector>

#include "core/UITemplates.h"
#include "core/enums/Enum_Tutorials.h"
#include "core/enums/Enum_UITemplates.h"
#include "engine/DataAsset.h"

namespace Ostrale::Core {

// "UI Settings": which tutorial hint the UI template shows. The template kind and the list
// of template objects are authored for the editor and not consulted at run time.
class UISettings : public engine::DataAsset {
public:
    Enum_UITemplates UITemplate = Enum_UITemplates::Default;
    Enum_Tutorials TutorialType = Enum_Tutorials::TapToPlay;
    std::vector<UI::UITemplates> templatePrefabs;
};

}  // namespace Ostrale::Core
