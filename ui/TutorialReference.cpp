/*
 * Registers the tutorial type and its hint object as reflected fields.
 */
#include "ui/TutorialReference.h"

#include "engine/TypeRegistry.h"

ENGINE_REFLECT(Ostrale::Core::UI::TutorialReference, "TutorialReference") {
    using Ostrale::Core::UI::TutorialReference;
    ENGINE_FIELDS(type, tutorialType, tutorialObject);
}
