/*
 * Walks the object tree of each shipped level and checks every object tagged Number,
 * Multiplication or Division: its label's text, whether that text fits the gate's frame, and its
 * frame's colour. The text is measured with the baked UI font and the frame with the gate's model,
 * each loaded on first use and kept for the later levels. The gate count travels by reference
 * through the recursion, so that a level where no gate was found fails instead of passing
 * unchecked.
 */
#include "ShippedLevelWalk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/render/FontData.h"
#include "engine/render/ModelData.h"
#include "engine/render/ModelDrawer.h"
#include "engine/render/WorldText.h"
#include "gameplay/GateLabel.h"
#include "gameplay/NumberScript.h"

namespace {

const engine::FontData& Font() {
    static const engine::FontData font = engine::FontData::Load(std::filesystem::path(DR_BAKED_DIR) / "Fonts/UiFont.json");
    return font;
}

// Half the width of the gate's frame model, in the gate's space.
float FrameHalfWidth(const engine::SceneObject& gate) {
    static const engine::ModelData model = engine::ModelData::Load(std::filesystem::path(DR_ASSETS_DIR) / "Models/Gate.gltf");
    float half = 0.0f;
    // The farther side from the origin counts: a mesh from x -1.2 to 1.0 gives 1.2.
    for (const engine::MeshData& mesh : model.meshes)
        half = std::max({half, -mesh.bounds().min.x, mesh.bounds().max.x});
    const engine::SceneObject* frame = gate.FindChild("Frame");
    return half * (frame ? frame->localScale().x : 1.0f);
}

void CheckGates(const engine::SceneObject& object, int& gates) {
    if (object.CompareTag("Number") || object.CompareTag("Multiplication") || object.CompareTag("Division")) {
        ++gates;
        const auto* label = object.FindComponent<GateLabel>();
        // A failed assertion returns from this call only: the gate's other checks and its children
        // are skipped, while its siblings are still walked.
        ASSERT_NE(label, nullptr) << object.Path() << " has no label";
        const int value = object.FindComponent<NumberScript>()->myNumber;
        std::string expected;
        // The sign is put before the magnitude, so 5 reads "+5", -5 reads "-5" and 0 reads "+0".
        if (object.CompareTag("Number")) expected = (value < 0 ? "-" : "+") + std::to_string(value < 0 ? -value : value);
        else if (object.CompareTag("Multiplication")) expected = "x" + std::to_string(value);
        else expected = std::to_string(value);
        EXPECT_EQ(label->label->text, expected) << object.Path();
        // The label, outline and all, stays inside its gate's frame: gates stand side by side
        // with a narrow gap, and a long value ran into its neighbour's.
        const engine::WorldText& text = *label->label;
        // The outline's width is a fraction of the text's size and adds to both ends: measured 1.8
        // wide at size 1, with outline 0.1 and scale 0.5, half the text is 0.5 * (1.8 + 0.2) * 0.5
        // = 0.5.
        const float halfText = 0.5f * (Font().Measure(text.text, text.size).x + 2.0f * text.outlineWidth * text.size) *
                               text.object().localScale().x;
        const float at = text.object().localPosition().x;
        const float half = FrameHalfWidth(object);
        // Each end is tested by itself because the label may sit off centre: at 0.3, a half text
        // of 0.8 ends at 1.1 and leaves a frame of half width 1.
        EXPECT_TRUE(at - halfText >= -half && at + halfText <= half)
            << object.Path() << ": '" << text.text << "' spans " << at - halfText << " to " << at + halfText
            << ", its frame " << -half << " to " << half;
        // A gate that changes nothing, +0 or x1, counts as bad, and so does every division.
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
        EXPECT_GT(gates, 0) << "level index " << level;
    });
}

}  // namespace
