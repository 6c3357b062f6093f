#include "engine/ComponentIndex.h"

#include <algorithm>
#include <cassert>
#include <tuple>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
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
    if (chain.size() > kMaxSlotsPerComponent)
        throw std::length_error("the component type " + std::string(type.name()) +
                                " inherits from more registered types than the component index keeps places for");
    auto slots = std::make_unique<std::vector<std::size_t>>();
    std::lock_guard<std::mutex> hold(table.lock);
    for (std::type_index t : chain) slots->push_back(table.SlotLocked(t));
    auto [at, added] = table.chains.try_emplace(type, std::move(slots));
    return *at->second;
}

// Room in each of the component's lists for twice every component of those types that exists,
// active or not (see the header): switching on objects that were built switched off, in the
// middle of play, then never grows a list.
void ComponentIndex::Expect(const Component& component) {
    static_assert(std::tuple_size_v<decltype(component.indexPlaces_)> == kMaxSlotsPerComponent);
    for (std::size_t slot : *component.indexSlots_) {
        if (lists_.size() <= slot) {
            if (lists_.capacity() == 0) lists_.reserve(256);
            lists_.resize(slot + 1);
        }
        if (expected_.size() <= slot) expected_.resize(slot + 1, 0);
        auto& entries = lists_[slot].entries;
        const std::size_t wanted = 2 * ++expected_[slot];
        if (entries.capacity() < wanted) entries.reserve(std::max(wanted, 2 * entries.capacity()));
    }
}

void ComponentIndex::Add(Component& component) {
    const auto& slots = *component.indexSlots_;
    for (std::size_t k = 0; k < slots.size(); ++k) {
        if (lists_.size() <= slots[k]) lists_.resize(slots[k] + 1);
        auto& entries = lists_[slots[k]].entries;
        component.indexPlaces_[k] = static_cast<std::uint32_t>(entries.size());
        entries.push_back(&component);
    }
    if (watchers_)
        for (std::size_t slot : slots) watchers_->TellJoined(slot, component);
}

void ComponentIndex::Remove(Component& component) {
    // Keeps the order of the rest: systems visit components in the order they became active.
    const auto& slots = *component.indexSlots_;
    for (std::size_t k = 0; k < slots.size(); ++k) {
        List& list = lists_[slots[k]];
        const std::uint32_t place = component.indexPlaces_[k];
        assert(place < list.entries.size() && list.entries[place] == &component);
        if (place + 1 == list.entries.size()) {
            list.entries.pop_back();
            // The gaps just before the last entry go with it.
            while (!list.entries.empty() && !list.entries.back()) {
                list.entries.pop_back();
                --list.gaps;
            }
        } else {
            list.entries[place] = nullptr;
            ++list.gaps;
            if (list.gaps > list.entries.size() - list.gaps) CloseUp(list, slots[k]);
        }
    }
    if (watchers_)
        for (std::size_t slot : slots) watchers_->TellLeft(slot, component);
}

void ComponentIndex::CloseUp(List& list, std::size_t slot) {
    std::size_t kept = 0;
    for (Component* entry : list.entries) {
        if (!entry) continue;
        const auto& slots = *entry->indexSlots_;
        const std::size_t k = static_cast<std::size_t>(std::find(slots.begin(), slots.end(), slot) - slots.begin());
        entry->indexPlaces_[k] = static_cast<std::uint32_t>(kept);
        list.entries[kept++] = entry;
    }
    list.entries.resize(kept);
    list.gaps = 0;
}

void ComponentIndex::Clear() {
    // The watchers hear of the leaves once nothing is listed; the lists keep their room.
    std::vector<List> left;
    left.swap(lists_);
    if (watchers_)
        for (std::size_t slot = 0; slot < left.size(); ++slot)
            if (watchers_->Watched(slot))
                for (Component* component : left[slot].entries)
                    if (component) watchers_->TellLeft(slot, *component);
    for (List& list : left) {
        list.entries.clear();
        list.gaps = 0;
    }
    lists_.swap(left);
}

}  // namespace engine
