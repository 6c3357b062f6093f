#pragma once

#include <cstddef>
#include <span>
#include <typeindex>
#include <vector>

namespace engine {

class Component;
class ComponentWatchers;

// The index entries of one component type, seen as T. Valid until the next change of
// activity in the scene: code that may switch objects or components on or off while it walks
// the entries copies them first (see Scene::Active).
template <class T>
class ComponentRange {
public:
    class iterator {
    public:
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        iterator() = default;
        explicit iterator(Component* const* at) : at_(at) {}
        T* operator*() const { return static_cast<T*>(*at_); }
        iterator& operator++() {
            ++at_;
            return *this;
        }
        iterator operator++(int) {
            iterator before = *this;
            ++at_;
            return before;
        }
        bool operator==(const iterator&) const = default;

    private:
        Component* const* at_ = nullptr;
    };

    ComponentRange() = default;
    explicit ComponentRange(std::span<Component* const> entries) : entries_(entries) {}

    iterator begin() const { return iterator(entries_.data()); }
    iterator end() const { return iterator(entries_.data() + entries_.size()); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    T* operator[](std::size_t i) const { return static_cast<T*>(entries_[i]); }
    T* front() const { return empty() ? nullptr : (*this)[0]; }
    std::span<Component* const> entries() const { return entries_; }

private:
    std::span<Component* const> entries_;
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
class ComponentIndex {
public:
    explicit ComponentIndex(const ComponentWatchers* watchers = nullptr) : watchers_(watchers) {}

    template <class T>
    ComponentRange<T> Active() const {
        const std::size_t slot = detail::ComponentSlotOf<T>();
        if (slot >= lists_.size()) return {};
        return ComponentRange<T>(std::span<Component* const>(lists_[slot]));
    }

    // Called once for every component attached to the scene, before it can be listed.
    void Expect(const Component& component);
    void Add(Component& component);
    void Remove(Component& component);
    // Empties every list; the watchers hear each entry leave.
    void Clear();

    // The slots a component is listed under: its own type's, then its registered bases'.
    static const std::vector<std::size_t>& SlotsOf(const Component& component);

private:
    const ComponentWatchers* watchers_;
    std::vector<std::vector<Component*>> lists_;
    std::vector<std::size_t> expected_;  // per slot, the components attached so far
};

}  // namespace engine
