#pragma once

#include <string>

#include "engine/DataAsset.h"
#include "engine/ObjectTemplate.h"

namespace Ostrale::Core::Pool {

// One pool's description, loaded from "PoolObject/Datas/".
class PoolObjectData : public engine::DataAsset {
public:
    std::string poolName;
    engine::TemplateRef prefab;
    int spawnCount = 0;
    bool isLimited = false;
    int maxCount = 0;
    bool inWindowEditor = false;
};

}  // namespace Ostrale::Core::Pool
