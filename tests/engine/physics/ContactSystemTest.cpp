/*
 * Checks which colliders the contact system pairs up and what it tells them, tick by tick. Body()
 * makes a box with a ContactProbe, Tick() runs one physics tick, and the probes write what they
 * hear into a journal shared by the whole test. Tests compare that journal line by line, so the
 * order in which bodies are made matters: in these logs the earlier body hears first. The last
 * test compares the system with a plain check of all pairs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/EngineFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ContactSystem.h"

namespace {

using engine::BoxCollider;
using engine::Collider;
using engine::SceneObject;

// Writes "self enter other" / "self stay other" into the shared journal; an optional reaction
// runs once, on the first contact it hears of.
class ContactProbe : public engine::Behaviour {
public:
    // Empty unless a test sets it, and empty again once it has run.
    std::function<void()> reaction;

    void OnContactEnter(Collider& other) override { Note("enter", other); }
    void OnContactStay(Collider& other) override { Note("stay", other); }

private:
    void Note(const char* what, Collider& other) {
        Recorder::Journal().push_back(object().name() + " " + what + " " + other.object().name());
        // Taken out of the member before the call, so it cannot run a second time and the function
        // being run is no longer held by a probe it may switch off or destroy. The journal line is
        // written first, so the contact that set it off is logged.
        if (reaction) std::exchange(reaction, nullptr)();
    }
};

class ContactSystemTest : public EngineTest {
protected:
    // The box keeps its default size, one unit a side as the distances in these tests show, so two
    // bodies on one axis overlap when they are less than 1 apart.
    SceneObject& Body(const std::string& name, glm::vec3 position, bool trigger) {
        SceneObject& object = scene().CreateObject(name);
        object.SetPosition(position);
        object.CreateComponent<BoxCollider>().isTrigger = trigger;
        object.CreateComponent<ContactProbe>();
        return object;
    }
    // One frame of exactly one physics tick.
    std::vector<std::string> Tick() {
        // Cleared first, so the result holds this tick's messages and none from earlier ticks.
        journal().clear();
        engine().Step(engine().time().fixedDeltaTime);
        return journal();
    }
    using Log = std::vector<std::string>;
};

TEST_F(ContactSystemTest, EntersOnceThenStaysEveryTickUntilTheBoxesPart) {
    Body("Gate", {0, 0, 0}, true);
    SceneObject& runner = Body("Runner", {5, 0, 0}, false);

    EXPECT_EQ(Tick(), Log{});
    // The half sizes add up to 1, so at 0.6 the boxes overlap by 0.4.
    runner.SetPosition({0.6f, 0, 0});
    EXPECT_EQ(Tick(), (Log{"Gate enter Runner", "Runner enter Gate"}));
    EXPECT_EQ(Tick(), (Log{"Gate stay Runner", "Runner stay Gate"}));
    EXPECT_EQ(Tick(), (Log{"Gate stay Runner", "Runner stay Gate"}));
    runner.SetPosition({1.0f, 0, 0});  // faces touch: no overlap
    EXPECT_EQ(Tick(), Log{});
    runner.SetPosition({0.9f, 0, 0});
    // After a tick apart, the overlap counts as new: "enter", not "stay".
    EXPECT_EQ(Tick(), (Log{"Gate enter Runner", "Runner enter Gate"}));
}

TEST_F(ContactSystemTest, NeedsATriggerOnAtLeastOneSide) {
    struct Case {
        bool first, second, contact;
    };
    for (const Case& c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true},
                          Case{true, true, true}}) {
        SceneObject& a = Body("A", {0, 0, 0}, c.first);
        SceneObject& b = Body("B", {0.5f, 0, 0}, c.second);
        // A contact sends one message to each side, hence 2. The count also shows that bodies
        // destroyed after the previous case add nothing.
        EXPECT_EQ(Tick().size(), c.contact ? 2u : 0u) << c.first << " " << c.second;
        scene().Destroy(a);
        scene().Destroy(b);
    }
}

TEST_F(ContactSystemTest, ColliderThatLeavesInACallbackGetsNothingMore) {
    // A, B and C overlap; the pairs go out as (A,B), (A,C), (B,C). A reacts to its first
    // contact, with B, before anyone else hears of anything.
    struct Case {
        const char* name;
        std::function<void(SceneObject& a, SceneObject& b)> reaction;
        std::vector<std::string> firstTick, secondTick;
    };
    // Once a collider has left, it hears nothing and nobody hears about it. With A gone, even "B
    // enter A" is dropped although A was already told of B, and just the pair (B, C) is left. The
    // second tick shows that the surviving pair was recorded as a contact, since it says "stay".
    const std::vector<Case> cases = {
        {"B switched off",
         [](SceneObject&, SceneObject& b) { b.SetActive(false); },
         {"A enter B", "A enter C", "C enter A"},
         {"A stay C", "C stay A"}},
        {"B destroyed",
         [](SceneObject&, SceneObject& b) { b.scene().Destroy(b); },
         {"A enter B", "A enter C", "C enter A"},
         {"A stay C", "C stay A"}},
        {"B's collider disabled",
         [](SceneObject&, SceneObject& b) { b.FindComponent<BoxCollider>()->SetEnabled(false); },
         {"A enter B", "A enter C", "C enter A"},
         {"A stay C", "C stay A"}},
        {"A switched off",
         [](SceneObject& a, SceneObject&) { a.SetActive(false); },
         {"A enter B", "B enter C", "C enter B"},
         {"B stay C", "C stay B"}},
        {"A destroyed",
         [](SceneObject& a, SceneObject&) { a.scene().Destroy(a); },
         {"A enter B", "B enter C", "C enter B"},
         {"B stay C", "C stay B"}},
    };
    for (const Case& c : cases) {
        SceneObject& a = Body("A", {0, 0, 0}, true);
        SceneObject& b = Body("B", {0.2f, 0, 0}, true);
        // At 0, 0.2 and 0.4 each box overlaps the other two, giving three pairs.
        SceneObject& cc = Body("C", {0.4f, 0, 0}, true);
        // Handles: a destroyed object's memory goes at the end of the frame.
        const engine::ObjectHandle handles[] = {&a, &b, &cc};
        a.FindComponent<ContactProbe>()->reaction = [&] { c.reaction(a, b); };
        EXPECT_EQ(Tick(), c.firstTick) << c.name;
        EXPECT_EQ(Tick(), c.secondTick) << c.name;
        for (const engine::ObjectHandle& o : handles)
            if (o) scene().Destroy(*o);
        // Ends the frame so that the destroyed objects' memory goes, without time passing that
        // could bring a physics tick.
        engine().Step(0.0f);
    }
}

TEST_F(ContactSystemTest, ObjectSwitchedBackOnWhileOverlappingEntersAgain) {
    Body("Zone", {0, 0, 0}, true);
    SceneObject& runner = Body("Runner", {0, 0, 0}, false);
    Tick();
    runner.SetActive(false);
    // The pair is forgotten while one side is off, which is why the next tick says "enter"
    // although neither body has moved.
    EXPECT_EQ(Tick(), Log{});
    runner.SetActive(true);
    EXPECT_EQ(Tick(), (Log{"Zone enter Runner", "Runner enter Zone"}));
}

TEST_F(ContactSystemTest, WideningABoxAtRunTimeStartsAContact) {
    SceneObject& player = Body("Player", {0, 0, 0}, false);
    Body("Gate", {1.2f, 0, 0}, true);
    EXPECT_EQ(Tick(), Log{});
    // Unit boxes 1.2 apart leave a gap of 0.2. At a width of 2.7 the half sizes add up to 1.35 +
    // 0.5 = 1.85, more than 1.2, so they overlap without either one moving.
    player.FindComponent<BoxCollider>()->size = {2.7f, 2.0f, 0.65f};
    EXPECT_EQ(Tick(), (Log{"Player enter Gate", "Gate enter Player"}));
}

TEST_F(ContactSystemTest, NoContactsWithoutAPhysicsTickOrBetweenCollidersOfOneObject) {
    SceneObject& both = Body("Both", {0, 0, 0}, true);
    both.CreateComponent<BoxCollider>();
    EXPECT_EQ(Tick(), Log{});
    Body("Other", {0, 0, 0}, false);
    engine().time().SetTimeScale(0.0f);
    journal().clear();
    // With the time scale at 0 no physics time builds up, so three frames pass without a tick
    // although "Other" overlaps "Both".
    Steps(3);
    EXPECT_EQ(journal(), Log{});
}

TEST_F(ContactSystemTest, ColliderAtAPositionThatIsNotANumberTouchesNothing) {
    // Comparisons with NaN are false, which could upset a search that relies on ordered positions.
    // The valid pair must still be found with this body in the scene.
    Body("Lost", {std::nanf(""), 0, 0}, true);
    Body("Zone", {0, 0, 0}, true);
    Body("Runner", {0.5f, 0, 0}, false);
    EXPECT_EQ(Tick(), (Log{"Zone enter Runner", "Runner enter Zone"}));
}

// The sweep must find exactly the pairs a test of every pair finds, whichever axis the boxes
// are spread along, while a runner and a spinning row move through them tick after tick.
TEST_F(ContactSystemTest, FindsEveryOverlapThatTestingAllPairsFinds) {
    struct Case {
        const char* name;
        glm::vec3 spread;  // where the boxes lie: within ± this of the origin
        glm::vec3 runnerStep;
    };
    const Case cases[] = {
        {"a track along z", {3, 1, 100}, {0, 0, 2.5f}},
        {"a row along x", {100, 1, 3}, {2.5f, 0, 0}},
        {"a tower along y", {2, 100, 2}, {0, 2.5f, 0}},
        {"a crowd in one spot", {2, 2, 2}, {0.1f, 0, 0.1f}},
    };
    for (const Case& c : cases) {
        std::vector<SceneObject*> bodies;
        std::uint32_t seed = 12345;
        const auto next = [&] {
            seed = seed * 1664525u + 1013904223u;
            // The top 24 bits of the seed fit a float exactly, giving a value from -1 up to but
            // not including 1. The seed starts over in each case.
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
        };
        for (int i = 0; i < 60; ++i)
            bodies.push_back(&Body("Box" + std::to_string(i), glm::vec3(next(), next(), next()) * c.spread, i % 3 == 0));
        // Starts in the lowest corner and, along a spread of 100, covers 90 * 2.5 = 225 units, so
        // it passes through all the boxes' range and out at the far end.
        SceneObject& runner = Body("Runner", -c.spread, true);
        bodies.push_back(&runner);
        auto& contacts = engine().System<engine::ContactSystem>();
        for (int tick = 0; tick < 90; ++tick) {
            runner.SetPosition(runner.position() + c.runnerStep);
            // Moves nine of the boxes (0, 7, up to 56) by up to 1 in x and z, so pairs form and
            // part away from the runner too.
            for (int i = 0; i < 60; i += 7) bodies[i]->SetPosition(bodies[i]->position() + glm::vec3(next(), 0, next()));
            Tick();
            std::size_t expected = 0;
            for (std::size_t i = 0; i < bodies.size(); ++i)
                for (std::size_t j = i + 1; j < bodies.size(); ++j) {
                    // Nothing has moved since the tick, so the boxes read here are the ones the
                    // system worked with.
                    auto& a = *bodies[i]->FindComponent<BoxCollider>();
                    auto& b = *bodies[j]->FindComponent<BoxCollider>();
                    const bool overlap = (a.isTrigger || b.isTrigger) && a.worldBounds().Overlaps(b.worldBounds());
                    expected += overlap;
                    ASSERT_EQ(contacts.InContact(a, b), overlap) << c.name << " tick " << tick << " " << i << "-" << j;
                }
            // The pair checks find wrong answers for known pairs; the total also finds pairs
            // counted twice or left over from destroyed bodies.
            ASSERT_EQ(contacts.contactCount(), expected) << c.name << " tick " << tick;
        }
        for (SceneObject* body : bodies) scene().Destroy(*body);
        engine().Step(0.0f);
    }
}

}  // namespace
