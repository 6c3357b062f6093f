#pragma once

#include "engine/DataAsset.h"

namespace Ostrale::Core {

// Loadable from "Global Settings"; it has no fields yet and nothing reads it.
class GlobalSettings : public engine::DataAsset {};

}  // namespace Ostrale::Core
