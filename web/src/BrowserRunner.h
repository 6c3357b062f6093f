#pragma once

#include <memory>
#include <string>
#include <vector>

#include "EngineEventTracer.h"
#include "GameEventTracer.h"
#include "RunnerOptions.h"
#include "ScriptCommand.h"
#include "TraceWriter.h"
#include "engine/FrameSchedule.h"

namespace engine {
class Engine;
namespace browser {
class BrowserCanvas;
class PageEvents;
class WebAudioBackend;
}  // namespace browser
namespace platform {
class Renderer;
}
}  // namespace engine
class ScriptPlayer;

// How the page drives the game's frames.
enum class BrowserPacing {
    RealTime,  // at the game's frame rate on the display's animation frames, frame times real
    Fixed,     // frames of --dt as fast as the page allows, several per animation frame
    Manual,    // frames of --dt only when the page asks (dr_test_step): tests act between frames
};

// The game in a browser page: the canvas with its WebGL 2 context, the page's touches, mouse,
// visibility and focus, Web Audio, the vibration call and a saved game in the browser's
// storage, driven from the page's animation frames. The runner's options keep their meaning
// (--script, --trace, --seed, --until, --home, --dt), so a test page can play a script and
// read the trace the headless runner would write.
//
// Bad content ends the run as in the window: a scene that cannot load, or a data error caught
// at a callback boundary, stops it without the quit callbacks and shows the message.
class BrowserRunner {
public:
    BrowserRunner(RunnerOptions options, BrowserPacing pacing, std::vector<ScriptCommand> script);
    BrowserRunner(const BrowserRunner&) = delete;
    BrowserRunner& operator=(const BrowserRunner&) = delete;
    ~BrowserRunner();

    // Makes the canvas, the engine and the back ends and loads the first scene; false (with
    // the reason shown on the page) when the game cannot run here.
    bool Begin();
    // Steps `frames` frames of --dt and draws the last one (Manual pacing); returns how many
    // ran before the run ended.
    int StepFrames(int frames);
    bool ended() const { return ended_; }
    engine::Engine* engine() { return engine_.get(); }

private:
    static int OnAnimationFrame(double milliseconds, void* self);
    bool AnimationFrame(double seconds);
    // Applies the script due, then steps one frame; false once the run is over.
    bool StepOnce(float dt);
    void Draw();
    void End();
    bool ReachedEnd() const;

    RunnerOptions options_;
    BrowserPacing pacing_;
    std::vector<ScriptCommand> script_;
    TraceWriter trace_;
    GameEventTracer gameEvents_{trace_};
    EngineEventTracer events_{trace_, gameEvents_};
    std::unique_ptr<engine::browser::BrowserCanvas> canvas_;
    std::unique_ptr<engine::Engine> engine_;
    engine::browser::WebAudioBackend* audio_ = nullptr;  // owned by the engine's audio system
    std::unique_ptr<engine::browser::PageEvents> page_;
    std::unique_ptr<engine::platform::Renderer> renderer_;
    std::unique_ptr<ScriptPlayer> player_;
    engine::FrameSchedule schedule_;
    bool drawn_ = false;
    bool ended_ = false;
};
