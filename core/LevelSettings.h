#pragma once

#include <memory>
#include <vector>

#include "core/level/LevelData.h"
#include "engine/DataAsset.h"

namespace Ostrale::Core {

// "Level Settings": the levels in play order; play loops back to the first after the last.
// An entry may be empty (null in the file): the level manager passes over it when moving on
// and cannot start on it; --validate names it.
class LevelSettings : public engine::DataAsset {
public:
    void Validate(engine::ReadContext& context) const override;

    std::vector<std::shared_ptr<Level::LevelData>> Levels;
};

}  // namespace Ostrale::Core
