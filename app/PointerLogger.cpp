/*
 * Looks up the input system once at creation, then turns its edges and position into log lines on
 * each frame, using the last position to tell a move from a pointer at rest.
 */
#include "PointerLogger.h"

#include <charconv>
#include <string>

#include "engine/Engine.h"
#include "engine/TypeRegistry.h"
#include "engine/input/Input.h"

ENGINE_REFLECT(PointerLogger, "PointerLogger") {}

void PointerLogger::OnCreate() {
    input_ = &engine().System<engine::Input>();
}

void PointerLogger::OnFrame() {
    const glm::vec2 at = input_->pointerPosition();
    if (input_->pointerWentDown()) Say("down", at);
    // The frame of the press is left out because its `down` line already gives the position.
    if (input_->pointerHeld() && !input_->pointerWentDown() && at != last_) Say("move", at);
    if (input_->pointerWentUp()) Say("up", at);
    last_ = at;
}

void PointerLogger::Say(const char* what, glm::vec2 at) const {
    std::string line = std::string("pointer ") + what;
    for (float value : {at.x, at.y}) {
        char buffer[32];
        const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
        line += ' ';
        line.append(buffer, written.ptr);
    }
    engine().log().Info(line);
}
