#pragma once

#include <memory>
#include <vector>

#include "GameApp.h"
#include "RunnerOptions.h"
#include "ScriptCommand.h"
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

// How the page drives the game's frames.
enum class BrowserPacing {
    RealTime,  // at the game's frame rate on the display's animation frames, frame times real
    Fixed,     // frames of --dt as fast as the page allows, several per animation frame
    Manual,    // frames of --dt only when the page asks (dr_test_step): tests act between frames
};

// The game in a browser page: the application loop (GameApp) driven from the page's animation
// frames, with the canvas and its WebGL 2 context, the page's touches, mouse, visibility and
// focus, Web Audio, the vibration call and a saved game in the browser's storage. The runner's
// options keep their meaning (--script, --trace, --seed, --until, --home, --dt), so a test page
// can play a script and read the trace the headless runner would write.
//
// A run that ends (the script's quit, --until, bad content) quits as the application does and
// tells the page; bad content also shows the page's message.
class BrowserRunner {
public:
    BrowserRunner(RunnerOptions options, BrowserPacing pacing, std::vector<ScriptCommand> script);
    BrowserRunner(const BrowserRunner&) = delete;
    BrowserRunner& operator=(const BrowserRunner&) = delete;
    ~BrowserRunner();

    // Makes the canvas, starts the application with the browser's platform on its engine and
    // starts the animation frames; false (with the reason shown on the page) when the game
    // cannot run here.
    bool Begin();
    // Steps `frames` frames of --dt and draws the last one (Manual pacing); returns how many
    // ran before the run ended.
    int StepFrames(int frames);
    bool ended() const { return ended_; }
    // Null until the application has started and after it ended.
    engine::Engine* engine() { return started_ && !ended_ ? &app_.engine() : nullptr; }

private:
    static int OnAnimationFrame(double milliseconds, void* self);
    bool AnimationFrame(double seconds);
    void AttachPlatform(engine::Engine& engine);
    // One iteration of the application; false once the run is over.
    bool StepOnce(float dt);
    // `onlyIfChanged`: leave the canvas as it is when the frame equals the one it shows (a
    // browser composites nothing new for an untouched canvas), as a paused game's frames do.
    void Draw(bool onlyIfChanged = false);
    void End();

    GameApp app_;
    float dt_;
    BrowserPacing pacing_;
    std::unique_ptr<engine::browser::BrowserCanvas> canvas_;
    engine::browser::WebAudioBackend* audio_ = nullptr;  // owned by the engine's audio system
    std::unique_ptr<engine::browser::PageEvents> page_;
    std::unique_ptr<engine::platform::Renderer> renderer_;
    engine::FrameSchedule schedule_;
    double lastTouch_ = 0.0;  // page seconds of the last frame a pointer was down, went down or up
    bool started_ = false;
    bool drawn_ = false;
    bool programsMade_ = false;  // the world's GL programs, made once the first picture is up
    bool ended_ = false;
};
