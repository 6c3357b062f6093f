#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/Component.h"
#include "engine/physics/Bounds.h"

namespace engine {

// A volume that takes part in contacts. A collider joins the engine's contact system while it
// is enabled on an active object and leaves it, with all its contacts, when it is switched off
// or destroyed. Contacts are reported only for pairs where at least one side is a trigger;
// there is no collision response.
class Collider : public Component {
public:
    bool isTrigger = false;

    // The world-space axis-aligned box that contacts are computed from.
    virtual Bounds worldBounds() const = 0;

    // Assigned when the collider first joins the contact system; contact pairs are ordered by
    // it, so contacts are delivered in the same order on every run.
    std::uint64_t contactId() const { return contactId_; }

protected:
    void OnActivityChanged(bool activeAndEnabled) override;

private:
    friend class ContactSystem;
    std::uint64_t contactId_ = 0;
    std::size_t contactSlot_ = SIZE_MAX;  // place in the contact system's sweep list; SIZE_MAX when not in it
};

}  // namespace engine
