#pragma once

#include "engine/DataAsset.h"

namespace Ostrale::Helpers::EditableScript {

// The editor tooling's data asset type; it has no fields, and nothing at run time loads it.
class EditableScriptData : public engine::DataAsset {};

}  // namespace Ostrale::Helpers::EditableScript
