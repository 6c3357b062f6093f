#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/Component.h"
#include "engine/physics/Bounds.h"

namespace engine {

// A volume that takes part in contacts. A collider takes part while it is in the component
// index (enabled on an active object) and loses all its contacts when it leaves it (switched
// off or destroyed). A type derived from it says so when it is registered
// (`type.Inherit<Collider>()`), as the index lists it under Collider only then. Contacts are reported only for pairs where at least one side is a trigger;
// there is no collision response.
class Collider : public Component {
public:
    bool isTrigger = false;

    // The world-space axis-aligned box that contacts are computed from.
    virtual Bounds worldBounds() const = 0;

    // Assigned when the collider first joins the contact system; contact pairs are ordered by
    // it, so contacts are delivered in the same order on every run.
    std::uint64_t contactId() const { return contactId_; }

private:
    friend class ContactSystem;
    std::uint64_t contactId_ = 0;
    std::size_t contactSlot_ = SIZE_MAX;  // place in the contact system's sweep list; SIZE_MAX when not in it
};

}  // namespace engine
