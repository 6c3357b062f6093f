/*
 * Registers EventBrain under its name, exposing no fields or operations.
 */
#include "core/EventBrain.h"

#include "engine/TypeRegistry.h"

ENGINE_REFLECT(Ostrale::Core::EventBrain, "EventBrain") {}
