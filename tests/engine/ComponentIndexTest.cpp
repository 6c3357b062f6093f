#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/physics/BoxCollider.h"

namespace {

using engine::BoxCollider;
using engine::Collider;

template <class T>
std::vector<std::string> Listed(engine::Scene& scene) {
    std::vector<std::string> names;
    for (T* component : scene.Active<T>()) names.push_back(component->object().name());
    EXPECT_EQ(scene.Active<T>().size(), names.size());
    return names;
}

// The index against a plain list kept by hand, over a table of switch-offs and switch-ons
// whose removals come from the front, the middle and the end and leave so many empty places
// that lists close up, both under the type and under its registered base. Whatever the index
// does to remove in constant time, it must list what the plain list lists, in the same order.
TEST_F(EngineTest, TheComponentIndexKeepsActivationOrderThroughRemovals) {
    constexpr int kCount = 9;
    std::vector<BoxCollider*> boxes;
    std::vector<std::string> expected;
    for (int i = 0; i < kCount; ++i) {
        const std::string name = "b" + std::to_string(i);
        boxes.push_back(&scene().CreateObject(name).CreateComponent<BoxCollider>());
        expected.push_back(name);
    }
    struct Switch {
        int box;
        bool on;
    };
    const auto off = [](int box) { return Switch{box, false}; };
    const auto on = [](int box) { return Switch{box, true}; };
    const std::vector<std::vector<Switch>> steps = {
        {off(4)},                          // the middle
        {off(0)},                          // the front
        {off(8)},                          // the end, with no gap before it
        {off(7), off(5)},                  // the end, taking the gap before it along
        {on(4), on(0)},                    // back on, at the end
        {off(1), off(2), off(3), off(6)},  // more gaps than entries: the list closes up
        {on(1), off(4), on(3)},            // a place that moved when it closed up
        {off(0), off(3), off(1)},          // down to nothing
        {on(8), on(2), on(5), on(7)},      // and up again
    };
    for (std::size_t s = 0; s < steps.size(); ++s) {
        for (const Switch& change : steps[s]) {
            const std::string name = "b" + std::to_string(change.box);
            boxes[static_cast<std::size_t>(change.box)]->SetEnabled(change.on);
            if (change.on) expected.push_back(name);
            else expected.erase(std::find(expected.begin(), expected.end(), name));
        }
        EXPECT_EQ(Listed<BoxCollider>(scene()), expected) << "after step " << s;
        EXPECT_EQ(Listed<Collider>(scene()), expected) << "after step " << s;
        EXPECT_EQ(scene().FindFirst<Collider>(),
                  expected.empty() ? nullptr : scene().FindByName(expected.front())->FindComponent<BoxCollider>())
            << "after step " << s;
    }
}

// Destroying a whole tree removes each of its components; what stays is still in order and a
// copy built after it is listed last.
TEST_F(EngineTest, TheComponentIndexForgetsADestroyedTree) {
    auto& root = scene().CreateObject("root");
    for (int i = 0; i < 6; ++i) scene().CreateObject("in" + std::to_string(i), &root).CreateComponent<BoxCollider>();
    scene().CreateObject("kept").CreateComponent<BoxCollider>();
    for (int i = 0; i < 3; ++i) scene().CreateObject("in" + std::to_string(i), &root).CreateComponent<BoxCollider>();
    scene().Destroy(root);
    scene().CreateObject("later").CreateComponent<BoxCollider>();
    EXPECT_EQ(Listed<Collider>(scene()), (std::vector<std::string>{"kept", "later"}));
}

}  // namespace
