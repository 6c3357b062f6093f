#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/EngineSystem.h"
#include "engine/Handle.h"

namespace engine {

class Button;

// Lets the pointer press buttons: a button is clicked when the pointer goes down and comes
// back up over it, as on a phone. Buttons hit by the same point are ordered by their canvas's
// draw order, then by which was switched on last, and only the topmost one is pressed. Only
// pointer edges cost anything; the buttons are the scene's index of active ones.
class ButtonPointer : public EngineSystem {
public:

    using EngineSystem::EngineSystem;
    void BeginFrame() override;

private:
    Button* TopmostAt(const glm::vec2& point) const;

    Handle<Button> pressed_;
};

}  // namespace engine
