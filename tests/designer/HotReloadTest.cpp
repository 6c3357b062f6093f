/*
 * Edits level files on disk under a running engine and follows what HotReload makes of them: a
 * rebuilt level, an error on screen, or a rebuild held back while a run goes on. Each fixture test
 * starts an engine on a private copy of the fixtures, changes a file, calls CheckNow, then looks
 * at the level, the state and the collected errors. The edit has to come before CheckNow, and a
 * newly set state needs a Step before it is entered. Message wrapping and FileWatcher are tried by
 * themselves, without an engine.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TestDirectory.h"
#include "core/GameBrain.h"
#include "core/level/LevelBrain.h"
#include "core/states/GamePlayState.h"
#include "core/states/MainMenuState.h"
#include "designer/FileWatcher.h"
#include "designer/HotReload.h"
#include "engine/Engine.h"
#include "engine/ui/PressNamed.h"
#include "gameplay/NumberScript.h"

// Hot reload driven headless through the piece the window uses: the fixture levels
// (tests/data/designer/fixtures) copied into a resource root of the test's own, whose files
// the test changes as a designer's editor would, then CheckNow in place of the timer.
namespace {

namespace fs = std::filesystem;
using Ostrale::Core::GameBrain;
using Ostrale::Core::Level::LevelBrain;
namespace States = Ostrale::Core::States;

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// As an editor saves: a new file renamed over the old one.
void WriteFile(const fs::path& file, const std::string& text) {
    const fs::path fresh = file.string() + ".new";
    // The temporary stream closes at the end of this statement, so the whole text is written out
    // before the rename; a stream still open there could leave the renamed file short.
    std::ofstream(fresh, std::ios::binary) << text;
    fs::rename(fresh, file);
}

// Changes the first occurrence only. If the text is missing, the ASSERT leaves this helper but not
// the calling test, and the file stays as it was.
void Replace(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = ReadFile(file);
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " in " << file;
    WriteFile(file, text.replace(at, from.size(), to));
}

class HotReloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = TestDirectory("hotreload");
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "home");
        fs::copy(fs::path(DR_TEST_DATA_DIR) / "designer" / "fixtures", dir_ / "data", fs::copy_options::recursive);
        engine::EngineConfig config;
        config.resourceRoots = {DR_ASSETS_DIR, dir_ / "data"};
        config.homeDirectory = dir_ / "home";
        config.echoLog = false;
        engine_ = std::make_unique<engine::Engine>(config);
        engine_->log().AddSink([this](engine::LogLevel level, const std::string& text) {
            if (level == engine::LogLevel::Error) errors_.push_back(text);
        });
        engine_->onError = [this](const std::string& where, const std::string& message) {
            caught_.push_back(where + ": " + message);
        };
        engine_->LoadScene("SampleScene");
        Steps(10);
        reload_ = std::make_unique<HotReload>(*engine_);
    }
    void TearDown() override {
        // HotReload was given a reference to the engine, so it goes first. The engine goes while
        // errors_ and caught_ still exist, because its callbacks write into them.
        reload_.reset();
        engine_.reset();
        fs::remove_all(dir_);
    }

    void Steps(int count) {
        for (int i = 0; i < count; ++i) engine_->Step(1.0f / 30.0f);
    }
    fs::path Data(const std::string& file) const { return dir_ / "data" / file; }
    engine::SceneObject& Level() const { return *LevelBrain::Instance()->currentLevelObject.Get(); }
    // Finds the gate by its object name, which stays "Gate +5" when myNumber is edited, so 7 or 9
    // here is the new value and -1 means there is no such gate.
    int GateNumber() const {
        engine::Engine::Scope scope(*engine_);
        const engine::SceneObject* gate = Level().FindChild("Gates/Gate +5");
        return gate ? gate->FindComponent<NumberScript>()->myNumber : -1;
    }
    // Tests compare this pointer with a state's Instance(). A state can be current before it is
    // entered, hence the separate entered().
    const States::State* State() const { return GameBrain::Instance()->stateBrain().currentState(); }

    fs::path dir_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<HotReload> reload_;
    std::vector<std::string> errors_;
    std::vector<std::string> caught_;
};

const char* const kPairTemplate = "Levels/Templates/Level_Pair.json";

TEST_F(HotReloadTest, ChangedFilesRebuildTheLevelInTheMainMenu) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& data)> change;
        const char* levelName;
        int gateNumber;  // of "Gate +5"; -1 where the level has none
    };
    const Case cases[] = {
        {"a gate's value in the level's template",
         [](const fs::path& data) { Replace(data / kPairTemplate, "\"myNumber\": 5", "\"myNumber\": 7"); }, "Level_Pair", 7},
        {"the level list's first entry",
         [](const fs::path& data) {
             Replace(data / "Level Settings.json", "\"Levels/Level_Pair\",", "\"Levels/Level_Wide\", \"Levels/Level_Pair\",");
         },
         "Level_Wide", -1},
        // The level list holds the level's description: it is read again after it.
        {"the template the level's description names",
         [](const fs::path& data) {
             Replace(data / "Levels/Level_Pair.json", "Levels/Templates/Level_Pair", "Levels/Templates/Level_Squeeze");
         },
         "Level_Squeeze", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // gtest has already run SetUp once. Ending that and starting again gives each case
        // untouched files and a new engine, so one case's edit can't reach the next.
        TearDown();
        SetUp();
        ASSERT_EQ(Level().name(), "Level_Pair");
        ASSERT_EQ(GateNumber(), 5);
        c.change(dir_ / "data");
        // In the main menu the rebuild happens within this call, so nothing is pending right after
        // it.
        reload_->CheckNow();
        EXPECT_FALSE(reload_->rebuildPending());
        EXPECT_EQ(reload_->errors(), "");
        EXPECT_EQ(Level().name(), c.levelName);
        EXPECT_EQ(GateNumber(), c.gateNumber);
        Steps(2);
        EXPECT_EQ(State(), States::MainMenuState::Instance());
        EXPECT_TRUE(State()->entered());
        EXPECT_TRUE(errors_.empty()) << errors_.front();
        EXPECT_TRUE(caught_.empty()) << caught_.front();
    }
}

TEST_F(HotReloadTest, BrokenFileIsReportedOnScreenAndTheGameGoesOnWithTheLastGoodOne) {
    Replace(Data(kPairTemplate), "\"myNumber\": 5", "\"myNumber\": \"seven\"");
    reload_->CheckNow();
    const std::string error = reload_->errors();
    EXPECT_NE(error.find("Level_Pair.json: object 'Gate +5': field 'myNumber': expected a whole number"),
              std::string::npos)
        << error;
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find(error), std::string::npos) << errors_[0];
    ASSERT_TRUE(reload_->message().shown());
    EXPECT_NE(reload_->message().text().find("field 'myNumber'"), std::string::npos) << reload_->message().text();
    EXPECT_FALSE(reload_->rebuildPending());

    // The last good level stays, and it plays.
    EXPECT_EQ(GateNumber(), 5);
    ASSERT_TRUE(engine::PressNamed(engine_->scene(), "StartButton"));
    Steps(30);
    EXPECT_EQ(State(), States::GamePlayState::Instance());
    EXPECT_TRUE(caught_.empty()) << caught_.front();

    // Saving it again, still broken, says nothing new; fixed, it clears the message and the
    // rebuild waits for a safe moment (the run goes on), which the pause panel is.
    WriteFile(Data(kPairTemplate), ReadFile(Data(kPairTemplate)) + " ");
    // The added space changes the file but not the error text, so no second entry is logged.
    reload_->CheckNow();
    EXPECT_EQ(errors_.size(), 1u);
    Replace(Data(kPairTemplate), "\"myNumber\": \"seven\"", "\"myNumber\": 9");
    reload_->CheckNow();
    EXPECT_EQ(reload_->errors(), "");
    EXPECT_FALSE(reload_->message().shown());
    EXPECT_TRUE(reload_->rebuildPending());
    EXPECT_EQ(GateNumber(), 5);
    Steps(30);
    reload_->CheckNow();
    EXPECT_TRUE(reload_->rebuildPending());
    EXPECT_EQ(State(), States::GamePlayState::Instance());

    ASSERT_TRUE(engine::PressNamed(engine_->scene(), "PauseButton"));
    reload_->CheckNow();
    EXPECT_TRUE(reload_->rebuildPending()) << "the pause panel is set but not yet entered";
    Steps(1);
    // No file has changed since the last check. This call does the rebuild left over from the
    // earlier edit, now that the Step has entered the pause panel.
    reload_->CheckNow();
    EXPECT_FALSE(reload_->rebuildPending());
    EXPECT_EQ(GateNumber(), 9);
    Steps(2);
    EXPECT_EQ(State(), States::MainMenuState::Instance());
    EXPECT_EQ(engine_->time().timeScale(), 1.0f);
    EXPECT_EQ(errors_.size(), 1u);
    EXPECT_TRUE(caught_.empty()) << caught_.front();
}

TEST_F(HotReloadTest, MessageBreaksLongLinesAtSpacesAndInsidePathsAfterASlash) {
    EXPECT_EQ(ReloadMessage::Wrap("one two three", 7), "one two\nthree");
    // The slash stays at the end of its line: "/tmp/a/" is 7 characters, and adding "bcdef/" would
    // make 13, over the limit of 8.
    EXPECT_EQ(ReloadMessage::Wrap("/tmp/a/bcdef/g.json: x", 8), "/tmp/a/\nbcdef/\ng.json:\nx");
    // With neither a space nor a slash, the word is cut at the limit.
    EXPECT_EQ(ReloadMessage::Wrap("abcdefghij", 4), "abcd\nefgh\nij");
    EXPECT_EQ(ReloadMessage::Wrap("a\n\nb", 4), "a\n\nb");
}

TEST(FileWatcherTest, NoticesFilesWrittenInPlaceReplacedOrRemovedAndNothingElse) {
    const fs::path dir = TestDirectory("watcher");
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path a = dir / "a.json", b = dir / "b.json", c = dir / "c.json";
    std::ofstream(a) << "{}";
    std::ofstream(b) << "{}";
    std::ofstream(c) << "{}";
    FileWatcher watcher;
    // Watch takes the files as they are now for its starting point, so the first Check finds
    // nothing.
    watcher.Watch({a, b, c});
    std::vector<std::size_t> changed;
    EXPECT_FALSE(watcher.Check(changed));

    std::ofstream(a, std::ios::app) << " ";  // in place
    // The content is the same two characters as before, so neither size nor text gives this change
    // away.
    WriteFile(c, "{}");                       // a new file renamed over it
    EXPECT_TRUE(watcher.Check(changed));
    EXPECT_EQ(changed, (std::vector<std::size_t>{0, 2}));
    // Each Check compares with the one before and empties the vector, so old indices don't linger.
    EXPECT_FALSE(watcher.Check(changed));
    EXPECT_TRUE(changed.empty());

    // A removed file is reported once, not at each Check while it is missing, and again when it
    // comes back.
    fs::remove(b);
    EXPECT_TRUE(watcher.Check(changed));
    EXPECT_EQ(changed, std::vector<std::size_t>{1});
    EXPECT_FALSE(watcher.Check(changed));
    std::ofstream(b) << "{}";
    EXPECT_TRUE(watcher.Check(changed));
    EXPECT_EQ(changed, std::vector<std::size_t>{1});
    fs::remove_all(dir);
}

}  // namespace
