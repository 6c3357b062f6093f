/*
 * Walks the object tree of each shipped level and compares every gate's label with the gate's own
 * tag and number. The expected text and colour are worked out here from those two, so a level
 * whose label no longer matches its value fails with the object's path.
 */
#include "ShippedLevelWalk.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/render/ModelDrawer.h"
#include "engine/render/WorldText.h"
#include "gameplay/GateLabel.h"
#include "gameplay/NumberScript.h"

namespace {

// Visits the object and then its children, adding to one count shared by the whole level.
void CheckGates(const engine::SceneObject& object, int& gates) {
    if (object.CompareTag("Number") || object.CompareTag("Multiplication") || object.CompareTag("Division")) {
        ++gates;
        const auto* label = object.FindComponent<GateLabel>();
        // A failure here returns from this call only: the children of the unlabelled gate are
        // skipped, but its siblings are still checked.
        ASSERT_NE(label, nullptr) << object.Path() << " has no label";
        const int value = object.FindComponent<NumberScript>()->myNumber;
        std::string expected;
        if (object.CompareTag("Number")) expected = (value < 0 ? "-" : "+") + std::to_string(value < 0 ? -value : value);
        else if (object.CompareTag("Multiplication")) expected = "x" + std::to_string(value);
        else expected = std::to_string(value);
        EXPECT_EQ(label->label->text, expected) << object.Path();
        // A gate is good only if it raises a positive number: +0 and x1 change nothing and count
        // as bad, and so does every division, even by 1.
        const bool good = (object.CompareTag("Number") && value > 0) || (object.CompareTag("Multiplication") && value > 1);
        EXPECT_EQ(label->frame->color, good ? label->goodColor : label->badColor) << object.Path();
        if (object.CompareTag("Division")) {
            EXPECT_NE(object.FindChild("DivideSign"), nullptr) << object.Path();
        }
    }
    for (const engine::SceneObject* child : object.children()) CheckGates(*child, gates);
}

// Every gate of every shipped level says what it does, in the colour of whether it helps.
TEST(GateLabelTest, EveryShippedGateShowsItsOperationAndValueInItsFamilysColour) {
    ForEachShippedLevel("gate-labels", [](engine::Engine& engine, std::size_t level) {
        int gates = 0;
        for (const engine::SceneObject* root : engine.scene().roots()) CheckGates(*root, gates);
        // Without this, a level in which no gate was found would pass with nothing checked.
        EXPECT_GT(gates, 0) << "level index " << level;
    });
}

}  // namespace
