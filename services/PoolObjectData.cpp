#include "services/PoolObjectData.h"

#include "engine/TypeRegistry.h"

using Ostrale::Core::Pool::PoolObjectData;

ENGINE_REFLECT(PoolObjectData, "PoolObjectData") {
    type.Field("poolName", &PoolObjectData::poolName)
        .Field("prefab", &PoolObjectData::prefab)
        .Field("spawnCount", &PoolObjectData::spawnCount)
        .Field("isLimited", &PoolObjectData::isLimited)
        .Field("maxCount", &PoolObjectData::maxCount)
        .Field("inWindowEditor", &PoolObjectData::inWindowEditor);
}
