#pragma once

#include <cstddef>
#include <vector>

#include "engine/ComponentIndex.h"

namespace engine {

class Component;

// Who hears when a component of a watched type joins or leaves the component index of any of
// the engine's scenes: a system that keeps something of its own per component (the contact
// sweep's list, the layout's version, the sources waiting to start) follows the index this way
// instead of being called from the component types.
//
// A watch is made once, when the engine makes the system, and is told in the order the index
// changes, which is the order components become active: the same order on every run. Telling
// costs a walk of the type's few watches and allocates nothing. Being told happens in the
// middle of a change of activity, so a watcher keeps its own books and calls no game code:
// it must not switch, create or destroy anything.
class ComponentWatchers {
public:
    ComponentWatchers() = default;
    ComponentWatchers(const ComponentWatchers&) = delete;
    ComponentWatchers& operator=(const ComponentWatchers&) = delete;

    // `joined` and `left` are members of W taking a T&; a component listed under T (its own
    // type or a registered base) reaches them once each time it joins or leaves.
    template <class T, auto Joined, auto Left, class W>
    void Watch(W& watcher) {
        Add(detail::ComponentSlotOf<T>(),
            {&watcher, [](void* w, Component& c) { (static_cast<W*>(w)->*Joined)(static_cast<T&>(c)); },
             [](void* w, Component& c) { (static_cast<W*>(w)->*Left)(static_cast<T&>(c)); }});
    }
    // Ends every watch of `watcher`.
    void Unwatch(const void* watcher);
    // Ends all watches: the engine does this before its systems go, as a scene freed after
    // them would tell them of its components leaving.
    void Clear() { bySlot_.clear(); }

    bool Watched(std::size_t slot) const { return slot < bySlot_.size() && !bySlot_[slot].empty(); }
    void TellJoined(std::size_t slot, Component& component) const;
    void TellLeft(std::size_t slot, Component& component) const;

private:
    struct Entry {
        void* watcher;
        void (*joined)(void*, Component&);
        void (*left)(void*, Component&);
    };
    void Add(std::size_t slot, Entry entry);

    std::vector<std::vector<Entry>> bySlot_;
};

}  // namespace engine
