#pragma once

#include <cstddef>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "ScriptCommand.h"
#include "engine/TypeInfo.h"
#include "engine/input/Input.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine
class TraceWriter;

// Applies a checked script to a running engine at the script's simulated times. Pointer
// commands go to the engine's input queue, so the game sees them at the start of the next
// frame exactly as it would see the window's events. A command that cannot act (no such
// object, no such button or operation) is an error record; the run goes on.
class ScriptPlayer {
public:
    ScriptPlayer(engine::Engine& engine, TraceWriter& trace, std::vector<ScriptCommand> commands);

    // Runs before each frame: advances a drag under way, then applies every command due by
    // `now` (simulated unscaled seconds), in file order. Stops at a quit.
    void ApplyDue(double now);
    bool quitRequested() const { return quit_; }

private:
    struct Drag {
        bool active = false;
        bool releases = false;  // the drag pressed the pointer, so it lets go at the end
        bool finished = false;  // the last step is done; the release comes the frame after
        double start = 0.0;
        float seconds = 0.0f;
        glm::vec2 from{0.0f};
        float dx = 0.0f;
    };

    void Apply(const ScriptCommand& command);
    void AdvanceDrag(double now);
    void StartDrag(const ScriptCommand& command);
    void Pointer(engine::PointerPhase phase, glm::vec2 position);
    void Press(const ScriptCommand& command, const std::string& where);
    void Call(const ScriptCommand& command, const std::string& where);
    std::string InTheLoadedScene() const;
    static engine::Argument ArgumentOf(const engine::OperationInfo& operation, const ScriptCommand& command);
    void Dump();
    engine::SceneObject* FindObject(const std::string& pathOrName) const;

    engine::Engine* engine_;
    engine::Input* input_;
    TraceWriter* trace_;
    std::vector<ScriptCommand> commands_;
    std::size_t next_ = 0;
    glm::vec2 position_;
    bool held_ = false;
    Drag drag_;
    double now_ = 0.0;
    bool quit_ = false;
};
