/*
 * Reflects PoolableProbe under its own name, with no fields listed.
 */
#include "PoolableProbe.h"

#include "engine/TypeRegistry.h"

ENGINE_REFLECT(PoolableProbe, "PoolableProbe") {}
