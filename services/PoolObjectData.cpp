/*
 * Checks a pool description as it loads and registers its fields. Each check sets context.field
 * first, so that a failure is tied to that field.
 */
#include "services/PoolObjectData.h"

#include <string>

#include "engine/FieldContext.h"
#include "engine/TypeRegistry.h"

using Ostrale::Core::Pool::PoolObjectData;

void PoolObjectData::Validate(engine::ReadContext& context) const {
    context.field = "prefab";
    if (!prefab) context.Fail("the pool '" + poolName + "' has no object template to copy");
}

void PoolObjectData::OnLoaded(engine::ReadContext& context) {
    context.field = "spawnCount";
    // Both ends are allowed: 0 makes no copies up front, 1000 passes and 1001 fails.
    if (spawnCount < 0 || spawnCount > kMaxSpawnCount)
        context.Fail("a pool makes 0 to " + std::to_string(kMaxSpawnCount) + " copies up front, not " +
                     std::to_string(spawnCount));
}

ENGINE_REFLECT(PoolObjectData, "PoolObjectData") {
    ENGINE_FIELDS(type, poolName, prefab, spawnCount, isLimited, maxCount, inWindowEditor);
}
