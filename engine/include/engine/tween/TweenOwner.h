#pragma once

#include "engine/Handle.h"

namespace engine {

// The object a tween or sequence belongs to. When it is destroyed the tween is killed on the
// spot and none of its callbacks runs again. Its address is also what FinishAll and StopAll
// match against. Scene objects and components (behaviours) are owners.
struct TweenOwner {
    template <HasLifeToken T>
    TweenOwner(const T& owner) : token(owner.lifeToken()), address(&owner) {}
    TweenOwner(LifeTokenPtr ownerToken, const void* ownerAddress)
        : token(std::move(ownerToken)), address(ownerAddress) {}

    LifeTokenPtr token;
    const void* address;
};

}  // namespace engine
