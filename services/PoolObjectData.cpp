#include "services/PoolObjectData.h"

#include "engine/TypeRegistry.h"

using Ostrale::Core::Pool::PoolObjectData;

ENGINE_REFLECT(PoolObjectData, "PoolObjectData") {
    ENGINE_FIELDS(type, poolName, prefab, spawnCount, isLimited, maxCount, inWindowEditor);
}
