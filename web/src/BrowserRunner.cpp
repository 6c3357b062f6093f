#include "BrowserRunner.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "RunnerExit.h"
#include "ScriptPlayer.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/browser/BrowserCanvas.h"
#include "engine/browser/BrowserHaptics.h"
#include "engine/browser/BrowserStorage.h"
#include "engine/browser/PageEvents.h"
#include "engine/browser/WebAudioBackend.h"
#include "engine/input/Input.h"
#include "engine/platform/Renderer.h"
#include "engine/services/Haptics.h"

namespace {

constexpr double kTimeSlack = 1e-6;
// Fixed pacing runs frames for this long per animation frame, so the page stays responsive.
constexpr double kFixedBudgetMs = 12.0;

// The page's side (web/page/index.html): its loading screen, its message for a game that
// cannot run, and the end of a run for the tests.
EM_JS(void, dr_page_ready, (), {
    if (Module.drReady) Module.drReady();
});
EM_JS(void, dr_page_fail, (const char* text), {
    if (Module.drFail) Module.drFail(UTF8ToString(text));
});
EM_JS(void, dr_page_ended, (int status), {
    if (Module.drEnded) Module.drEnded(status);
});

void WriteLine(std::FILE* out, const std::string& prefix, const std::string& text) {
    EngineEventTracer::WriteLine(out, prefix, text);
}

}  // namespace

BrowserRunner::BrowserRunner(RunnerOptions options, BrowserPacing pacing, std::vector<ScriptCommand> script)
    : options_(std::move(options)), pacing_(pacing), script_(std::move(script)) {}

BrowserRunner::~BrowserRunner() {
    player_.reset();
    page_.reset();
    renderer_.reset();
    engine_.reset();
    canvas_.reset();
}

bool BrowserRunner::Begin() {
    std::string reason;
    canvas_ = engine::browser::BrowserCanvas::Create("#canvas", reason);
    if (!canvas_) {
        dr_page_fail(reason.c_str());
        return false;
    }
    if (!options_.trace.empty() && !trace_.Open(options_.trace)) {
        dr_page_fail(("cannot create the trace file '" + options_.trace + "'").c_str());
        return false;
    }

    engine::EngineConfig config;
    config.resourceRoots.push_back("/assets");
    config.homeDirectory = options_.home;
    config.seed = options_.seed;
    config.echoLog = false;  // every line goes through the tracer, to the console
    engine_ = std::make_unique<engine::Engine>(config);
    engine::Engine& engine = *engine_;
    events_.Attach(engine);
    // Every save reaches the browser's storage at once: a tab can be closed at any moment.
    engine.preferences().onSave = [traced = std::move(engine.preferences().onSave)] {
        if (traced) traced();
        engine::browser::BrowserStorage::Flush();
    };
    if (const std::string error = engine::browser::BrowserStorage::TakeError(); !error.empty())
        engine.log().Warning("[Storage] " + error + "; progress is kept for this visit only");

    if (auto audio = engine::browser::WebAudioBackend::Open(engine, reason)) {
        audio_ = audio.get();
        engine.System<engine::AudioSystem>().SetBackend(std::move(audio));
    } else {
        engine.log().Warning("[Audio] " + reason + "; the game plays silently");
    }
    engine.Service<engine::Haptics>().SetDevice(std::make_unique<engine::browser::BrowserHaptics>());
    page_ = std::make_unique<engine::browser::PageEvents>(engine, *canvas_, [this] {
        if (audio_) audio_->Unlock();
    });
    engine.System<engine::Input>().SetScreenSize(canvas_->screenSize());
    player_ = std::make_unique<ScriptPlayer>(engine, trace_, std::move(script_));

    try {
        renderer_ = std::make_unique<engine::platform::Renderer>(engine, engine::platform::GlslDialect::Es300);
        engine.LoadScene(options_.scene);
    } catch (const std::exception& error) {
        WriteLine(stderr, "digit-runner: ", error.what());
        dr_page_fail(error.what());
        return false;
    }
    emscripten_request_animation_frame_loop(OnAnimationFrame, this);
    return true;
}

int BrowserRunner::OnAnimationFrame(double milliseconds, void* self) {
    return static_cast<BrowserRunner*>(self)->AnimationFrame(milliseconds / 1000.0);
}

bool BrowserRunner::AnimationFrame(double seconds) {
    if (ended_) return false;
    canvas_->Resize();
    switch (pacing_) {
        case BrowserPacing::RealTime: {
            const engine::Clock& clock = engine_->time();
            const float dt = schedule_.Tick(seconds, clock.targetFrameRate, clock.vSyncCount);
            if (dt <= 0.0f) return true;
            if (!StepOnce(dt)) return false;
            break;
        }
        case BrowserPacing::Fixed: {
            const double start = emscripten_get_now();
            do {
                if (!StepOnce(options_.dt)) return false;
            } while (emscripten_get_now() - start < kFixedBudgetMs);
            break;
        }
        case BrowserPacing::Manual:
            // StepFrames steps and draws; the page's first picture is the scene as loaded.
            if (!drawn_) Draw();
            return true;
    }
    Draw();
    return true;
}

int BrowserRunner::StepFrames(int frames) {
    int stepped = 0;
    while (stepped < frames && !ended_ && StepOnce(options_.dt)) ++stepped;
    if (!ended_) Draw();
    return stepped;
}

bool BrowserRunner::StepOnce(float dt) {
    if (ended_) return false;
    player_->ApplyDue(engine_->time().unscaledTime());
    if (events_.dataError() || player_->quitRequested() || ReachedEnd()) {
        End();
        return false;
    }
    engine_->System<engine::Input>().SetScreenSize(canvas_->screenSize());
    engine_->Step(dt);
    if (const std::string error = engine::browser::BrowserStorage::TakeError(); !error.empty())
        engine_->log().Warning("[Storage] " + error);
    if (events_.dataError()) {
        End();
        return false;
    }
    return true;
}

void BrowserRunner::Draw() {
    renderer_->Draw(canvas_->drawableSize());
    if (!drawn_) {
        drawn_ = true;
        dr_page_ready();
    }
}

void BrowserRunner::End() {
    ended_ = true;
    const bool broken = events_.dataError();
    if (!broken) engine_->Quit();
    trace_.Close();
    if (broken) dr_page_fail("the game's data is damaged; see the console");
    dr_page_ended(broken ? kExitData : kExitOk);
}

bool BrowserRunner::ReachedEnd() const {
    return options_.until && engine_->time().unscaledTime() + kTimeSlack >= *options_.until;
}
