#pragma once

#include "engine/DataAsset.h"

namespace Ostrale::Core::Enum {

// Authored alongside the enumerations; it carries nothing and the game never loads it.
class EnumData : public engine::DataAsset {};

}  // namespace Ostrale::Core::Enum
