#include <gtest/gtest.h>
// Call stacks are named natively; the browser build's run (under node) counts only, with the
// frame of each allocation, and the native run names them.
#ifndef __EMSCRIPTEN__
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#define DR_NAMES_CALL_STACKS 1
#else
#include <emscripten.h>
#endif

#include <algorithm>
#include <array>
#include <map>
#include <utility>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "EngineEventTracer.h"
#include "GameEventTracer.h"
#include "JsonLine.h"
#include "ScriptParser.h"
#include "ScriptPlayer.h"
#include "TestDirectory.h"
#include "TraceWriter.h"
#include "core/level/LevelBrain.h"
#include "core/states/LevelFailedState.h"
#include "core/states/LevelSuccessState.h"
#include "core/states/PauseState.h"
#include "ui/RewardCountUp.h"
#include "engine/Engine.h"
#include "engine/PreferencesStore.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#ifdef DR_WINDOW_ALLOCATION
#include <memory>

#include "engine/platform/Renderer.h"
#include "engine/platform/SdlAudioBackend.h"
#include "engine/render/SceneRenderer.h"
#include "engine/platform/Window.h"
#endif

// Counts the allocations made inside engine frames, and keeps the call stack of each, so that
// a frame of the game that allocates is named with the code that did it. Only frames are
// counted: the script player's own work between frames is the tester's, not the game's.
namespace {

constexpr int kDepth = 24;
constexpr std::size_t kKeptSites = 8192;

struct Site {
    std::array<void*, kDepth> stack;
    int depth;
    long long frame;
    std::size_t size;
};

// The frame's own thread only: the driver's and the sound device's threads are theirs.
thread_local bool counting = false;
long long currentFrame = 0;
long long countedAllocations = 0;
std::array<Site, kKeptSites> sites;
std::size_t siteCount = 0;
#ifndef DR_NAMES_CALL_STACKS
constexpr std::size_t kBrowserStacks = 32;
std::array<std::array<char, 2048>, kBrowserStacks> browserStacks;
#endif

void Note(std::size_t size) {
    counting = false;  // what the note itself does must not count
    ++countedAllocations;
    if (siteCount < kKeptSites) {
        Site& site = sites[siteCount++];
#ifdef DR_NAMES_CALL_STACKS
        site.depth = backtrace(site.stack.data(), kDepth);
#else
        site.depth = 0;
        // The browser's engine walks the stack itself, as text; the first ones are kept.
        if (siteCount <= kBrowserStacks)
            emscripten_get_callstack(EM_LOG_C_STACK | EM_LOG_NO_PATHS, browserStacks[siteCount - 1].data(),
                                     static_cast<int>(browserStacks[siteCount - 1].size()));
#endif
        site.frame = currentFrame;
        site.size = size;
    }
    counting = true;
}

}  // namespace

// The replacements pair malloc with free themselves; GCC cannot see that through the
// replaced operators and warns of a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    if (counting) Note(size);
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (counting) Note(size);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
// Every form of delete frees, so that memory from any form of new above comes back to malloc.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

namespace {

#ifdef DR_NAMES_CALL_STACKS
std::string Describe(void* address) {
    Dl_info info{};
    if (!dladdr(address, &info)) return "?";
    if (!info.dli_sname) {
        // A function of local linkage: its offset in the file, for addr2line.
        char offset[64];
        std::snprintf(offset, sizeof offset, "%s+%#lx", info.dli_fname ? info.dli_fname : "?",
                      static_cast<unsigned long>(static_cast<char*>(address) - static_cast<char*>(info.dli_fbase)));
        return offset;
    }
    int status = 0;
    char* readable = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : info.dli_sname;
    std::free(readable);
    if (name.size() > 160) name = name.substr(0, 157) + "...";
    return name;
}
#endif

// The game's frames of the stack, without the allocator and the library underneath.
std::string CallSite(const Site& site) {
#ifndef DR_NAMES_CALL_STACKS
    const std::size_t index = static_cast<std::size_t>(&site - sites.data());
    if (index >= kBrowserStacks) return "";
    std::string text;
    int shown = 0;
    const std::string stack = browserStacks[index].data();
    for (std::size_t at = 0; at < stack.size() && shown < 8;) {
        std::size_t end = stack.find('\n', at);
        if (end == std::string::npos) end = stack.size();
        const std::string line = stack.substr(at, end - at);
        at = end + 1;
        if (line.find("operator new") != std::string::npos || line.find("Note") != std::string::npos ||
            line.find("emscripten_get_callstack") != std::string::npos || line.find("Error") != std::string::npos)
            continue;
        text += "\n      " + line;
        ++shown;
    }
    return text;
#else
    std::string text;
    int shown = 0;
    for (int i = 1; i < site.depth && shown < 6; ++i) {
        const std::string name = Describe(site.stack[static_cast<std::size_t>(i)]);
        if (name.rfind("operator new", 0) == 0 || name.rfind("std::", 0) == 0 ||
            name.rfind("void std::", 0) == 0 || name.rfind("__gnu_cxx", 0) == 0)
            continue;
        text += "\n      " + name;
        ++shown;
    }
    return text;
#endif
}

// An allocation made inside the GL driver (llvmpipe compiles its shader variants with LLVM, in
// C++, when a state is first drawn) is the driver's: its stack passes through one of the
// driver's or the window library's files. Ours never calls back out of them.
bool InTheDriver([[maybe_unused]] const Site& site) {
#ifdef DR_NAMES_CALL_STACKS
    for (int i = 1; i < site.depth; ++i) {
        Dl_info info{};
        if (!dladdr(site.stack[static_cast<std::size_t>(i)], &info) || !info.dli_fname) continue;
        const std::string file = std::filesystem::path(info.dli_fname).filename().string();
        for (const char* driver : {"dri", "LLVM", "libGL", "libEGL", "glapi", "epoxy", "SDL2", "libX", "wayland", "gallium"})
            if (file.find(driver) != std::string::npos) return true;
    }
#endif
    return false;
}

// What shows that a script still plays the flow it is there for, watched frame by frame from
// outside the counted frames.
class FlowWatch {
public:
    virtual ~FlowWatch() = default;
    // Before each frame, outside the counting: the game's singletons come and go with scenes.
    virtual void BeforeFrame(engine::Engine& engine) = 0;
    virtual void AfterFrame(engine::Engine& engine, bool counted) = 0;
    // After the script's end, before the engine quits; also lets go of what it subscribed to.
    virtual void End(engine::Engine& engine) = 0;
};

// The level-1 win: the panel's count-up has to end before the counting does, and the panel's
// coin effect has to be among the counted frames.
class WinWatch final : public FlowWatch {
public:
    explicit WinWatch(double countUntil) : countUntil_(countUntil) {}
    void BeforeFrame(engine::Engine& engine) override {
        engine_ = &engine;
        auto* successState = Ostrale::Core::States::LevelSuccessState::Instance();
        if (successState && !subscribed_) {
            successState->LevelSuccess_OnEntered.Add(this, &WinWatch::Reached);
            subscribed_ = true;
        }
        if (const auto* countUp = engine.scene().FindFirst<Ostrale::Core::UI::RewardCountUp>())
            countUpSeconds_ = countUp->duration;
    }
    void AfterFrame(engine::Engine& engine, bool counted) override {
        if (const engine::SceneObject* coins = engine.scene().FindByName("CoinParticle"); counted && coins)
            coinEffectSeen_ = coinEffectSeen_ || coins->activeInHierarchy();
    }
    void End(engine::Engine&) override {
        EXPECT_GE(reachedAt_, 0.0) << "the script no longer wins level 1";
        EXPECT_LT(reachedAt_ + countUpSeconds_, countUntil_) << "the count-up is not over when the counting ends";
        EXPECT_TRUE(coinEffectSeen_) << "the success panel's coin effect is not among the counted frames";
        if (auto* state = Ostrale::Core::States::LevelSuccessState::Instance())
            state->LevelSuccess_OnEntered.Remove(this, &WinWatch::Reached);
    }

private:
    void Reached() { reachedAt_ = engine_->time().unscaledTime(); }
    double countUntil_;
    engine::Engine* engine_ = nullptr;
    bool subscribed_ = false;
    double reachedAt_ = -1.0;
    float countUpSeconds_ = 0.0f;
    bool coinEffectSeen_ = false;
};

// The menu's shop, the pause with its sound switch, a loss and a retry: each met as often as the
// script means to, inside the counted frames.
class OtherFlowsWatch final : public FlowWatch {
public:
    void BeforeFrame(engine::Engine&) override {
        using namespace Ostrale::Core::States;
        if (auto* pause = PauseState::Instance(); pause && !subscribed_) {
            pause->Pause_OnEntered.Add(this, &OtherFlowsWatch::Paused);
            LevelFailedState::Instance()->LevelFailed_OnEntered.Add(this, &OtherFlowsWatch::Failed);
            subscribed_ = true;
        }
    }
    void AfterFrame(engine::Engine& engine, bool counted) override {
        if (counted) mutedSeen_ = mutedSeen_ || engine.System<engine::AudioSystem>().muted();
    }
    void End(engine::Engine& engine) override {
        using namespace Ostrale::Core::States;
        EXPECT_EQ(pauses_, 2) << "the script no longer pauses twice";
        EXPECT_EQ(fails_, 2) << "the script no longer loses twice";
        EXPECT_TRUE(mutedSeen_) << "the sound switch was not turned off";
        EXPECT_FALSE(engine.System<engine::AudioSystem>().muted()) << "the sound switch was not turned on again";
        EXPECT_EQ(engine.preferences().GetInt("myCoin"), 20) << "the shop did not sell the start number alone";
        if (subscribed_) {
            PauseState::Instance()->Pause_OnEntered.Remove(this, &OtherFlowsWatch::Paused);
            LevelFailedState::Instance()->LevelFailed_OnEntered.Remove(this, &OtherFlowsWatch::Failed);
        }
    }

private:
    void Paused() { ++pauses_; }
    void Failed() { ++fails_; }
    bool subscribed_ = false;
    int pauses_ = 0;
    int fails_ = 0;
    bool mutedSeen_ = false;
};

// Frames in which the level is built (a retry builds it again) are loading, not play: they may
// allocate, and are left out of the count. So are frames that write the preferences file (a
// purchase, the sound switch): the save still builds its text and paths on the heap.
struct LevelBuildWatch {
    bool subscribed = false;
    bool built = false;
    int builds = 0;
    void Built() {
        built = true;
        ++builds;
    }
    void Subscribe() {
        if (subscribed) return;
        if (auto* level = Ostrale::Core::Level::LevelBrain::Instance()) {
            level->OnLevelInitialized.Add(this, &LevelBuildWatch::Built);
            subscribed = true;
        }
    }
    void Unsubscribe() {
        if (auto* level = Ostrale::Core::Level::LevelBrain::Instance(); level && subscribed)
            level->OnLevelInitialized.Remove(this, &LevelBuildWatch::Built);
        subscribed = false;
    }
};

struct Playthrough {
    long long allocations = 0;
    long long driverAllocations = 0;
    int countedFrames = 0;
    int levelBuildsLeftOut = 0;
    int savesLeftOut = 0;
    std::string report;
};

// What a window adds to each frame: drawing it. Made for the counted pass's engine, and gone
// before it.
using Drawing = std::function<std::function<void()>(engine::Engine&)>;

// A runner script of play and the stretch of it whose frames are counted, in seconds: frames
// that start after `countFrom` and before `countUntil`.
struct Flow {
    const char* script;  // under tests/data/allocation
    double countFrom;
    double countUntil;
    std::function<std::unique_ptr<FlowWatch>()> makeWatch;
};

// The level-1 win, from the frame after the start button's to the one before the next-level
// button's: the run, the squeeze, the fight, the knock-out, the reward, the success panel with
// its count-up and its coin effect (flown and removed).
const Flow kLevelOneWin{"win_level1_reward.txt", 1.55, 32.0, [] { return std::make_unique<WinWatch>(32.0); }};
// Level 1's other flows, from the main menu's first frames to the end: the shop's purchase and
// refusal, the run's start, the pause and its sound switch, the loss, the retry (its build left
// out) and all of them once more on the level built again.
const Flow kLevelOneOtherFlows{"menu_pause_fail_level1.txt", 1.0, 17.0,
                               [] { return std::make_unique<OtherFlowsWatch>(); }};

// Plays a flow the way the headless runner does, counting the allocations of every frame of its
// counted stretch and keeping the call stack of each.
//
// The counted run is a fresh install's first, and the process's second: the first pass, on a
// home of its own, meets what a process makes once whatever it plays (the type registry's and
// the library's own first-use tables). A window's drawing, when given, is made for the
// counted pass's engine only, so its renderer's first run is the counted one.
Playthrough Play(const Flow& flow, bool withTrace, const Drawing& drawing = {}) {
    const auto scriptFile = std::filesystem::path(DR_TEST_DATA_DIR) / "allocation" / flow.script;
    const std::vector<ScriptCommand> script = ScriptParser::ParseFile(scriptFile);

    Playthrough result;
    for (const bool counted : {false, true}) {
        const auto home = TestDirectory(std::string(withTrace ? "alloc-trace" : "alloc") + (counted ? "-counted" : ""));
        std::filesystem::remove_all(home);
        TraceWriter trace;
        if (withTrace) trace.Open((home.string() + ".trace"));
        GameEventTracer gameEvents(trace);
        EngineEventTracer events(trace, gameEvents);
        engine::EngineConfig config;
        config.resourceRoots = {DR_ASSETS_DIR};
        config.homeDirectory = home;
        config.echoLog = false;
        engine::Engine engine(config);
        events.Attach(engine);
        ScriptPlayer player(engine, trace, script);
        // Only the counted pass draws: the first is there for what the process makes once.
        std::function<void()> draw = counted && drawing ? drawing(engine) : std::function<void()>();
        engine.LoadScene("Boot");
        siteCount = 0;
        countedAllocations = 0;
        const std::unique_ptr<FlowWatch> watch = flow.makeWatch();
        LevelBuildWatch levelBuilds;
        bool saved = false;
        engine::PreferencesStore& preferences = engine.preferences();
        preferences.onSave = [&saved, traced = preferences.onSave] {
            if (traced) traced();
            saved = true;
        };
        int frames = 0;
        while (!player.quitRequested()) {
            const double now = engine.time().unscaledTime();
            player.ApplyDue(now);
            if (player.quitRequested()) break;
            watch->BeforeFrame(engine);
            levelBuilds.Subscribe();
            levelBuilds.built = false;
            saved = false;
            currentFrame = engine.time().frameCount() + 1;
            const bool counts = now > flow.countFrom && now < flow.countUntil;
            const std::size_t sitesBefore = siteCount;
            const long long allocationsBefore = countedAllocations;
            counting = counted && counts;
            engine.Step(1.0f / 30.0f);
            if (draw) draw();
            counting = false;
            if (counts && (levelBuilds.built || saved)) {
                siteCount = sitesBefore;
                countedAllocations = allocationsBefore;
                if (counted) (levelBuilds.built ? result.levelBuildsLeftOut : result.savesLeftOut)++;
            } else {
                frames += counts;
            }
            watch->AfterFrame(engine, counts);
        }
        watch->End(engine);
        levelBuilds.Unsubscribe();
        engine.Quit();
        draw = {};
        if (counted) result.countedFrames = frames;
        std::filesystem::remove_all(home);
        std::filesystem::remove(home.string() + ".trace");
    }

    // Those beyond the kept sites are counted as ours: they cannot be told apart.
    result.allocations = countedAllocations - static_cast<long long>(siteCount);
    // One entry per call stack: how often, and in which frame first.
    std::map<std::string, std::pair<int, long long>> bySite;
    for (std::size_t i = 0; i < siteCount; ++i) {
        if (InTheDriver(sites[i])) {
            ++result.driverAllocations;
            continue;
        }
        ++result.allocations;
        auto [entry, added] = bySite.try_emplace(CallSite(sites[i]), 0, sites[i].frame);
        ++entry->second.first;
    }
    std::vector<std::pair<std::string, std::pair<int, long long>>> ordered(bySite.begin(), bySite.end());
    std::sort(ordered.begin(), ordered.end(), [](const auto& l, const auto& r) { return l.second.first > r.second.first; });
    for (const auto& [stack, seen] : ordered)
        result.report += "\n  " + std::to_string(seen.first) + " from frame " + std::to_string(seen.second) + ":" + stack;
    return result;
}

TEST(FrameAllocation, LevelOneWinAllocatesNothingOnceRunning) {
    for (const bool withTrace : {false, true}) {
        const Playthrough run = Play(kLevelOneWin, withTrace);
        // From just after the start press (1.5 s) to the end of the reward (32 s) at 30 frames a second.
        EXPECT_GT(run.countedFrames, 900) << "the counted stretch no longer covers the win";
        EXPECT_EQ(run.allocations, 0) << (withTrace ? "with" : "without") << " the trace; the first ones:" << run.report;
    }
}

// A level's frames allocate nothing whatever the player does in it: each screen's first showing
// (the pause card, the fail card) and each sound's first playing find their room made when the
// level is built.
TEST(FrameAllocation, ShopPauseSoundSwitchLossAndRetryAllocateNothing) {
    for (const bool withTrace : {false, true}) {
        const Playthrough run = Play(kLevelOneOtherFlows, withTrace);
        EXPECT_GT(run.countedFrames, 450) << "the counted stretch no longer covers the flows";
        EXPECT_EQ(run.levelBuildsLeftOut, 2) << "the retries no longer build the level again";
        EXPECT_EQ(run.savesLeftOut, 3) << "the purchase and the two turns of the sound switch save";
        EXPECT_EQ(run.allocations, 0) << (withTrace ? "with" : "without") << " the trace; the first ones:" << run.report;
    }
}

#ifdef DR_WINDOW_ALLOCATION
// The window's frame: the same game frames, drawn as the window draws them (the draw list, the
// renderer, the GL back end; only frames that changed, in part where only a few bodies did) and
// presented, in SDL's offscreen window so that it runs without a display, and heard through the
// sound device (SDL's dummy one). The window's first run of each flow is counted, so each
// screen's first showing (the run, the fight, the panels and their coins, the pause card) and
// each clip's first playing must find their room made. Only our C++ allocations count: the GL
// driver's memory is its own business, and the sound device's thread is not counted.
TEST(FrameAllocation, LevelOneInTheWindowDrawsAndSoundsWithoutAllocating) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<engine::platform::Window> window;
    try {
        window = std::make_unique<engine::platform::Window>();
    } catch (const engine::platform::WindowError& error) {
        GTEST_SKIP() << "no GL context here: " << error.what();
    }
    const Drawing drawing = [&](engine::Engine& engine) {
        engine.System<engine::Input>().SetScreenSize(glm::vec2(window->size()));
        std::string reason;
        auto audio = engine::platform::SdlAudioBackend::Open(engine, reason);
        EXPECT_NE(audio, nullptr) << "no dummy sound device: " << reason;
        engine.System<engine::AudioSystem>().SetBackend(std::move(audio));
        auto renderer = std::make_shared<engine::platform::Renderer>(engine);
        // As the window draws: frames that changed, in part where only a few bodies did.
        renderer->scene().SetPartialRedraws(true);
        return std::function<void()>([renderer, &window] {
            renderer->SetBackBufferAge(window->BackBufferAge());
            if (renderer->DrawIfChanged(window->drawableSize())) window->Present();
        });
    };
    struct Case {
        const Flow* flow;
        int leastFrames;
    };
    for (const Case& flowCase : {Case{&kLevelOneWin, 900}, Case{&kLevelOneOtherFlows, 450}}) {
        SCOPED_TRACE(flowCase.flow->script);
        const Playthrough run = Play(*flowCase.flow, false, drawing);
        EXPECT_GT(run.countedFrames, flowCase.leastFrames) << "the counted stretch no longer covers the flow";
        EXPECT_EQ(run.allocations, 0) << "the first ones:" << run.report;
        std::printf("%s in the window: %d frames counted, %lld allocations of ours, %lld in the GL driver\n",
                    flowCase.flow->script, run.countedFrames, run.allocations, run.driverAllocations);
    }
}
#endif

// The trace escapes its texts itself, so as not to build a JSON value for every line; it must
// write exactly what the library writes, broken UTF-8 included.
TEST(FrameAllocation, TraceTextsAreEscapedAsTheLibraryEscapesThem) {
    const std::string cases[] = {
        "plain",
        "",
        "quote \" and backslash \\ and slash /",
        "tab\tnew line\nreturn\rfeed\fback\b",
        std::string("nul \0 bell \a escape \x1b delete \x7f", 30),
        "kay\xC4\xB1p etti",
        "four bytes \xF0\x9F\x98\x80",
        "cut short \xC3",
        "overlong \xC0\xAF",
        "surrogate \xED\xA0\x80",
        "beyond the last code point \xF4\x90\x80\x80",
        "stray continuation \x80 byte",
    };
    for (const std::string& text : cases) {
        std::string ours;
        JsonLine::AppendString(ours, text);
        EXPECT_EQ(ours, nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)) << text;
    }
}

}  // namespace
