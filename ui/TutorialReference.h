#pragma once

#include "core/enums/Enum_Tutorials.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"

namespace Ostrale::Core::UI {

// One tutorial hint the UI template can show, by the tutorial type the UI settings choose.
struct TutorialReference {
    Enum_Tutorials tutorialType = Enum_Tutorials::TapToPlay;
    engine::Handle<engine::SceneObject> tutorialObject;
};

}  // namespace Ostrale::Core::UI
