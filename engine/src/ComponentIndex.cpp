#include "engine/ComponentIndex.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "engine/Component.h"
#include "engine/ComponentWatchers.h"
#include "engine/TypeInfo.h"
#include "engine/TypeRegistry.h"

namespace engine {

namespace {
// Process-wide and only ever added to: two engines may attach components at the same time.
struct SlotTable {
    std::mutex lock;
    std::unordered_map<std::type_index, std::size_t> slots;
    std::unordered_map<std::type_index, std::unique_ptr<std::vector<std::size_t>>> chains;

    std::size_t SlotLocked(std::type_index type) {
        auto [at, added] = slots.try_emplace(type, slots.size());
        return at->second;
    }
};

SlotTable& Table() {
    static SlotTable table;
    return table;
}
}  // namespace

std::size_t detail::ComponentSlot(std::type_index type) {
    SlotTable& table = Table();
    std::lock_guard<std::mutex> hold(table.lock);
    return table.SlotLocked(type);
}

const std::vector<std::size_t>& ComponentIndex::SlotsOf(const Component& component) {
    const std::type_index type = typeid(component);
    SlotTable& table = Table();
    {
        std::lock_guard<std::mutex> hold(table.lock);
        if (auto found = table.chains.find(type); found != table.chains.end()) return *found->second;
    }
    // The registry is asked outside the lock: it never calls back here.
    std::vector<std::type_index> chain{type};
    for (const TypeInfo* info = component.typeInfo(); info && info->base != typeid(void);) {
        chain.push_back(info->base);
        info = TypeRegistry::Global().Find(info->base);
    }
    auto slots = std::make_unique<std::vector<std::size_t>>();
    std::lock_guard<std::mutex> hold(table.lock);
    for (std::type_index t : chain) slots->push_back(table.SlotLocked(t));
    auto [at, added] = table.chains.try_emplace(type, std::move(slots));
    return *at->second;
}

// Room in each of the component's lists for every component of those types that exists,
// active or not: switching on objects that were built switched off, in the middle of play,
// then never grows a list.
void ComponentIndex::Expect(const Component& component) {
    for (std::size_t slot : *component.indexSlots_) {
        if (lists_.size() <= slot) {
            if (lists_.capacity() == 0) lists_.reserve(256);
            lists_.resize(slot + 1);
        }
        if (expected_.size() <= slot) expected_.resize(slot + 1, 0);
        auto& list = lists_[slot];
        const std::size_t wanted = ++expected_[slot];
        if (list.capacity() < wanted) list.reserve(std::max(wanted, 2 * list.capacity()));
    }
}

void ComponentIndex::Add(Component& component) {
    for (std::size_t slot : *component.indexSlots_) {
        if (lists_.size() <= slot) lists_.resize(slot + 1);
        lists_[slot].push_back(&component);
    }
    if (watchers_)
        for (std::size_t slot : *component.indexSlots_) watchers_->TellJoined(slot, component);
}

void ComponentIndex::Remove(Component& component) {
    // Keeps the order of the rest: systems visit components in the order they became active.
    for (std::size_t slot : *component.indexSlots_) {
        auto& list = lists_[slot];
        auto at = std::find(list.rbegin(), list.rend(), &component);
        if (at != list.rend()) list.erase(std::next(at).base());
    }
    if (watchers_)
        for (std::size_t slot : *component.indexSlots_) watchers_->TellLeft(slot, component);
}

void ComponentIndex::Clear() {
    // The watchers hear of the leaves once nothing is listed; the lists keep their room.
    std::vector<std::vector<Component*>> left;
    left.swap(lists_);
    if (watchers_)
        for (std::size_t slot = 0; slot < left.size(); ++slot)
            if (watchers_->Watched(slot))
                for (Component* component : left[slot]) watchers_->TellLeft(slot, *component);
    for (auto& list : left) list.clear();
    lists_.swap(left);
}

}  // namespace engine
