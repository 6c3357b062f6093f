#include "ui/TutorialReference.h"

#include "engine/TypeRegistry.h"

ENGINE_REFLECT(Ostrale::Core::UI::TutorialReference, "TutorialReference") {
    using Ostrale::Core::UI::TutorialReference;
    type.Field("tutorialType", &TutorialReference::tutorialType)
        .Field("tutorialObject", &TutorialReference::tutorialObject);
}
