#include "engine/physics/ContactSystem.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <limits>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/physics/Collider.h"

namespace engine {

// Room for a busy level from the start, so that the first crowded tick does not allocate.
ContactSystem::ContactSystem(Engine& engine) : EngineSystem(engine) {
    candidates_.reserve(1024);
    current_.reserve(256);
    found_.reserve(256);
    deliveries_.reserve(256);
    receivers_.reserve(16);
    engine.componentWatchers().Watch<Collider, &ContactSystem::Join, &ContactSystem::Leave>(*this);
}

bool ContactSystem::Pair::operator<(const Pair& other) const {
    if (a->contactId_ != other.a->contactId_) return a->contactId_ < other.a->contactId_;
    return b->contactId_ < other.b->contactId_;
}

ContactSystem::Pair ContactSystem::MakePair(Collider* first, Collider* second) {
    if (second->contactId_ < first->contactId_) std::swap(first, second);
    return {first, second};
}

void ContactSystem::Join(Collider& collider) {
    assert(collider.contactSlot_ == SIZE_MAX);
    if (collider.contactId_ == 0) collider.contactId_ = nextId_++;
    collider.contactSlot_ = candidates_.size();
    candidates_.push_back({&collider, {}, std::numeric_limits<float>::infinity(), false});
    ++colliderCount_;
}

void ContactSystem::Leave(Collider& collider) {
    if (collider.contactSlot_ == SIZE_MAX) return;
    assert(candidates_[collider.contactSlot_].collider == &collider);
    candidates_[collider.contactSlot_].collider = nullptr;
    collider.contactSlot_ = SIZE_MAX;
    --colliderCount_;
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

bool ContactSystem::SweepsBefore(const Candidate& l, const Candidate& r) {
    if (l.low != r.low) return l.low < r.low;
    return l.collider->contactId_ < r.collider->contactId_;
}

// Drops the colliders that left, keeping the order of the rest, and reads every box.
void ContactSystem::RefreshCandidates() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < candidates_.size(); ++i) {
        Candidate candidate = candidates_[i];
        if (!candidate.collider) continue;
        candidate.bounds = candidate.collider->worldBounds();
        // A box at a position that is not a number touches nothing, and sorts last.
        candidate.valid = !glm::any(glm::isnan(candidate.bounds.min)) && !glm::any(glm::isnan(candidate.bounds.max));
        candidate.low = candidate.valid ? candidate.bounds.min[axis_] : std::numeric_limits<float>::infinity();
        candidates_[kept++] = candidate;
    }
    candidates_.resize(kept);
}

// The sweep runs along the axis on which the boxes' centres are spread widest: on a track
// that runs along z within a few metres of x, a sweep along x would find every box beside
// every other and test all pairs. A new axis must be clearly wider, so that a scene spread
// about evenly does not flip its axis, and re-sort everything, from one tick to the next.
void ContactSystem::ChooseAxis() {
    glm::dvec3 sum(0.0), squares(0.0);
    std::size_t count = 0;
    for (const Candidate& candidate : candidates_) {
        if (!candidate.valid) continue;
        const glm::dvec3 center(candidate.bounds.center());
        sum += center;
        squares += center * center;
        ++count;
    }
    if (count < 2) return;
    const glm::dvec3 mean = sum / static_cast<double>(count);
    const glm::dvec3 spread = squares / static_cast<double>(count) - mean * mean;
    int widest = axis_;
    for (int axis = 0; axis < 3; ++axis)
        if (spread[axis] > 2.0 * spread[widest]) widest = axis;
    if (widest == axis_) return;
    axis_ = widest;
    for (Candidate& candidate : candidates_)
        if (candidate.valid) candidate.low = candidate.bounds.min[axis_];
}

// Insertion sort, which costs one step per box that moved past another since the last tick;
// when that comes to more than a few steps per box (a level was just built, or the axis
// changed) a full sort is cheaper.
void ContactSystem::SortCandidates(bool axisChanged) {
    const std::size_t count = candidates_.size();
    bool sorted = !axisChanged;
    if (sorted) {
        std::size_t budget = 4 * count + 64;
        for (std::size_t i = 1; i < count && sorted; ++i) {
            const Candidate moving = candidates_[i];
            std::size_t j = i;
            while (j > 0 && SweepsBefore(moving, candidates_[j - 1])) {
                candidates_[j] = candidates_[j - 1];
                --j;
                if (--budget == 0) {
                    sorted = false;
                    break;
                }
            }
            candidates_[j] = moving;
        }
    }
    if (!sorted) std::sort(candidates_.begin(), candidates_.end(), SweepsBefore);
    for (std::size_t i = 0; i < count; ++i) candidates_[i].collider->contactSlot_ = i;
}

// Sweep: once sorted by the boxes' lower edges, a box can only overlap the ones that start
// before it ends, so the inner loop stops at the first that starts beyond it.
void ContactSystem::FindPairs() {
    RefreshCandidates();
    const int previousAxis = axis_;
    ChooseAxis();
    SortCandidates(axis_ != previousAxis);
    found_.clear();
    const std::size_t count = candidates_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Candidate& first = candidates_[i];
        if (!first.valid) break;  // the rest are not numbers either
        const float high = first.bounds.max[axis_];
        for (std::size_t j = i + 1; j < count && candidates_[j].low < high; ++j) {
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
