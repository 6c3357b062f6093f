// A runner script played against the running game, as a recording from the window is replayed
// headless: pointer input anywhere (far off the screen included), screens of any size the
// script allows, focus changes, presses and calls of any registered operation with any
// argument, dumps of the scene. Each input that parses starts from a freshly loaded main scene
// and plays until its quit or its last command, at most kLongestRun seconds of game time.
// Anything thrown out of a frame is a finding, and so is a crash, a hang or a memory blow-up.
// One game serves every input, as one process plays many runs: what a run leaves behind (the
// saved preferences among it) is part of the test.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzFiles.h"
#include "ScriptParser.h"
#include "ScriptPlayer.h"
#include "TraceWriter.h"
#include "engine/Engine.h"
#include "engine/input/Input.h"

namespace {

constexpr float kFrame = 1.0f / 30.0f;
// Long enough for the winning route's reward (31.5 s), short enough to try many inputs.
constexpr double kLongestRun = 33.0;

struct Game {
    std::unique_ptr<engine::Engine> engine;
    TraceWriter trace;  // never opened: dumps and records go nowhere

    Game() {
        engine::EngineConfig config;
        config.resourceRoots = {DR_ASSETS_DIR};
        config.homeDirectory = fuzz::WorkDirectory() / "home";
        config.echoLog = false;
        engine = std::make_unique<engine::Engine>(config);
        // Errors caught at a callback boundary are the game's own business here, as in a run.
        engine->onError = [](const std::string&, const std::string&) {};
    }

    void Play(std::vector<ScriptCommand> commands) {
        const double end = std::min(commands.back().time + 1.0, kLongestRun);
        engine->System<engine::Input>().SetScreenSize({720.0f, 1280.0f});
        engine->LoadScene("SampleScene");
        ScriptPlayer player(*engine, trace, std::move(commands));
        const double start = engine->time().unscaledTime();
        for (double now = 0.0; now < end && !player.quitRequested();
             now = engine->time().unscaledTime() - start) {
            player.ApplyDue(now);
            engine->Step(kFrame);
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<ScriptCommand> commands;
    try {
        commands = ScriptParser::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.txt");
    } catch (const ScriptError&) {
        return 0;  // the runner refuses it before anything runs
    }
    if (commands.empty()) return 0;
    // Never destroyed: the engine's list of current engines is thread-local, and goes before
    // static objects do at exit.
    static Game& game = *new Game;
    try {
        game.Play(std::move(commands));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "escaped a frame: %s\n", error.what());
        std::abort();
    }
    return 0;
}
