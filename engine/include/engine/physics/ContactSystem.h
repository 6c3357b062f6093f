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
//
// The colliders are those in the component index of any of the engine's scenes (a scene built
// for activation joins before it replaces the loaded one); the system follows the index's
// joins and leaves to keep its sweep list.
class ContactSystem : public EngineSystem {
public:
    explicit ContactSystem(Engine& engine);

    void AfterPhysicsTick() override;

    std::size_t colliderCount() const { return colliderCount_; }
    std::size_t contactCount() const { return current_.size(); }
    bool InContact(const Collider& a, const Collider& b) const;

private:
    // One collider in the sweep list, which keeps the order of the previous tick: a track
    // changes little from one tick to the next, so re-sorting it is nearly free.
    struct Candidate {
        Collider* collider;  // null once it left; dropped at the next tick
        Bounds bounds;
        float low;           // the box's lower edge on the sweep axis; +inf when not a number
        bool valid;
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

    void Join(Collider& collider);
    void Leave(Collider& collider);
    static Pair MakePair(Collider* first, Collider* second);
    static bool SweepsBefore(const Candidate& l, const Candidate& r);
    void RefreshCandidates();
    void ChooseAxis();
    void SortCandidates(bool axisChanged);
    void FindPairs();
    void CollectDeliveries();
    void Deliver(const Delivery& delivery);
    void Tell(Collider& receiver, Collider& other, bool entered);

    std::uint64_t nextId_ = 1;
    std::vector<Candidate> candidates_;
    std::size_t colliderCount_ = 0;
    int axis_ = 0;
    std::vector<Pair> current_;  // sorted
    std::vector<Pair> found_;    // sorted
    std::vector<Delivery> deliveries_;
    std::vector<Handle<Behaviour>> receivers_;
};

}  // namespace engine
