/*
 * Registers LevelSettings and exposes its level list as a field.
 */
#include "core/LevelSettings.h"

#include "engine/TypeRegistry.h"

ENGINE_REFLECT(Ostrale::Core::LevelSettings, "LevelSettings") {
    ENGINE_FIELDS(type, Levels);
}
