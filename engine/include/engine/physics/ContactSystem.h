#pragma once

#include <cstdint>
#include <vector>

#include "engine/EngineSystem.h"
#include "engine/Handle.h"
#include "engine/physics/Bounds.h"

namespace engine {

class Behaviour;
class Collider;

// Trigger contacts between the active colliders, found after every physics tick.
//
// A pair of colliders on different objects is in contact while their world boxes overlap and
// at least one of them is a trigger. In the tick a contact starts, the behaviours of both
// objects get OnContactEnter with the other collider; in every later tick it lasts, they get
// OnContactStay. All contacts of a tick are found first and handed out afterwards, so a
// callback may switch off or destroy any object: a collider that left (switched off,
// disabled or destroyed) gets nothing more from that tick, and its contacts are forgotten, so
// it enters again if it comes back while still overlapping.
//
// Only behaviours that are enabled on an active object, and whose creation ran, are told.
// Pairs are handed out ordered by the colliders' join order, the same on every run.
class ContactSystem : public EngineSystem {
public:
    explicit ContactSystem(Engine& engine);

    void AfterPhysicsTick() override;

    void Add(Collider& collider);
    void Remove(Collider& collider);

    std::size_t colliderCount() const { return colliders_.size(); }
    std::size_t contactCount() const { return current_.size(); }
    bool InContact(const Collider& a, const Collider& b) const;

private:
    struct Candidate {
        Collider* collider;
        Bounds bounds;
    };
    struct Pair {
        Collider* a;  // the one that joined first
        Collider* b;
        bool operator<(const Pair& other) const;
        bool operator==(const Pair& other) const { return a == other.a && b == other.b; }
    };
    struct Delivery {
        Handle<Collider> a;
        Handle<Collider> b;
        bool entered;
    };

    static Pair MakePair(Collider* first, Collider* second);
    void FindPairs();
    void CollectDeliveries();
    void Deliver(const Delivery& delivery);
    void Tell(Collider& receiver, Collider& other, bool entered);

    std::uint64_t nextId_ = 1;
    std::vector<Collider*> colliders_;
    std::vector<Candidate> candidates_;
    std::vector<Pair> current_;  // sorted
    std::vector<Pair> found_;    // sorted
    std::vector<Delivery> deliveries_;
    std::vector<Handle<Behaviour>> receivers_;
};

}  // namespace engine
