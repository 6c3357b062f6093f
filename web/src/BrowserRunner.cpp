#include "BrowserRunner.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "RunnerExit.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/browser/BrowserCanvas.h"
#include "engine/browser/BrowserHaptics.h"
#include "engine/browser/BrowserStorage.h"
#include "engine/browser/PageEvents.h"
#include "engine/browser/WebAudioBackend.h"
#include "engine/input/Input.h"
#include "engine/platform/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/services/Haptics.h"

namespace {

// Fixed pacing runs frames for this long per animation frame, so the page stays responsive.
constexpr double kFixedBudgetMs = 12.0;
constexpr double kUntouchedSeconds = 2.0;
constexpr int kUntouchedPartInterval = 2;

// The page's side (web/page/page.js): its loading screen, its message for a game that cannot
// run, and the end of a run for the tests.
EM_JS(void, dr_page_ready, (), {
    if (Module.drReady) Module.drReady();
});
EM_JS(void, dr_page_fail, (const char* text), {
    if (Module.drFail) Module.drFail(UTF8ToString(text));
});
EM_JS(void, dr_page_ended, (int status), {
    if (Module.drEnded) Module.drEnded(status);
});

}  // namespace

BrowserRunner::BrowserRunner(RunnerOptions options, BrowserPacing pacing, std::vector<ScriptCommand> script)
    : app_(options, "/assets", std::move(script)), dt_(options.dt), pacing_(pacing) {}

BrowserRunner::~BrowserRunner() {
    if (started_ && !ended_) End();
}

bool BrowserRunner::Begin() {
    std::string reason;
    canvas_ = engine::browser::BrowserCanvas::Create("#canvas", reason);
    if (!canvas_) {
        dr_page_fail(reason.c_str());
        return false;
    }
    if (!app_.OpenTrace()) {
        dr_page_fail("cannot create the trace file");
        return false;
    }
    // Set before Start so that the destructor and engine() count the run as started; if Start
    // fails, End still quits the application and reports the status to the page.
    started_ = true;
    if (!app_.Start([this](engine::Engine& engine) { AttachPlatform(engine); })) {
        End();
        return false;
    }
    emscripten_request_animation_frame_loop(OnAnimationFrame, this);
    return true;
}

void BrowserRunner::AttachPlatform(engine::Engine& engine) {
    // Every save reaches the browser's storage at once: a tab can be closed at any moment.
    engine.preferences().onSave = [traced = std::move(engine.preferences().onSave)] {
        if (traced) traced();
        engine::browser::BrowserStorage::Flush();
    };
    if (const std::string error = engine::browser::BrowserStorage::TakeError(); !error.empty())
        engine.log().Warning("[Storage] " + error + "; progress is kept for this visit only");
    std::string reason;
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
    renderer_ = std::make_unique<engine::platform::Renderer>(engine, engine::platform::GlslDialect::Es300);
    // The canvas keeps its picture while nothing is drawn, so a frame that changes in a few
    // small bodies (an idle menu's stars) is drawn in that part alone, over a copy the back end
    // keeps of the last frame: the canvas does not keep its drawing buffer itself, which would
    // cost a phone a copy of every frame presented in play too.
    renderer_->scene().SetPartialRedraws(pacing_ == BrowserPacing::RealTime);
}

// The browser passes milliseconds, so 16.7 becomes 0.0167 s. A false result returns 0, which stops
// the animation loop.
int BrowserRunner::OnAnimationFrame(double milliseconds, void* self) {
    return static_cast<BrowserRunner*>(self)->AnimationFrame(milliseconds / 1000.0);
}

bool BrowserRunner::AnimationFrame(double seconds) {
    if (ended_) return false;
    canvas_->Resize();
    switch (pacing_) {
        case BrowserPacing::RealTime: {
            const engine::Clock& clock = app_.engine().time();
            const float dt = schedule_.Tick(seconds, clock.targetFrameRate, clock.vSyncCount);
            if (dt <= 0.0f) return true;
            if (!StepOnce(dt)) return false;
            // As in the desktop window: after a while untouched, what little moves is drawn at
            // half the rate; a touch brings the whole rate back at once.
            const engine::Input& input = app_.engine().System<engine::Input>();
            if (input.pointerHeld() || input.pointerWentDown() || input.pointerWentUp()) lastTouch_ = seconds;
            renderer_->scene().SetPartInterval(seconds - lastTouch_ >= kUntouchedSeconds ? kUntouchedPartInterval : 1);
            Draw(true);
            return true;
        }
        case BrowserPacing::Fixed: {
            const double start = emscripten_get_now();
            do {
                if (!StepOnce(dt_)) return false;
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

// The step that ends the run is not counted: if the third of five ends it, the result is 2. A
// count of zero or less steps nothing but still draws.
int BrowserRunner::StepFrames(int frames) {
    int stepped = 0;
    while (stepped < frames && !ended_ && StepOnce(dt_)) ++stepped;
    if (!ended_) Draw();
    return stepped;
}

bool BrowserRunner::StepOnce(float dt) {
    if (ended_) return false;
    engine::Engine& engine = app_.engine();
    engine.System<engine::Input>().SetScreenSize(canvas_->screenSize());
    if (!app_.Iterate(dt)) {
        End();
        return false;
    }
    if (const std::string error = engine::browser::BrowserStorage::TakeError(); !error.empty())
        engine.log().Warning("[Storage] " + error);
    return true;
}

void BrowserRunner::Draw(bool onlyIfChanged) {
    // The first picture waits only for the programs it draws with; the rest are made before
    // the second, while the page still shows the boot screen, not in the middle of play.
    if (drawn_ && !programsMade_) {
        renderer_->MakePrograms();
        programsMade_ = true;
    }
    if (onlyIfChanged && drawn_) {
        renderer_->DrawIfChanged(canvas_->drawableSize());
        return;
    }
    renderer_->Draw(canvas_->drawableSize());
    if (!drawn_) {
        drawn_ = true;
        dr_page_ready();
    }
}

// Marks the run ended first, so later callbacks and the destructor do not quit again. After a
// failed start the page events and renderer may still be null, and resetting them is harmless.
void BrowserRunner::End() {
    ended_ = true;
    const int status = app_.Quit([this] {
        page_.reset();
        renderer_.reset();
    });
    if (status == kExitData) dr_page_fail("the game's data is damaged; the console says where");
    dr_page_ended(status);
}
