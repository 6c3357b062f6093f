/*
 * Collects shared navigation data in the order added; null fails an assertion.
 */
#include "engine/services/NavigationSystem.h"

#include <cassert>

namespace engine {

void NavigationSystem::AddData(std::shared_ptr<NavMeshData> data) {
    assert(data && "navigation data to add must exist");
    data_.push_back(std::move(data));
}

}  // namespace engine
