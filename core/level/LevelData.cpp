#include "core/level/LevelData.h"

#include "engine/TypeRegistry.h"

ENGINE_REFLECT(Ostrale::Core::Level::LevelData, "LevelData") {
    using Ostrale::Core::Level::LevelData;
    ENGINE_FIELDS(type, levelNameType, levelName, prefab, useNavmesh, levelNavmesh);
}
