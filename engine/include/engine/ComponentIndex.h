#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <typeindex>
#include <vector>

namespace engine {

class Component;
class ComponentWatchers;

// The index entries of one component type, seen as T, in the order they became active. Valid
// until the next change of activity in the scene: code that may switch objects or components
// on or off while it walks the entries copies them first (see Scene::Active). The entries may
// hold the empty places left by removals (see ComponentIndex); walking skips them.
template <class T>
class ComponentRange {
public:
    class iterator {
    public:
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        iterator() = default;
        iterator(Component* const* at, Component* const* end) : at_(at), end_(end) { Skip(); }
        T* operator*() const { return static_cast<T*>(*at_); }
        iterator& operator++() {
            ++at_;
            Skip();
            return *this;
        }
        iterator operator++(int) {
            iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const iterator& other) const { return at_ == other.at_; }

    private:
        void Skip() {
            while (at_ != end_ && !*at_) ++at_;
        }
        Component* const* at_ = nullptr;
        Component* const* end_ = nullptr;
    };

    ComponentRange() = default;
    ComponentRange(std::span<Component* const> entries, std::size_t count) : entries_(entries), count_(count) {}

    iterator begin() const { return iterator(entries_.data(), entries_.data() + entries_.size()); }
    iterator end() const { return iterator(entries_.data() + entries_.size(), entries_.data() + entries_.size()); }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    T* front() const { return empty() ? nullptr : *begin(); }

private:
    std::span<Component* const> entries_;
    std::size_t count_ = 0;
};

namespace detail {
// A small number per component type, the same in every scene and engine of the process.
std::size_t ComponentSlot(std::type_index type);
template <class T>
std::size_t ComponentSlotOf() {
    static const std::size_t slot = ComponentSlot(typeid(T));
    return slot;
}
}  // namespace detail

// For every component type, the enabled components on objects that are active in the
// hierarchy, in the order they became so. A component is listed under its own type and under
// every registered type it inherits from, so asking for a base finds the derived ones too.
// The scene keeps it as activity changes; nothing else writes it. Each change is told to the
// engine's watchers of the type (ComponentWatchers), once the lists are up to date.
//
// Removal costs the same however long a list is: each component keeps its place in each of its
// lists, and leaving empties that place rather than closing the gap. A list is closed up, in
// order, once it holds more empty places than entries, so the empty places cost a walk at most
// as much again, and closing up is paid for by the removals that made them. Every list has room
// for twice the components of its types that exist, which is as long as it can get: switching
// things on and off in the middle of play never grows one.
class ComponentIndex {
public:
    explicit ComponentIndex(const ComponentWatchers* watchers = nullptr) : watchers_(watchers) {}

    template <class T>
    ComponentRange<T> Active() const {
        const std::size_t slot = detail::ComponentSlotOf<T>();
        if (slot >= lists_.size()) return {};
        const List& list = lists_[slot];
        return ComponentRange<T>(std::span<Component* const>(list.entries), list.entries.size() - list.gaps);
    }

    // How many entries of T the index can list without growing: those who copy a range out
    // make room for this many once, so a range copied in play never grows their list either.
    template <class T>
    std::size_t Room() const {
        const std::size_t slot = detail::ComponentSlotOf<T>();
        return slot < lists_.size() ? lists_[slot].entries.capacity() : 0;
    }

    // Called once for every component attached to the scene, before it can be listed.
    void Expect(const Component& component);
    void Add(Component& component);
    void Remove(Component& component);
    // Empties every list; the watchers hear each entry leave.
    void Clear();

    // The slots a component is listed under: its own type's, then its registered bases'; at
    // most kMaxSlotsPerComponent of them.
    static const std::vector<std::size_t>& SlotsOf(const Component& component);
    static constexpr std::size_t kMaxSlotsPerComponent = 6;

private:
    struct List {
        std::vector<Component*> entries;  // null where a component left
        std::size_t gaps = 0;
    };
    void CloseUp(List& list, std::size_t slot);

    const ComponentWatchers* watchers_;
    std::vector<List> lists_;
    std::vector<std::size_t> expected_;  // per slot, the components attached so far
};

}  // namespace engine
