// A data file saved over one the running game has loaded, as a designer's editor does while hot
// reload watches: the file is read again (a broken one leaves the last good version), the level
// is rebuilt at the main menu and a few frames are played; then the shipped file comes back the
// same way. The input's first byte picks which loaded file is replaced, the rest is its text.
// Anything thrown out of hot reload or a frame is a finding, and so is a crash, a hang or a
// memory blow-up. One game serves every input: what a reload leaves behind is part of the test.
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "FuzzFiles.h"
#include "designer/HotReload.h"
#include "engine/Engine.h"

namespace {

// Loaded by level 1 in the main menu; kept in step with fuzz/run.sh's seeds, which start with
// the index of their file.
const char* const kFiles[] = {
    "Levels/Templates/Level_1", "Levels/Level_1",  "Level Settings",
    "Track/NumberGate",         "Player/Player",   "Enemy/Boss",
    "Obstacles/Hammer",         "Track/ClampZone", "Animations/Player/Machines/Digit",
    "Animations/Player/Clips/DigitRun", "Sounds/SoundDatas/Coin", "Levels/Materials/Ground",
};
constexpr std::size_t kFileCount = sizeof kFiles / sizeof kFiles[0];

struct Game {
    std::filesystem::path overlay = fuzz::WorkDirectory() / "overlay";
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<HotReload> reload;

    Game() {
        std::filesystem::create_directories(overlay);
        engine::EngineConfig config;
        config.resourceRoots = {DR_ASSETS_DIR, overlay};
        config.homeDirectory = fuzz::WorkDirectory() / "home";
        config.echoLog = false;
        engine = std::make_unique<engine::Engine>(config);
        // Errors caught at a callback boundary are the game's own business here.
        engine->onError = [](const std::string&, const std::string&) {};
        engine->LoadScene("SampleScene");
        Steps(10);
        reload = std::make_unique<HotReload>(*engine);
    }
    void Steps(int count) {
        for (int i = 0; i < count; ++i) engine->Step(1.0f / 30.0f);
    }
    void Reload(const std::string& path, int frames) {
        reload->ReloadPaths({path});
        reload->RebuildIfSafe();
        Steps(frames);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // Never destroyed: the engine's list of current engines is thread-local, and goes before
    // static objects do at exit.
    static Game& game = *new Game;
    const std::string path = kFiles[data[0] % kFileCount];
    const std::filesystem::path file = fuzz::WriteInput("overlay/" + path + ".json", data + 1, size - 1);
    try {
        game.Reload(path, 3);
        std::filesystem::remove(file);
        game.Reload(path, 1);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "escaped hot reload: %s\n", error.what());
        std::abort();
    }
    return 0;
}
