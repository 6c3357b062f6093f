#include "core/level/LevelData.h"

#include "engine/TypeRegistry.h"

ENGINE_REFLECT(Ostrale::Core::Level::LevelData, "LevelData") {
    using Ostrale::Core::Level::LevelData;
    type.Field("levelNameType", &LevelData::levelNameType)
        .Field("levelName", &LevelData::levelName)
        .Field("prefab", &LevelData::prefab)
        .Field("useNavmesh", &LevelData::useNavmesh)
        .Field("levelNavmesh", &LevelData::levelNavmesh);
}
