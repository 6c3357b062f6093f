/*
 * Registers both glove handles, which CharacterScript::SetTrueGloves activates.
 */
#include "fight/FightingNumbers.h"

#include "engine/TypeRegistry.h"

ENGINE_REFLECT(FightingNumbers, "FightingNumbers") {
    ENGINE_FIELDS(type, rGloves, lGloves);
}
