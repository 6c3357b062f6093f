#include "WindowRunner.h"

#include <chrono>
#include <csignal>
#include <cstdio>

#include "InputRecorder.h"
#include "RunnerExit.h"
#include "designer/HotReload.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/platform/SdlAudioBackend.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowEvents.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;
extern "C" void RequestWindowStop(int) {
    stopRequested = 1;
}

constexpr float kFirstFrame = 1.0f / 60.0f;
// After this long without a touch, what little moves on screen (an idle menu's stars) is drawn
// at half the frame rate; a touch brings the whole rate back at once.
constexpr double kUntouchedSeconds = 2.0;
constexpr int kUntouchedPartInterval = 2;

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void WriteLine(std::FILE* out, const std::string& prefix, const std::string& text) {
    EngineEventTracer::WriteLine(out, prefix, text);
}

}  // namespace

WindowRunner::WindowRunner(RunnerOptions options, std::filesystem::path assets,
                           std::vector<ScriptCommand> script, WindowOptions window)
    : app_(std::move(options), std::move(assets), std::move(script)), window_(std::move(window)) {}

int WindowRunner::Run() {
    std::unique_ptr<engine::platform::Window> window;
    try {
        engine::platform::WindowSettings settings;
        settings.gles = window_.gles;
        window = std::make_unique<engine::platform::Window>(settings);
    } catch (const engine::platform::WindowError& error) {
        WriteLine(stderr,
                  "digit-runner: ", std::string(error.what()) + " (--headless runs without a window)");
        return kExitUsage;
    }

    std::unique_ptr<engine::platform::Renderer> renderer;
    const bool started = app_.Start([&](engine::Engine& engine) {
        engine.System<engine::Input>().SetScreenSize(glm::vec2(window->size()));
        renderer = std::make_unique<engine::platform::Renderer>(
            engine, window->gles() ? engine::platform::GlslDialect::Es300 : engine::platform::GlslDialect::Desktop330);
        // Programs linked at an earlier start come back from the driver's binaries: the process
        // never loads the GLSL compiler, whose first use costs the software driver ~8 MiB.
        renderer->KeepPrograms(engine::platform::Renderer::DefaultProgramDirectory());
        // A window keeps its last frame on screen, so a frame that changes in a few small bodies
        // (an idle menu's stars) is drawn in that part alone; uncapped runs draw whole frames.
        renderer->scene().SetPartialRedraws(!window_.uncapped);
    });
    if (!started) return app_.Quit();
    engine::Engine& engine = app_.engine();

    InputRecorder recorder;
    if (!record_.empty()) {
        if (!recorder.Open(record_, app_.options().dt, app_.options().seed, engine.System<engine::Input>().screenSize(),
                           engine.preferences().File()))
            return app_.Quit([&] { renderer.reset(); });
        engine.onFocusChanged = [&](bool hasFocus) { recorder.Focus(engine.time().unscaledTime(), hasFocus); };
        app_.beforeStep = [&] { recorder.BeforeFrame(engine.time().unscaledTime(), engine.System<engine::Input>()); };
    }
    // Hot reload's first look at the data files waits for the first frame, as the sound does.
    std::unique_ptr<HotReload> hotReload;
    const bool watchFiles = hotReload_ && record_.empty();
    if (hotReload_ && !record_.empty())
        engine.log().Info("[HotReload] off while recording: the replay could not repeat it");
    stopRequested = 0;
    std::signal(SIGINT, RequestWindowStop);
    std::signal(SIGTERM, RequestWindowStop);
    engine::platform::FramePacer pacer;
    float delta = kFirstFrame;
    // Frames after the first one count for the uncapped report: the first pays for start-up.
    std::uint64_t frames = 0;
    double measuredSeconds = 0.0;
    bool audioAttached = false;
    double lastTouch = 0.0;
    for (;;) {
        bool exposed = false;
        const bool open = engine::platform::WindowEvents::PumpAll(window->handle(), engine, &exposed);
        const double frameStart = engine.time().unscaledTime();
        if (!app_.Iterate(record_.empty() ? delta : app_.options().dt, open && !stopRequested)) break;
        window->SetVSync(window_.uncapped ? 0 : engine.time().vSyncCount);
        const engine::Input& input = engine.System<engine::Input>();
        if (input.pointerHeld() || input.pointerWentDown() || input.pointerWentUp()) lastTouch = frameStart;
        renderer->scene().SetPartInterval(frameStart - lastTouch >= kUntouchedSeconds ? kUntouchedPartInterval : 1);
        // A frame equal to the one on screen is neither drawn nor presented, so a paused or idle
        // game stops filling pixels while its frames go on at the same rate. Uncapped runs
        // measure drawing, and a window shown anew has lost its picture: those always draw.
        renderer->SetBackBufferAge(window->BackBufferAge());
        if (window_.uncapped || exposed) {
            renderer->Draw(window->drawableSize());
            window->Present();
        } else if (renderer->DrawIfChanged(window->drawableSize())) {
            window->Present();
        }
        // The sound device opens once the first frame is on screen, which it does not need: a
        // player sees the game sooner (opening a device can take tens of milliseconds), and
        // sources already playing start on it then. Hot reload then takes its snapshot of the
        // data files (a few milliseconds of stat calls), and the renderer makes the programs
        // the boot screen did not draw with. A run that ends here does none of these.
        if (!audioAttached && !app_.ReachedEnd()) {
            AttachAudio(engine);
            audioAttached = true;
            if (watchFiles) hotReload = std::make_unique<HotReload>(engine);
            renderer->MakePrograms();
        }
        if (hotReload) hotReload->Update(SteadySeconds());
        if (window_.uncapped) {
            delta = pacer.EndFrame(0.0);
            if (frames++ > 0) measuredSeconds += pacer.lastFrameSeconds();
        } else if (!app_.ReachedEnd()) {
            // The last frame of an --until run is not waited out: no frame follows it.
            delta = pacer.EndFrame(engine.time());
        }
    }
    if (window_.uncapped && frames > 1)
        std::fprintf(stdout, "uncapped: %llu frames in %.2f s, %.1f frames per second\n",
                     static_cast<unsigned long long>(frames - 1), measuredSeconds,
                     static_cast<double>(frames - 1) / measuredSeconds);
    std::fflush(stdout);
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    // A recording cut short would replay as a different session, and a screenshot cut short is no
    // picture of it: the run says so and fails.
    bool written = true;
    if (!record_.empty()) {
        engine.onFocusChanged = nullptr;
        app_.beforeStep = nullptr;
        written = recorder.Finish(engine.time().unscaledTime());
        if (!written) WriteLine(stderr, "digit-runner: ", recorder.failure());
    }
    // The last frame is drawn again rather than read after the swap, whose back buffer holds
    // nothing defined.
    if (!window_.screenshot.empty()) {
        renderer->Draw(window->drawableSize());
        std::string failure;
        if (!renderer->SaveScreenshot(window_.screenshot, window->drawableSize(), &failure)) {
            WriteLine(stderr, "digit-runner: ",
                      "cannot write the screenshot '" + window_.screenshot.string() + "': " + failure);
            written = false;
        }
    }
    int status = app_.Quit([&] { renderer.reset(); });
    if (!written && status == kExitOk) status = kExitUsage;
    if (leaveWindow_) {
        (void)window.release();
        return status;
    }
    window.reset();
    return status;
}

void WindowRunner::AttachAudio(engine::Engine& engine) {
    std::string reason;
    auto device = engine::platform::SdlAudioBackend::Open(engine, reason);
    if (!device) {
        engine.log().Warning("[Audio] no sound device (" + reason + "); the game plays silently");
        return;
    }
    engine.System<engine::AudioSystem>().SetBackend(std::move(device));
}
