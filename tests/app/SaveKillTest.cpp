#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "RunnerHarness.h"
#include "TestDirectory.h"

// The game killed at random moments while it saves, again and again: the preferences file it
// leaves is always one whole file that some save wrote (or the one before), and no temporary
// file of a killed save outlives the next start.
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kStartCoins = 2000000000;
constexpr int kFirstPrice = 30;
constexpr int kPriceStep = 5;

int Wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

// How many start-number purchases the file shows, or -1 when it is not one whole file that a
// save of this game could have written (torn, or with coins and prices that do not agree).
int PurchasesIn(const std::string& text) {
    const nlohmann::json file = nlohmann::json::parse(text, nullptr, false);
    if (file.is_discarded() || !file.contains("entries")) return -1;
    const nlohmann::json& entries = file["entries"];
    const auto value = [&](const char* key, int fallback) {
        return entries.contains(key) ? entries[key]["value"].get<int>() : fallback;
    };
    const int purchases = value("startNumber", 1) - 1;
    long long spent = 0;
    for (int i = 0; i < purchases; ++i) spent += kFirstPrice + kPriceStep * i;
    const bool agrees = value("myCoin", -1) == kStartCoins - spent &&
                        (purchases == 0 || value("startNumberCoin", -1) == kFirstPrice + kPriceStep * purchases);
    return agrees ? purchases : -1;
}

}  // namespace

TEST_F(RunnerTest, AGameKilledWhileSavingLeavesTheOldOrTheNewFileAndNoTemporaryOne) {
    // From the main menu on, three start-number purchases a frame, each saving the store.
    std::string script;
    for (int frame = 0; frame < 100; ++frame)
        for (int i = 0; i < 3; ++i) script += std::to_string(1.0 + frame / 30.0) + " press StartNumberButton\n";
    script += "5 quit\n";
    const std::string scriptFile = Script(script).string();
    const std::vector<std::string> run{"--headless", "--home", home().string(), "--script", scriptFile};
    const std::filesystem::path prefs = home() / "prefs.json";
    const std::filesystem::path temp = home() / "prefs.json.tmp";

    StorePrefs({{"myCoin", kStartCoins}});
    // One whole run shows how long the saving lasts, so kills can fall anywhere in it.
    const Clock::time_point begun = Clock::now();
    ASSERT_EQ(Wait(SpawnRunner(run)), 0);
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - begun);
    ASSERT_EQ(PurchasesIn(ReadFileText(prefs)), 300);

    std::mt19937 random(20261224);
    std::uniform_int_distribution<long long> moment(0, whole.count());
    int kills = 0, leftovers = 0, previous = 300;
    // At least kMinimumKills whatever the machine's speed; more while the time allows.
    constexpr int kMinimumKills = 10;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(20);
    for (; kills < 60 && (kills < kMinimumKills || Clock::now() < deadline); ++kills) {
        const pid_t pid = SpawnRunner(run);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        kill(pid, SIGKILL);
        Wait(pid);

        const int purchases = PurchasesIn(ReadFileText(prefs));
        ASSERT_GE(purchases, previous) << "kill " << kills << " left a torn or older file:\n" << ReadFileText(prefs);
        previous = purchases;
        leftovers += std::filesystem::exists(std::filesystem::symlink_status(temp));

        // The next start: the store loads the file as it is and clears the leftover away.
        const std::vector<std::string> start{"--headless", "--home", home().string(), "--until", "0"};
        ASSERT_EQ(Wait(SpawnRunner(start)), 0);
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(temp))) << "kill " << kills;
        EXPECT_FALSE(std::filesystem::exists(home() / "prefs.json.corrupt")) << "kill " << kills;
        EXPECT_EQ(PurchasesIn(ReadFileText(prefs)), purchases);
    }
    RecordProperty("kills", kills);
    RecordProperty("temporaryFilesLeft", leftovers);
    std::printf("%d kills while saving, %d left a temporary file, all cleared at the next start\n", kills,
                leftovers);
}
