/*
 * Registers the number as a field, so it can be set by name.
 */
#include "gameplay/NumberScript.h"

#include "engine/TypeRegistry.h"

ENGINE_REFLECT(NumberScript, "NumberScript") {
    ENGINE_FIELDS(type, myNumber);
}
