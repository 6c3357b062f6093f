#pragma once

#include <memory>
#include <string>

#include "core/enums/Enum_LevelType.h"
#include "engine/DataAsset.h"
#include "engine/ObjectTemplate.h"
#include "engine/services/NavMeshData.h"

namespace Ostrale::Core::Level {

// One level: how it is named, the template of its content and, when it brings one, its
// navigation mesh (which must then be set).
class LevelData : public engine::DataAsset {
public:
    Enum_LevelType levelNameType = Enum_LevelType::Name;
    std::string levelName;
    engine::TemplateRef prefab;
    bool useNavmesh = false;
    std::shared_ptr<engine::NavMeshData> levelNavmesh;

    // A level that LevelBrain could not build.
    void Validate(engine::ReadContext& context) const override;
};

}  // namespace Ostrale::Core::Level
