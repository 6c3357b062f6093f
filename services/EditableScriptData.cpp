/*
 * Registers the asset type by name, with no fields to load.
 */
#include "services/EditableScriptData.h"

#include "engine/TypeRegistry.h"

using Ostrale::Helpers::EditableScript::EditableScriptData;

ENGINE_REFLECT(EditableScriptData, "EditableScriptData") {}
