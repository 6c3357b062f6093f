/*
 * Registers GlobalSettings by name so the engine's type registry knows it.
 */
#include "core/GlobalSettings.h"

#include "engine/TypeRegistry.h"

ENGINE_REFLECT(Ostrale::Core::GlobalSettings, "GlobalSettings") {}
