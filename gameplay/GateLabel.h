#pragma once

#include <glm/glm.hpp>

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/render/ModelDrawer.h"
#include "engine/render/WorldText.h"

namespace engine {
template <class T>
class TypeBuilder;
}

// Writes a gate's operation and value on the gate, large, and paints the gate in the colour
// family of what it does: gates that make the number larger in one, the others (subtracting,
// dividing, multiplying by 0 or 1) in another, so a lane can be chosen at a glance. It reads
// the gate's number once, when the level is built; the gate's own behaviour is untouched.
// The text's width is reckoned from the UI font's advances (the label has no font metrics of
// its own before it is drawn), a little over them.
class GateLabel : public engine::Behaviour {
public:
    engine::Handle<engine::WorldText> label;
    engine::Handle<engine::ModelDrawer> frame;
    glm::vec4 goodColor{0.2f, 0.55f, 1.0f, 1.0f};
    glm::vec4 badColor{1.0f, 0.25f, 0.25f, 1.0f};
    // The room across the gate for the label, in world units (0: no limit). A longer value
    // ("+100") is set smaller to fit it, so the labels of two gates side by side never meet.
    float width = 0.0f;

    static void Reflect(engine::TypeBuilder<GateLabel>& type);

    void OnCreate() override;
};
