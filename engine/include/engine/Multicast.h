#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <iterator>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/Handle.h"

namespace engine {

// A list of object-and-operation pairs fired together, such as the listeners of a button.
// Firing runs every frame, so it only takes a reference to the current list: the list is
// copy-on-write, and changes made while a firing holds it go to a fresh copy. That also gives
// each firing a stable snapshot. Targets that own a life token are skipped once destroyed.
class Multicast {
public:
    // The operation's class follows the target, so a base-class operation binds to a derived
    // target without naming the type.
    template <class T>
    void Add(T* target, void (std::type_identity_t<T>::*operation)()) {
        Writable().push_back(std::make_shared<const Binding<T>>(target, operation));
    }

    // Removes the entry added last for this pair; the earlier ones keep their places.
    template <class T>
    void Remove(T* target, void (std::type_identity_t<T>::*operation)()) {
        // Looking first spares a firing list from being copied only to find nothing.
        if (!entries_ || LastMatch(*entries_, target, operation) == entries_->rend()) return;
        std::vector<EntryPtr>& entries = Writable();
        entries.erase(std::next(LastMatch(entries, target, operation)).base());
    }

    void Fire() const;
    // Entries whose target was destroyed no longer count.
    bool Empty() const { return Count() == 0; }
    std::size_t Count() const;

private:
    class Entry {
    public:
        virtual ~Entry() = default;
        virtual bool Live() const = 0;
        virtual void Call() const = 0;
    };
    using EntryPtr = std::shared_ptr<const Entry>;

    template <class T>
    class Binding final : public Entry {
    public:
        Binding(T* target, void (T::*operation)()) : target_(target), operation_(operation) {
            assert(target && "a multicast entry needs a target");
            if constexpr (HasLifeToken<T>) token_ = target->lifeToken();
        }
        bool Live() const override {
            if constexpr (HasLifeToken<T>) {
                return token_ && token_->alive;
            } else {
                return true;
            }
        }
        void Call() const override { (target_->*operation_)(); }
        bool Is(const T* target, void (T::*operation)()) const {
            return target_ == target && operation_ == operation;
        }

    private:
        struct NoToken {};
        T* target_;
        void (T::*operation_)();
        [[no_unique_address]] std::conditional_t<HasLifeToken<T>, LifeTokenPtr, NoToken> token_;
    };

    template <class T>
    static std::vector<EntryPtr>::reverse_iterator LastMatch(std::vector<EntryPtr>& entries, const T* target,
                                                             void (T::*operation)()) {
        return std::find_if(entries.rbegin(), entries.rend(), [&](const EntryPtr& entry) {
            const auto* binding = dynamic_cast<const Binding<T>*>(entry.get());
            return binding && binding->Live() && binding->Is(target, operation);
        });
    }

    std::vector<EntryPtr>& Writable();

    std::shared_ptr<std::vector<EntryPtr>> entries_;
};

}  // namespace engine
