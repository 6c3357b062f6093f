#include "services/Enum_Sounds.h"

#include "engine/EnumNames.h"

using Ostrale::Core::Sounds::Enum_Sounds;

// Registered without names, so that lookups know the enumeration has no members.
ENGINE_ENUM_NAMES(Enum_Sounds);
