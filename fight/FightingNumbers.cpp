#include "fight/FightingNumbers.h"

#include "engine/TypeRegistry.h"

ENGINE_REFLECT(FightingNumbers, "FightingNumbers") {
    type.Field("rGloves", &FightingNumbers::rGloves).Field("lGloves", &FightingNumbers::lGloves);
}
