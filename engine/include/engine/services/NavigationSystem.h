#pragma once

#include <memory>
#include <vector>

#include "engine/EngineService.h"
#include "engine/services/NavMeshData.h"

namespace engine {

// The navigation meshes in use. Levels swap theirs in when they are built; the data stays
// until it is removed, whatever scene is loaded.
class NavigationSystem : public EngineService {
public:
    using EngineService::EngineService;

    void AddData(std::shared_ptr<NavMeshData> data);
    void RemoveAllData() { data_.clear(); }
    const std::vector<std::shared_ptr<NavMeshData>>& data() const { return data_; }

private:
    std::vector<std::shared_ptr<NavMeshData>> data_;
};

}  // namespace engine
