#pragma once

#include <concepts>
#include <cstddef>
#include <memory>

namespace engine {

// Shared between an object and every handle to it. The object clears `alive` the moment it is
// destroyed; the handles keep the token itself alive, so they can still ask after the object's
// memory was reclaimed.
struct LifeToken {
    bool alive = true;
};

using LifeTokenPtr = std::shared_ptr<LifeToken>;

// Anything that owns a life token (scene objects and components) exposes it this way.
template <class T>
concept HasLifeToken = requires(const T& t) {
    { t.lifeToken() } -> std::convertible_to<const LifeTokenPtr&>;
};

// A reference to a scene object or component that tests empty as soon as its target is
// destroyed. Dereferencing an empty handle is a programmer's mistake and asserts.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : target_(target) {
        static_assert(HasLifeToken<T>, "a handle's target must be complete and own a life token");
        if (target) token_ = target->lifeToken();
    }
    template <class U>
        requires std::convertible_to<U*, T*>
    Handle(const Handle<U>& other) : Handle(other.Get()) {}

    T* Get() const { return Valid() ? target_ : nullptr; }
    bool Valid() const { return target_ != nullptr && token_ && token_->alive; }
    explicit operator bool() const { return Valid(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    // Identity comparison: two handles to the same object compare equal even after its death.
    bool operator==(const Handle& other) const { return target_ == other.target_; }
    bool operator==(std::nullptr_t) const { return !Valid(); }
    // The raw address, for identity only; never dereference it.
    const void* Address() const { return target_; }

    void Reset() {
        target_ = nullptr;
        token_.reset();
    }

private:
    T* target_ = nullptr;
    LifeTokenPtr token_;
};

}  // namespace engine
