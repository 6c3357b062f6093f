#include "engine/physics/ContactSystem.h"

#include <algorithm>
#include <cassert>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/physics/Collider.h"

namespace engine {

ContactSystem::ContactSystem(Engine& engine) : EngineSystem(engine) {}

bool ContactSystem::Pair::operator<(const Pair& other) const {
    if (a->contactId_ != other.a->contactId_) return a->contactId_ < other.a->contactId_;
    return b->contactId_ < other.b->contactId_;
}

ContactSystem::Pair ContactSystem::MakePair(Collider* first, Collider* second) {
    if (second->contactId_ < first->contactId_) std::swap(first, second);
    return {first, second};
}

void ContactSystem::Add(Collider& collider) {
    assert(std::find(colliders_.begin(), colliders_.end(), &collider) == colliders_.end());
    if (collider.contactId_ == 0) collider.contactId_ = nextId_++;
    colliders_.push_back(&collider);
}

void ContactSystem::Remove(Collider& collider) {
    auto it = std::find(colliders_.begin(), colliders_.end(), &collider);
    if (it == colliders_.end()) return;
    colliders_.erase(it);
    std::erase_if(current_, [&](const Pair& p) { return p.a == &collider || p.b == &collider; });
}

bool ContactSystem::InContact(const Collider& a, const Collider& b) const {
    return std::any_of(current_.begin(), current_.end(),
                       [&](const Pair& p) { return (p.a == &a && p.b == &b) || (p.a == &b && p.b == &a); });
}

void ContactSystem::AfterPhysicsTick() {
    FindPairs();
    CollectDeliveries();
    current_.swap(found_);
    for (std::size_t i = 0; i < deliveries_.size(); ++i) Deliver(deliveries_[i]);
    deliveries_.clear();
}

// Sweep along x: after sorting by the boxes' lower x, a box can only overlap the ones that
// start before it ends, so the nested loop stops early instead of testing every pair.
void ContactSystem::FindPairs() {
    candidates_.clear();
    for (Collider* collider : colliders_) {
        const Bounds bounds = collider->worldBounds();
        // A box at a position that is not a number touches nothing, and must stay out of the
        // sort, whose order it would break.
        if (glm::any(glm::isnan(bounds.min)) || glm::any(glm::isnan(bounds.max))) continue;
        candidates_.push_back({collider, bounds});
    }
    std::sort(candidates_.begin(), candidates_.end(), [](const Candidate& l, const Candidate& r) {
        if (l.bounds.min.x != r.bounds.min.x) return l.bounds.min.x < r.bounds.min.x;
        return l.collider->contactId_ < r.collider->contactId_;
    });
    found_.clear();
    for (std::size_t i = 0; i < candidates_.size(); ++i) {
        const Candidate& first = candidates_[i];
        for (std::size_t j = i + 1;
             j < candidates_.size() && candidates_[j].bounds.min.x < first.bounds.max.x; ++j) {
            const Candidate& second = candidates_[j];
            if (!first.collider->isTrigger && !second.collider->isTrigger) continue;
            if (&first.collider->object() == &second.collider->object()) continue;
            if (first.bounds.Overlaps(second.bounds))
                found_.push_back(MakePair(first.collider, second.collider));
        }
    }
    std::sort(found_.begin(), found_.end());
}

void ContactSystem::CollectDeliveries() {
    deliveries_.clear();
    auto previous = current_.begin();
    for (const Pair& pair : found_) {
        while (previous != current_.end() && *previous < pair) ++previous;
        const bool lasting = previous != current_.end() && *previous == pair;
        deliveries_.push_back({pair.a, pair.b, !lasting});
    }
}

void ContactSystem::Deliver(const Delivery& delivery) {
    if (!delivery.a || !delivery.b) return;
    Tell(*delivery.a, *delivery.b, delivery.entered);
    // The first side's callbacks may have destroyed the second side.
    if (!delivery.a || !delivery.b) return;
    Tell(*delivery.b, *delivery.a, delivery.entered);
}

void ContactSystem::Tell(Collider& receiver, Collider& other, bool entered) {
    // Handles first: a callback may add or destroy components of the object it runs on.
    receivers_.clear();
    for (const auto& component : receiver.object().components())
        if (Behaviour* behaviour = component->asBehaviour()) receivers_.emplace_back(behaviour);
    const Handle<Collider> self(&receiver);
    const Handle<Collider> otherHandle(&other);
    for (std::size_t i = 0; i < receivers_.size(); ++i) {
        if (!self || !self->isActiveAndEnabled() || !otherHandle || !otherHandle->isActiveAndEnabled()) break;
        Behaviour* behaviour = receivers_[i].Get();
        if (!behaviour || !behaviour->created() || !behaviour->isActiveAndEnabled()) continue;
        if (entered)
            Guard(engine(), "contact enter", [&] { behaviour->OnContactEnter(other); });
        else
            Guard(engine(), "contact stay", [&] { behaviour->OnContactStay(other); });
    }
    receivers_.clear();
}

}  // namespace engine
