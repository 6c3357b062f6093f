/*
 * Registers the names that pool lookups compare with poolName, in value order.
 */
#include "services/Enum_PoolObject.h"

#include "engine/EnumNames.h"

using Ostrale::Core::Pool::Enum_PoolObject;

ENGINE_ENUM_NAMES(Enum_PoolObject, "zero", "MoneyText");
