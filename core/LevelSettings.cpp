#include "core/LevelSettings.h"

#include "engine/TypeRegistry.h"

ENGINE_REFLECT(Ostrale::Core::LevelSettings, "LevelSettings") {
    type.Field("Levels", &Ostrale::Core::LevelSettings::Levels);
}
