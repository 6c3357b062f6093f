#include "ScriptPlayer.h"

#include <algorithm>
#include <stdexcept>

#include "SceneDump.h"
#include "TraceWriter.h"
#include "engine/Engine.h"
#include "engine/TypeInfo.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/PressNamed.h"

namespace {
// Press is not in this list: it goes to PressNamed rather than through Pointer, so a drag keeps
// moving through it, as through Call or Dump.
bool MovesThePointer(ScriptCommand::Kind kind) {
    using Kind = ScriptCommand::Kind;
    return kind == Kind::Down || kind == Kind::Move || kind == Kind::Up || kind == Kind::Tap ||
           kind == Kind::Drag;
}

// Script times are decimal and frame times binary fractions: a command written for 1.0 s is
// due in the frame that starts at 0.99999997 s.
constexpr double kTimeSlack = 1e-6;
}  // namespace

// position_ is computed from input_, so input_ must stay declared before it in the class. The
// pointer starts mid-screen, at (360, 640) for 720 by 1280.
ScriptPlayer::ScriptPlayer(engine::Engine& engine, TraceWriter& trace, std::vector<ScriptCommand> commands)
    : engine_(&engine),
      input_(&engine.System<engine::Input>()),
      trace_(&trace),
      commands_(std::move(commands)),
      position_(input_->screenSize() * 0.5f) {}

void ScriptPlayer::ApplyDue(double now) {
    now_ = now;
    // The drag moves before this frame's commands, so one begun below takes its first step in the
    // next call, and a pointer command due now interrupts it at the position just reached.
    AdvanceDrag(now);
    while (!quit_ && next_ < commands_.size() && commands_[next_].time <= now + kTimeSlack)
        Apply(commands_[next_++]);
}

void ScriptPlayer::Apply(const ScriptCommand& command) {
    using Kind = ScriptCommand::Kind;
    const std::string where = "script line " + std::to_string(command.line);
    const glm::vec2 at(command.x, command.y);
    // A pointer command takes the pointer from a drag under way, which stops where it is.
    if (MovesThePointer(command.kind)) drag_.active = false;
    switch (command.kind) {
        case Kind::Down:
            Pointer(engine::PointerPhase::Down, at);
            break;
        case Kind::Move:
            Pointer(engine::PointerPhase::Move, at);
            break;
        case Kind::Up:
            // Releases where the pointer last was; the command's own x and y are not used.
            Pointer(engine::PointerPhase::Up, position_);
            break;
        case Kind::Tap:
            Pointer(engine::PointerPhase::Down, at);
            Pointer(engine::PointerPhase::Up, at);
            break;
        case Kind::Drag:
            StartDrag(command);
            break;
        case Kind::Press:
            Press(command, where);
            break;
        case Kind::Call:
            Call(command, where);
            break;
        case Kind::Focus:
            engine_->SetFocus(command.flag);
            break;
        case Kind::Screen:
            input_->SetScreenSize({command.x, command.y});
            break;
        case Kind::Dump:
            Dump();
            break;
        case Kind::Quit:
            quit_ = true;
            break;
    }
}

// Pointer events all pass through here so that position_ and held_ match what was queued;
// otherwise an Up could land elsewhere and a drag could press twice.
void ScriptPlayer::Pointer(engine::PointerPhase phase, glm::vec2 position) {
    position_ = position;
    if (phase == engine::PointerPhase::Down) held_ = true;
    if (phase == engine::PointerPhase::Up) held_ = false;
    input_->QueueEvent(phase, position);
}

void ScriptPlayer::StartDrag(const ScriptCommand& command) {
    drag_ = Drag{};
    drag_.active = true;
    // Counted from this frame's time, not the command's: a drag written for 1.005 s but applied at
    // 1.0167 s still gets its full duration.
    drag_.start = now_;
    drag_.dx = command.x;
    drag_.seconds = command.y;
    drag_.from = position_;
    // Must be read before the Pointer call below sets held_. A drag that finds the pointer already
    // down sends no second Down and leaves the release to a later command.
    drag_.releases = !held_;
    if (!held_) Pointer(engine::PointerPhase::Down, position_);
}

// One even step a frame; the release waits for the frame after the last step, so the game
// reads the whole distance while the pointer is still held.
void ScriptPlayer::AdvanceDrag(double now) {
    if (!drag_.active) return;
    if (drag_.finished) {
        drag_.active = false;
        if (drag_.releases) Pointer(engine::PointerPhase::Up, position_);
        return;
    }
    const double elapsed = now - drag_.start;
    if (elapsed <= 0.0) return;
    double share = drag_.seconds > 0.0f ? elapsed / drag_.seconds : 1.0;
    // For 200 units over 0.5 s from x = 360, an elapsed 0.25 s gives share 0.5 and x = 460. At
    // 0.4999995 s the slack already completes the drag, so x ends on 560 without an extra frame.
    if (elapsed + kTimeSlack >= drag_.seconds) share = 1.0;
    drag_.finished = share >= 1.0;
    const glm::vec2 to(drag_.from.x + drag_.dx * static_cast<float>(std::min(share, 1.0)), drag_.from.y);
    Pointer(engine::PointerPhase::Move, to);
}

void ScriptPlayer::Press(const ScriptCommand& command, const std::string& where) {
    // Menus hold buttons of one name on several panels with only one shown, so the first
    // clickable one that is active in the hierarchy is the one a player could press.
    if (!engine::PressNamed(engine_->scene(), command.target))
        engine_->ReportError(where, "press: no button that can be clicked, active in the hierarchy, at '" +
                                        command.target + "'" + InTheLoadedScene());
}

// A script is often played against another scene than the one it was written for (--scene, or
// a level loaded by hand): the message says which file that scene came from.
std::string ScriptPlayer::InTheLoadedScene() const {
    const std::string file = engine_->scene().FileName();
    return file.empty() ? " in the loaded scene" : " in the loaded scene (" + file + ")";
}

void ScriptPlayer::Call(const ScriptCommand& command, const std::string& where) {
    engine::SceneObject* object = FindObject(command.target);
    if (!object) {
        engine_->ReportError(where, "call: no object '" + command.target + "'" + InTheLoadedScene());
        return;
    }
    // Collected first: an operation may add or remove components of the object.
    std::vector<engine::Handle<engine::Component>> targets;
    for (const auto& component : object->components()) {
        const engine::TypeInfo* type = component->typeInfo();
        if (!component->destroyed() && type && type->FindOperation(command.operation))
            targets.emplace_back(component.get());
    }
    if (targets.empty()) {
        engine_->ReportError(where, "call: no component of '" + command.target + "' has an operation '" +
                                        command.operation + "'");
        return;
    }
    for (const auto& target : targets) {
        if (!target) continue;
        engine::Component& component = *target.Get();
        const engine::OperationInfo* operation = component.typeInfo()->FindOperation(command.operation);
        engine::Argument argument;
        try {
            argument = ArgumentOf(*operation, command);
        } catch (const std::invalid_argument& error) {
            engine_->ReportError(
                where, "call: " + component.typeName() + "." + command.operation + ": " + error.what());
            continue;
        }
        engine::Guard(*engine_, where.c_str(),
                      [&] { engine::CallOperation(component, command.operation, argument); });
    }
}

engine::Argument ScriptPlayer::ArgumentOf(const engine::OperationInfo& operation,
                                          const ScriptCommand& command) {
    if (operation.argument == engine::ArgumentKind::None) {
        if (command.hasArgument) throw std::invalid_argument("the operation takes no argument");
        return {};
    }
    if (!command.hasArgument)
        throw std::invalid_argument(std::string("the operation needs one argument of type ") +
                                    engine::ArgumentKindName(operation.argument));
    return engine::ParseArgument(operation.argument, command.argument);
}

void ScriptPlayer::Dump() {
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["objects"] = SceneDump::Objects(engine_->scene());
    trace_->Write("dump", body);
}

// A path match wins over a name match; null when neither finds an object.
engine::SceneObject* ScriptPlayer::FindObject(const std::string& pathOrName) const {
    engine::Scene& scene = engine_->scene();
    if (engine::SceneObject* byPath = scene.FindByPath(pathOrName)) return byPath;
    return scene.FindByName(pathOrName);
}
