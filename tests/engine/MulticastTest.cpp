/*
 * Checks a list of target and member function pairs that are called in the order added. The small
 * structs below act as targets: some only record their calls, others change the list, throw, or
 * destroy a target or the list itself while it is firing. A firing works on the entries present
 * when it began, so additions and removals show up in the next one, but a target that dies
 * part-way is skipped at once.
 */
#include "engine/Multicast.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Handle.h"

namespace engine {
namespace {

using Calls = std::vector<std::string>;

struct Recorder {
    Calls* calls;
    std::string name;
    void A() { calls->push_back(name + ".A"); }
    void B() { calls->push_back(name + ".B"); }
};

// Its address has the derived type while &Recorder::A belongs to the base, so Add and Remove must
// accept the mix and still find the same entry.
struct DerivedRecorder : Recorder {};

// Owns a life token like a component; the name lives in the object so a call after
// destruction reads freed memory, which the sanitizer build reports.
struct Living {
    Living(Calls* c, std::string n) : calls(c), name(std::move(n)) {}
    Calls* calls;
    std::string name;
    // Shared, so a holder of the token can still see that the object is dead after its memory is
    // gone.
    LifeTokenPtr token = std::make_shared<LifeToken>();
    ~Living() { token->alive = false; }
    const LifeTokenPtr& lifeToken() const { return token; }
    void Hit() { calls->push_back(name); }
};

TEST(MulticastTest, FiresEveryEntryInTheOrderAdded) {
    Calls calls;
    Recorder a{&calls, "a"};
    Recorder b{&calls, "b"};
    Multicast list;
    EXPECT_TRUE(list.Empty());
    // Firing an empty list does nothing.
    list.Fire();

    list.Add(&a, &Recorder::A);
    list.Add(&b, &Recorder::A);
    list.Add(&a, &Recorder::B);
    list.Add(&a, &Recorder::A);
    list.Fire();

    EXPECT_EQ(calls, (Calls{"a.A", "b.A", "a.B", "a.A"}));
    EXPECT_EQ(list.Count(), 4u);
    EXPECT_FALSE(list.Empty());
}

// Removal needs both target and function to match. From a.A, b.A, a.A it takes the last a.A and
// leaves a.A, b.A; taking the first would leave b.A, a.A and change the order.
TEST(MulticastTest, RemoveTakesOnlyTheLastEqualPair) {
    Calls calls;
    Recorder a{&calls, "a"};
    Recorder b{&calls, "b"};
    Recorder c{&calls, "c"};
    Multicast list;
    // Removing from an empty list is allowed.
    list.Remove(&a, &Recorder::A);
    list.Add(&a, &Recorder::A);
    list.Add(&b, &Recorder::A);
    list.Add(&a, &Recorder::A);

    // Neither call matches an entry: the first has a known target with another function, the
    // second the right function with another target.
    list.Remove(&a, &Recorder::B);
    list.Remove(&c, &Recorder::A);
    list.Remove(&a, &Recorder::A);
    list.Fire();
    EXPECT_EQ(calls, (Calls{"a.A", "b.A"}));

    calls.clear();
    list.Remove(&a, &Recorder::A);
    // The previous line took the last a.A, so this one finds nothing and must leave b.A alone.
    list.Remove(&a, &Recorder::A);
    list.Fire();
    EXPECT_EQ(calls, (Calls{"b.A"}));
    EXPECT_EQ(list.Count(), 1u);
}

TEST(MulticastTest, BaseOperationOnDerivedTargetAddsAndRemoves) {
    Calls calls;
    DerivedRecorder d{{&calls, "d"}};
    Multicast list;
    list.Add(&d, &Recorder::A);
    list.Fire();
    list.Remove(&d, &Recorder::A);
    list.Fire();
    EXPECT_EQ(calls, (Calls{"d.A"}));
    EXPECT_TRUE(list.Empty());
}

// A target that edits the list that is calling it.
struct Editor {
    Multicast* list;
    Recorder* other;
    Calls* calls;
    void AddOther() {
        calls->push_back("add");
        list->Add(other, &Recorder::A);
    }
    void RemoveOther() {
        calls->push_back("remove");
        list->Remove(other, &Recorder::A);
    }
    void RemoveSelf() {
        calls->push_back("self");
        list->Remove(this, &Editor::RemoveSelf);
    }
};

TEST(MulticastTest, ChangesDuringFiringApplyFromTheNextFiring) {
    Calls calls;
    Multicast list;
    Recorder late{&calls, "late"};
    Recorder doomed{&calls, "doomed"};
    Editor adder{&list, &late, &calls};
    Editor remover{&list, &doomed, &calls};
    // RemoveSelf never uses the other target, so it can be null.
    Editor quitter{&list, nullptr, &calls};
    list.Add(&adder, &Editor::AddOther);
    list.Add(&quitter, &Editor::RemoveSelf);
    list.Add(&remover, &Editor::RemoveOther);
    list.Add(&doomed, &Recorder::A);

    list.Fire();
    // "late" was added and "doomed" removed during this firing, yet the firing keeps to its
    // starting entries: doomed.A runs and late.A does not.
    EXPECT_EQ(calls, (Calls{"add", "self", "remove", "doomed.A"}));

    calls.clear();
    list.Fire();
    // The list began this firing as adder, remover, late. The adder appends "late" a second time,
    // but that copy waits for the next firing, so late.A appears once.
    EXPECT_EQ(calls, (Calls{"add", "remove", "late.A"}));
}

struct Thrower {
    void Throw() { throw std::runtime_error("listener failed"); }
};

TEST(MulticastTest, ThrowingEntryEndsTheFiring) {
    Calls calls;
    Recorder a{&calls, "a"};
    Recorder b{&calls, "b"};
    Thrower thrower;
    Multicast list;
    list.Add(&a, &Recorder::A);
    list.Add(&thrower, &Thrower::Throw);
    list.Add(&b, &Recorder::A);

    // The exception reaches the caller of Fire, and b, which comes after the thrower, is not
    // called.
    EXPECT_THROW(list.Fire(), std::runtime_error);
    EXPECT_EQ(calls, (Calls{"a.A"}));

    // The aborted firing left the list as it was.
    list.Remove(&thrower, &Thrower::Throw);
    calls.clear();
    list.Fire();
    EXPECT_EQ(calls, (Calls{"a.A", "b.A"}));
}

TEST(MulticastTest, DestroyedTargetsAreSkipped) {
    Calls calls;
    auto a = std::make_unique<Living>(&calls, "a");
    Living b{&calls, "b"};
    Multicast list;
    list.Add(a.get(), &Living::Hit);
    list.Add(&b, &Living::Hit);
    list.Add(a.get(), &Living::Hit);

    a.reset();
    list.Fire();
    EXPECT_EQ(calls, (Calls{"b"}));
    // Both entries of the dead target are gone from the count, not merely passed over.
    EXPECT_EQ(list.Count(), 1u);

    list.Remove(&b, &Living::Hit);
    EXPECT_TRUE(list.Empty());
}

// Has no life token, unlike Living, so the list must take plain targets too.
struct Killer {
    std::unique_ptr<Living>* victim;
    void Kill() { victim->reset(); }
};

TEST(MulticastTest, TargetDestroyedEarlierInTheSameFiringIsSkipped) {
    Calls calls;
    auto victim = std::make_unique<Living>(&calls, "victim");
    Living witness{&calls, "witness"};
    Killer killer{&victim};
    Multicast list;
    list.Add(&killer, &Killer::Kill);
    // Still alive when the firing starts, so liveness has to be tested just before each call and
    // not once at the beginning.
    list.Add(victim.get(), &Living::Hit);
    list.Add(&witness, &Living::Hit);

    list.Fire();

    EXPECT_EQ(calls, (Calls{"witness"}));
}

struct Owner {
    Multicast list;
};

struct OwnerKiller {
    std::unique_ptr<Owner>* owner;
    void Kill() { owner->reset(); }
};

// The first handler frees the list in the middle of its own Fire. The firing must not touch the
// list's members after that, and it still goes on to the remaining entry.
TEST(MulticastTest, ListMayBeDestroyedByItsOwnHandler) {
    Calls calls;
    auto owner = std::make_unique<Owner>();
    OwnerKiller killer{&owner};
    Recorder after{&calls, "after"};
    owner->list.Add(&killer, &OwnerKiller::Kill);
    owner->list.Add(&after, &Recorder::A);

    owner->list.Fire();

    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(calls, (Calls{"after.A"}));
}

}  // namespace
}  // namespace engine
