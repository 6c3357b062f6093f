/*
 * Registers EnumData by name, with no fields to expose.
 */
#include "core/enums/EnumData.h"

#include "engine/TypeRegistry.h"

ENGINE_REFLECT(Ostrale::Core::Enum::EnumData, "EnumData") {}
