#pragma once

#include <string>

#include "engine/DataAsset.h"
#include "engine/ObjectTemplate.h"

namespace Ostrale::Core::Pool {

// One pool's description, loaded from "PoolObject/Datas/". Refused at load when it asks for
// more copies up front than kMaxSpawnCount.
class PoolObjectData : public engine::DataAsset {
public:
    // All copies are made at start-up, in one frame; a pool this size is far beyond any
    // level's needs, and a larger count would exhaust memory before the game could report it.
    static constexpr int kMaxSpawnCount = 1000;

    std::string poolName;
    engine::TemplateRef prefab;
    int spawnCount = 0;
    bool isLimited = false;
    int maxCount = 0;
    bool inWindowEditor = false;

    // A pool that PoolBrain could not build.
    void Validate(engine::ReadContext& context) const override;

protected:
    void OnLoaded(engine::ReadContext& context) override;
};

}  // namespace Ostrale::Core::Pool
