#pragma once

#include <algorithm>
#include <vector>

namespace engine {

// Takes one member out of a system's list, keeping the order of the rest (systems visit
// their members in the order they joined).
template <class T>
void EraseFirst(std::vector<T*>& list, const T& item) {
    auto it = std::find(list.begin(), list.end(), &item);
    if (it != list.end()) list.erase(it);
}

}  // namespace engine
