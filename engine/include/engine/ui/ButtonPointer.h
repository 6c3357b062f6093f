#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/EngineSystem.h"
#include "engine/Handle.h"

namespace engine {

class Component;

// Lets the pointer press buttons and switches (toggles): one is clicked when the pointer goes
// down and comes back up over it, as on a phone. Those hit by the same point are ordered by
// their canvas's draw order, then by which was switched on last (a switch over a button of
// the same canvas and order), and only the topmost one is pressed. Only pointer edges cost
// anything; the buttons and switches are the scene's index of active ones.
class ButtonPointer : public EngineSystem {
public:

    using EngineSystem::EngineSystem;
    void BeginFrame() override;

private:
    Component* TopmostAt(const glm::vec2& point) const;

    Handle<Component> pressed_;
};

}  // namespace engine
