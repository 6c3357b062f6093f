/*
 * Keeps a list of watch entries per component slot and calls each entry's joined or left callback
 * in the order the entries were added.
 */
#include "engine/ComponentWatchers.h"

#include <algorithm>

namespace engine {

void ComponentWatchers::Add(std::size_t slot, Entry entry) {
    if (bySlot_.size() <= slot) bySlot_.resize(slot + 1);
    bySlot_[slot].push_back(entry);
}

void ComponentWatchers::Unwatch(const void* watcher) {
    for (auto& watches : bySlot_) std::erase_if(watches, [&](const Entry& w) { return w.watcher == watcher; });
}

// A callback must not add or remove watches of this slot, since that would invalidate the running
// loop.
void ComponentWatchers::TellJoined(std::size_t slot, Component& component) const {
    if (slot >= bySlot_.size()) return;
    for (const Entry& watch : bySlot_[slot]) watch.joined(watch.watcher, component);
}

void ComponentWatchers::TellLeft(std::size_t slot, Component& component) const {
    if (slot >= bySlot_.size()) return;
    for (const Entry& watch : bySlot_[slot]) watch.left(watch.watcher, component);
}

}  // namespace engine
