/*
 * Registers the sound names by position, so their order must match Enum_Sounds.
 */
#include "services/Enum_Sounds.h"

#include "engine/EnumNames.h"

using Ostrale::Core::Sounds::Enum_Sounds;

ENGINE_ENUM_NAMES(Enum_Sounds, "Click", "GateGood", "GateBad", "Hit", "Punch", "Kick", "Coin", "Win", "Lose",
                  "Music", "MenuMusic", "Bump");
