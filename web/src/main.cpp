// The game's entry in a browser page. The page (web/page/index.html) passes the runner's
// options from its URL as arguments; with none the game plays in real time and keeps its
// progress in the browser's storage.
//
// Test hooks, for the page's tests only (nothing in the game calls them): stepping frames by
// hand, reading the clock, and finding a button's place on the screen to touch it.

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BrowserRunner.h"
#include "RunnerExit.h"
#include "RunnerOptions.h"
#include "ScriptParser.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/browser/BrowserStorage.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIRect.h"

namespace {

// The saved game's folder, kept in the browser's storage. A --home elsewhere (a test's fresh
// start) lives in memory for the visit only.
constexpr const char* kSavedHome = "/save";

std::unique_ptr<BrowserRunner> runner;

EM_JS(void, dr_page_fail_early, (const char* text), {
    if (Module.drFail) Module.drFail(UTF8ToString(text));
});

// Removes a flag of the browser's own from the arguments; true when it was there.
bool TakeFlag(std::vector<std::string>& arguments, const std::string& flag) {
    const auto it = std::find(arguments.begin(), arguments.end(), flag);
    if (it == arguments.end()) return false;
    arguments.erase(it);
    return true;
}

engine::SceneObject* FindButton(const std::vector<engine::SceneObject*>& objects, const std::string& name) {
    for (engine::SceneObject* object : objects) {
        if (!object->activeInHierarchy()) continue;
        if (object->name() == name && object->FindComponent<engine::Button>()) return object;
        if (engine::SceneObject* found = FindButton(object->children(), name)) return found;
    }
    return nullptr;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int dr_test_step(int frames) {
    return runner ? runner->StepFrames(frames) : 0;
}

EMSCRIPTEN_KEEPALIVE double dr_test_time() {
    return runner && runner->engine() ? runner->engine()->time().unscaledTime() : -1.0;
}

EMSCRIPTEN_KEEPALIVE double dr_test_frames() {
    return runner && runner->engine() ? static_cast<double>(runner->engine()->time().frameCount()) : -1.0;
}

EMSCRIPTEN_KEEPALIVE int dr_test_ended() {
    return runner && runner->ended();
}

// The centre of the first active button of that name, in the game's screen pixels (x from the
// left, y up from the bottom); 0 when there is none.
EMSCRIPTEN_KEEPALIVE int dr_test_button(const char* name, float* xy) {
    if (!runner || !runner->engine()) return 0;
    engine::SceneObject* button = FindButton(runner->engine()->scene().roots(), name);
    const engine::UIRect* rect = button ? button->FindComponent<engine::UIRect>() : nullptr;
    if (!rect) return 0;
    const glm::vec2 centre = rect->rect().PointAt(glm::vec2(0.5f));
    xy[0] = centre.x;
    xy[1] = centre.y;
    return 1;
}

EMSCRIPTEN_KEEPALIVE int dr_storage_busy() {
    return engine::browser::BrowserStorage::Busy();
}
}

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    BrowserPacing pacing = BrowserPacing::RealTime;
    if (TakeFlag(arguments, "--fixed")) pacing = BrowserPacing::Fixed;
    if (TakeFlag(arguments, "--manual")) pacing = BrowserPacing::Manual;
    RunnerOptions options;
    std::vector<ScriptCommand> script;
    try {
        options = RunnerOptions::Parse(arguments);
        if (!options.script.empty()) script = ScriptParser::ParseFile(options.script);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "digit-runner: %s\n", error.what());
        dr_page_fail_early(error.what());
        return kExitUsage;
    }
    if (options.home.empty()) options.home = kSavedHome;
    runner = std::make_unique<BrowserRunner>(std::move(options), pacing, std::move(script));
    engine::browser::BrowserStorage::Mount(
        kSavedHome, [](void*) { runner->Begin(); }, nullptr);
    return kExitOk;
}
