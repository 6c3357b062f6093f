/*
 * Runs a preferences store against real files in a throwaway directory made for each fixture test,
 * and checks both what it reads back and what it leaves on disk. The fixture collects log lines in
 * memory, so tests can assert which problems are reported and how often. Most tests save through
 * one store, then open a second store on the same path, which sees only what reached the file.
 * Failures are staged with blocking folders, links, lowered file limits and removed permissions;
 * the scoped helper classes undo process-wide changes before later checks run. The last test needs
 * no files and checks how the default directory follows the environment.
 */
#include "engine/PreferencesStore.h"

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>
#ifndef __EMSCRIPTEN__
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>

#include <csignal>
#endif

#include "engine/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(DR_TEST_DATA_DIR) / "engine" / "prefs";

// Returns the whole file unchanged, line endings and nul bytes included. A path that cannot be
// opened gives an empty string, so comparing with non-empty text also proves that the file exists.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The temporary stream closes at the end of the statement, so the bytes are already in the file
// when a store opens it on the next line of a test.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

#ifndef __EMSCRIPTEN__
// While alive, this thread obeys file permissions even as root (CI runs the tests as root), so a
// file of mode 000 really cannot be read.
class WithoutPermissionOverride {
public:
    // Clears only the effective bits and leaves the permitted set alone, because a thread may
    // raise a capability again only while it is still permitted. The destructor depends on that to
    // restore the saved sets.
    WithoutPermissionOverride() {
        syscall(SYS_capget, &header_, saved_);
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        // Both capabilities have numbers below 32, so their bits lie in the first of the two
        // 32-bit halves; the second half goes back as it was read.
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        syscall(SYS_capset, &header_, lowered);
    }
    WithoutPermissionOverride(const WithoutPermissionOverride&) = delete;
    WithoutPermissionOverride& operator=(const WithoutPermissionOverride&) = delete;
    ~WithoutPermissionOverride() { syscall(SYS_capset, &header_, saved_); }

private:
    // A pid of 0 means the calling thread, so other threads keep their capabilities. Version 3 of
    // the interface transfers two data structs, which is why the arrays have two elements.
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
};
#endif

#ifndef __EMSCRIPTEN__
// While alive, no file of this process grows past `bytes`: a write beyond fails with EFBIG
// rather than raising SIGXFSZ, as a write to a full disk fails with ENOSPC.
class WithFileSizeLimit {
public:
    // The signal is ignored before the limit drops, since the default action of SIGXFSZ ends the
    // process. The old handler is kept for the destructor.
    explicit WithFileSizeLimit(rlim_t bytes) : handler_(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit lowered = saved_;
        // Only the soft limit is lowered. An unprivileged process could not raise a lowered hard
        // limit again, and the destructor would then fail to restore it.
        lowered.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    WithFileSizeLimit(const WithFileSizeLimit&) = delete;
    WithFileSizeLimit& operator=(const WithFileSizeLimit&) = delete;
    // Undoes the constructor in reverse: the limit rises first, so there is no moment when the low
    // limit applies without the signal being ignored.
    ~WithFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, handler_);
    }

private:
    rlimit saved_{};
    void (*handler_)(int);
};
#endif

// Gives each test its own empty directory and a log whose lines are captured. The store's file
// does not exist until a test writes it or saves.
class PreferencesStoreTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so the string must be writable and holds
        // the real directory name afterwards.
        std::string pattern = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        file_ = dir_ / "progress.json";
        log_.SetEcho(false);
        // The sink captures the fixture itself, so lines can be read as soon as a store has logged
        // them, including those from its constructor.
        log_.AddSink([this](LogLevel level, const std::string& text) { lines_.push_back({level, text}); });
    }
    // Deletes everything the test made. A test that takes permissions away from the directory has
    // to give them back before this runs, or the files inside could not be removed.
    void TearDown() override { fs::remove_all(dir_); }

    // Returns the texts of one level in the order they were logged, so a test can count errors
    // without being disturbed by lines of other levels.
    std::vector<std::string> LinesOf(LogLevel level) const {
        std::vector<std::string> texts;
        for (const auto& line : lines_) {
            if (line.level == level) texts.push_back(line.text);
        }
        return texts;
    }

    struct Line {
        LogLevel level;
        std::string text;
    };
    fs::path dir_;
    fs::path file_;
    Log log_;
    std::vector<Line> lines_;
};

TEST_F(PreferencesStoreTest, ReadsHandWrittenFile) {
    // The store works on a copy, so nothing it does can alter the fixture in the source tree.
    fs::copy_file(kFixtures / "valid.json", file_);
    const PreferencesStore store(file_, &log_);
    EXPECT_EQ(store.GetInt("Coins"), 250);
    EXPECT_EQ(store.GetInt("Debt"), INT_MIN);
    EXPECT_EQ(store.GetFloat("Best Distance"), 1234.5f);
    EXPECT_EQ(store.GetFloat("Volume"), 1.0f);
    EXPECT_EQ(store.GetFloat("Sensitivity"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(store.GetString("PlayerName"), "Ada \xC3\xA9");
    EXPECT_TRUE(lines_.empty());
}

TEST_F(PreferencesStoreTest, MissingFileStartsEmptyQuietly) {
    const PreferencesStore store(file_, &log_);
    EXPECT_FALSE(store.HasKey("Coins"));
    EXPECT_EQ(store.GetInt("Coins", 5), 5);
    EXPECT_TRUE(lines_.empty());
    // Opening a store must not create its file; only a save may.
    EXPECT_FALSE(fs::exists(file_));
}

TEST_F(PreferencesStoreTest, ValuesSurviveSaveAndReloadBitForBit) {
    // Values that a careless text format would lose: fractions needing nine significant digits,
    // the sign of zero, the smallest and largest magnitudes, and infinities, which JSON numbers
    // cannot express. 16777217 is 2^24 + 1, which a float cannot hold, so the literal is already
    // 16777216.
    const std::vector<float> floats{0.1f,
                                    1.0f / 3.0f,
                                    -0.0f,
                                    FLT_MIN,
                                    std::numeric_limits<float>::denorm_min(),
                                    FLT_MAX,
                                    -FLT_MAX,
                                    16777217.0f,
                                    std::numeric_limits<float>::infinity(),
                                    -std::numeric_limits<float>::infinity()};
    const std::vector<int> ints{0, -1, INT_MIN, INT_MAX};
    // Covers quotes, control characters, backslashes and multi-byte UTF-8. The string with a nul
    // is given its length of 10 (3 + 1 + 6), because construction from a plain literal would stop
    // after "nul".
    const std::vector<std::string> strings{"",
                                           "Ada \"the\" runner",
                                           "line\nbreak\ttab",
                                           std::string("nul\0inside", 10),
                                           "\xE2\x9C\x93 \xF0\x9F\x8F\x83",
                                           "\\back\\slash"};
    PreferencesStore store(file_, &log_);
    for (std::size_t i = 0; i < floats.size(); ++i) store.SetFloat("float " + std::to_string(i), floats[i]);
    for (std::size_t i = 0; i < ints.size(); ++i) store.SetInt("int/" + std::to_string(i), ints[i]);
    // The awkward text is used in the key as well as the value, so escaping is tested on both
    // sides. The index keeps the keys distinct.
    for (std::size_t i = 0; i < strings.size(); ++i)
        store.SetString(strings[i] + "#" + std::to_string(i), strings[i]);
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(store.Save());

    const PreferencesStore loaded(file_, &log_);
    for (std::size_t i = 0; i < floats.size(); ++i) {
        // Bits are compared because -0.0f == 0.0f would hide a lost sign. The fallback 42 is not
        // among the saved values, so a missing key cannot pass as a match.
        EXPECT_EQ(std::bit_cast<uint32_t>(loaded.GetFloat("float " + std::to_string(i), 42.0f)),
                  std::bit_cast<uint32_t>(floats[i]))
            << floats[i];
    }
    for (std::size_t i = 0; i < ints.size(); ++i)
        EXPECT_EQ(loaded.GetInt("int/" + std::to_string(i), 42), ints[i]);
    for (std::size_t i = 0; i < strings.size(); ++i) {
        EXPECT_EQ(loaded.GetString(strings[i] + "#" + std::to_string(i), "missing"), strings[i]);
    }
    // NaN is unequal even to itself, so it is tested by kind and its exact bits are not required
    // to survive.
    EXPECT_TRUE(std::isnan(loaded.GetFloat("nan")));
    EXPECT_TRUE(lines_.empty());
}

// There is no conversion between types: the string "7" does not read as the int 7, nor the int 3
// as a float. The caller gets its fallback, as for a missing key.
TEST_F(PreferencesStoreTest, KeyOfAnotherTypeReadsAsFallback) {
    PreferencesStore store(file_, &log_);
    store.SetInt("int", 3);
    store.SetFloat("float", 2.5f);
    store.SetString("string", "7");
    EXPECT_EQ(store.GetFloat("int", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("int", "fallback"), "fallback");
    EXPECT_EQ(store.GetInt("float", -1), -1);
    EXPECT_EQ(store.GetString("float", "fallback"), "fallback");
    EXPECT_EQ(store.GetInt("string", -1), -1);
    EXPECT_EQ(store.GetFloat("string", -1.0f), -1.0f);

    // Setting a key again with another type replaces the old value.
    store.SetString("int", "now text");
    EXPECT_EQ(store.GetInt("int", -1), -1);
    EXPECT_EQ(store.GetString("int"), "now text");
}

TEST_F(PreferencesStoreTest, ChangesReachTheFileOnlyOnSave) {
    PreferencesStore store(file_, &log_);
    store.SetInt("Coins", 10);
    store.SetInt("Gems", 2);
    // This second store reads the disk at this moment, so it shows that the two values set above
    // exist only in memory.
    EXPECT_FALSE(PreferencesStore(file_).HasKey("Coins"));
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(PreferencesStore(file_).GetInt("Coins"), 10);

    store.DeleteKey("Coins");
    // Deleting a key that was never set is allowed and has no effect.
    store.DeleteKey("never set");
    EXPECT_FALSE(store.HasKey("Coins"));
    EXPECT_TRUE(PreferencesStore(file_).HasKey("Coins"));
    ASSERT_TRUE(store.Save());
    const PreferencesStore afterDelete(file_);
    EXPECT_FALSE(afterDelete.HasKey("Coins"));
    EXPECT_EQ(afterDelete.GetInt("Gems"), 2);

    store.DeleteAll();
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(PreferencesStore(file_).HasKey("Gems"));
}

TEST_F(PreferencesStoreTest, SaveCreatesTheDirectoryAndReportsEachSave) {
    const fs::path nested = dir_ / "a" / "b" / "progress.json";
    PreferencesStore store(nested, &log_);
    int saves = 0;
    store.onSave = [&] { ++saves; };
    store.SetInt("Coins", 1);
    ASSERT_TRUE(store.Save());
    // Nothing changed since the save before, yet this one must also succeed and call onSave, which
    // brings the count to 2.
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(store.File(), nested);
    EXPECT_EQ(PreferencesStore(nested).GetInt("Coins"), 1);
    EXPECT_FALSE(fs::exists(nested.string() + ".tmp"));
}

// The temporary file cannot be created while a directory sits at its path; the save has to fail
// before it touches the file that holds the previous progress.
TEST_F(PreferencesStoreTest, FailedSaveKeepsThePreviousFile) {
    PreferencesStore store(file_, &log_);
    store.SetInt("Coins", 1);
    ASSERT_TRUE(store.Save());
    const std::string before = ReadBytes(file_);
    const fs::path blocker = file_.string() + ".tmp";
    fs::create_directory(blocker);
    // With a file inside, the folder cannot be cleared away by a plain remove, which deletes only
    // empty directories. Its survival is checked below.
    WriteBytes(blocker / "keep", "x");

    int saves = 0;
    store.onSave = [&] { ++saves; };
    store.SetInt("Coins", 2);
    EXPECT_FALSE(store.Save());

    EXPECT_EQ(ReadBytes(file_), before);
    EXPECT_EQ(saves, 0);
    EXPECT_TRUE(fs::exists(blocker / "keep"));
    const auto errors = LinesOf(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(file_.string()), std::string::npos) << errors[0];

    // With the obstacle gone the same store must recover. It still holds the 2 set before the
    // failed save, so that value now reaches the file.
    fs::remove_all(blocker);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(PreferencesStore(file_).GetInt("Coins"), 2);
    EXPECT_EQ(saves, 1);
}

// A folder found there at start is moved aside whole, so that the run's saves can be made.
TEST_F(PreferencesStoreTest, AFolderWhereSavesWriteTheirNewFileIsMovedAsideAtStart) {
    const fs::path temp = file_.string() + ".tmp";
    // The folder must be in place before the store is constructed, because the moving aside
    // happens at start and not during a save.
    fs::create_directories(temp / "inner");
    WriteBytes(temp / "inner" / "keep", "x");
    PreferencesStore store(file_, &log_);
    store.SetInt("Coins", 3);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(PreferencesStore(file_).GetInt("Coins"), 3);
    EXPECT_EQ(ReadBytes(fs::path(temp.string() + ".corrupt") / "inner" / "keep"), "x");
    const auto warnings = LinesOf(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("moved the folder '" + temp.string() + "' aside"), std::string::npos) << warnings[0];
}

// The game saves at every purchase: on a disk that is full, or a home made read-only, each of
// those saves fails, and the player must keep the last progress saved and hear of it once.
TEST_F(PreferencesStoreTest, SavesThatKeepFailingKeepThePreviousFileAndAreReportedOnce) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser build's file system has no size limits or permissions";
#else
    struct Case {
        const char* what;
        bool fullDisk;       // else a read-only home
        const char* reason;  // in the error
    };
    const Case cases[] = {
        {"a full disk", true, "cannot write temporary file"},
        {"a read-only home", false, "cannot create temporary file"},
    };
    const fs::path temp = file_.string() + ".tmp";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture is shared by both cases, so the lines of the first are dropped; otherwise
        // the count of one error per case would not hold.
        lines_.clear();
        PreferencesStore store(file_, &log_);
        // Makes the file well over 100 bytes long, so that the 16-byte limit below is sure to stop
        // the write partway.
        store.SetString("Name", std::string(100, 'n'));
        store.SetInt("Coins", 1);
        ASSERT_TRUE(store.Save());
        const std::string before = ReadBytes(file_);
        {
            // Both helpers live only in this block. Leaving it restores the process before the
            // later checks and before the save that has to succeed.
            std::optional<WithFileSizeLimit> fullDisk;
            std::optional<WithoutPermissionOverride> asPlayer;
            if (c.fullDisk) {
                fullDisk.emplace(16);
            } else {
                // Read and execute without write lets existing files be opened but no new one be
                // created, so this case fails a step earlier than the full disk. The capabilities
                // are dropped afterwards, since root would otherwise ignore the mode.
                fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
                asPlayer.emplace();
            }
            for (int coins = 2; coins <= 4; ++coins) {
                store.SetInt("Coins", coins);
                EXPECT_FALSE(store.Save());
            }
        }
        // Needed for the recovering save and for TearDown. In the full-disk case it changes
        // nothing, as mkdtemp already made the directory with these permissions.
        fs::permissions(dir_, fs::perms::owner_all);
        EXPECT_EQ(ReadBytes(file_), before);
        // symlink_status looks at the path itself and does not follow a link, so even a dangling
        // link would count as something left behind.
        EXPECT_FALSE(fs::exists(fs::symlink_status(temp)));
        const auto errors = LinesOf(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << "three failed saves, one line";
        EXPECT_NE(errors[0].find("'" + file_.string() + "'"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];

        // The first success after the failures writes the newest value, 4, and logs a single line
        // with the count of failed saves, one each for coins 2, 3 and 4.
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(PreferencesStore(file_).GetInt("Coins"), 4);
        EXPECT_EQ(LinesOf(LogLevel::Info),
                  std::vector<std::string>{"saved preferences to '" + file_.string() + "' again, after 3 failed saves"});
    }
#endif
}

TEST_F(PreferencesStoreTest, SaveFailsWhenTheDirectoryCannotBeCreated) {
    // A plain file stands where the parent directory should be, so creating that directory fails
    // for root too and no permission changes are needed.
    WriteBytes(dir_ / "not-a-dir", "plain file");
    const fs::path file = dir_ / "not-a-dir" / "progress.json";
    PreferencesStore store(file, &log_);
    store.SetInt("Coins", 1);
    EXPECT_FALSE(store.Save());
    const auto errors = LinesOf(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
    EXPECT_EQ(ReadBytes(dir_ / "not-a-dir"), "plain file");
}

TEST_F(PreferencesStoreTest, AFileThatCannotBeReadIsKeptAndNeverSavedOver) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser build's file system has no permissions to refuse a read";
#else
    const std::string progress = R"({"version": 1, "entries": {"Coins": {"type": "int", "value": 940}}})";
    WriteBytes(file_, progress);
    // Mode 000 is set after the write, and the read is attempted under the guard below, which
    // makes it fail even for root.
    fs::permissions(file_, fs::perms::none);
    {
        const WithoutPermissionOverride asPlayer;
        PreferencesStore store(file_, &log_);
        EXPECT_FALSE(store.HasKey("Coins"));
        // This is the danger being tested: the store looks empty only because the read failed, and
        // saving this 0 would destroy the 940 coins in the file.
        store.SetInt("Coins", 0);
        EXPECT_FALSE(store.Save());
        EXPECT_FALSE(store.Save());
    }
    // Read permission has to return before the contents can be compared, as the test may run as an
    // ordinary user.
    fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadBytes(file_), progress);
    const auto errors = LinesOf(LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u) << "one at start, one at the first refused save";
    for (const std::string& error : errors) EXPECT_NE(error.find(file_.string()), std::string::npos) << error;
#endif
}

TEST_F(PreferencesStoreTest, SavesNeverGoThroughALinkAndNoTemporaryFileOutlivesTheNextStart) {
    struct Case {
        const char* what;
        bool link;          // a link to a file of someone else's, or a plain leftover
        bool beforeStart;   // there when the store starts, or planted between start and save
    };
    const Case cases[] = {
        {"the leftover of a killed save", false, true},
        {"a link planted before start", true, true},
        {"a link planted after start", true, false},
    };
    const fs::path temp = file_.string() + ".tmp";
    const fs::path victim = dir_ / "victim.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(file_);
        // Removes a link itself and not its target, so each case starts without a temporary file
        // whatever the one before left.
        fs::remove(temp);
        WriteBytes(victim, "not the game's");
        const auto plant = [&] {
            if (c.link) {
                fs::create_symlink(victim, temp);
            } else {
                // The JSON breaks off inside the word "value", as a write cut short would leave
                // it.
                WriteBytes(temp, R"({"version": 1, "entries": {"Coins": {"type": "int", "val)");
            }
        };
        if (c.beforeStart) plant();
        PreferencesStore store(file_, &log_);
        if (c.beforeStart) {
            EXPECT_FALSE(fs::exists(fs::symlink_status(temp))) << "gone at start";
        } else {
            plant();
        }
        store.SetInt("Coins", 12);
        ASSERT_TRUE(store.Save());
        // Opening the temporary path for writing in the ordinary way would follow the link and
        // overwrite this file.
        EXPECT_EQ(ReadBytes(victim), "not the game's");
        // Checked without following links: had the planted link been renamed into place, the
        // progress file would now be a link to the victim.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file_)));
        EXPECT_FALSE(fs::exists(fs::symlink_status(temp)));
        EXPECT_EQ(PreferencesStore(file_).GetInt("Coins"), 12);
    }
}

class CorruptPreferencesTest : public PreferencesStoreTest,
                               public testing::WithParamInterface<const char*> {};

// Runs once per damaged fixture. Each must leave the original path free, keep its bytes unchanged
// under the ".corrupt" name and give exactly one warning naming both paths.
TEST_P(CorruptPreferencesTest, IsMovedAsideAndTheStoreStartsEmpty) {
    const std::string bytes = ReadBytes(kFixtures / GetParam());
    WriteBytes(file_, bytes);

    PreferencesStore store(file_, &log_);

    EXPECT_FALSE(store.HasKey("Coins"));
    EXPECT_FALSE(store.HasKey("Volume"));
    const fs::path aside = file_.string() + ".corrupt";
    EXPECT_FALSE(fs::exists(file_));
    EXPECT_EQ(ReadBytes(aside), bytes);
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_EQ(lines_[0].level, LogLevel::Warning);
    EXPECT_NE(lines_[0].text.find("'" + file_.string() + "'"), std::string::npos) << lines_[0].text;
    EXPECT_NE(lines_[0].text.find("'" + aside.string() + "'"), std::string::npos) << lines_[0].text;

    store.SetInt("Coins", 4);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(PreferencesStore(file_).GetInt("Coins"), 4);
    // A later good save must leave the set-aside copy alone, so the damaged data can still be
    // recovered by hand.
    EXPECT_EQ(ReadBytes(aside), bytes);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, CorruptPreferencesTest,
                         testing::Values("truncated.json", "empty.json", "top-level-array.json",
                                         "future-version.json", "entries-array.json", "unknown-type.json",
                                         "value-of-other-type.json", "int-out-of-range.json",
                                         "float-out-of-range.json", "missing-value.json"),
                         [](const testing::TestParamInfo<const char*>& fixture) {
                             // Test names may hold only letters, digits and underscores, so the
                             // extension and hyphens are dropped: "top-level-array.json" becomes
                             // "toplevelarray". The results must stay unique.
                             std::string name = fs::path(fixture.param).stem().string();
                             std::erase(name, '-');
                             return name;
                         });

TEST_F(PreferencesStoreTest, EarlierCorruptFilesAreNotOverwritten) {
    const fs::path first = file_.string() + ".corrupt";
    const fs::path second = file_.string() + ".corrupt.1";
    WriteBytes(first, "first");
    // This text is not JSON, so the store treats the file as corrupt. The plain ".corrupt" name is
    // taken, which leads it to the numbered one.
    WriteBytes(file_, "second");

    const PreferencesStore store(file_, &log_);

    EXPECT_EQ(ReadBytes(first), "first");
    EXPECT_EQ(ReadBytes(second), "second");
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_[0].text.find(second.string()), std::string::npos) << lines_[0].text;
}

// Sets an environment variable, or unsets it when the value is null, and puts the former state
// back on destruction. The name is kept as a pointer, so it must outlive the object; string
// literals do.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied because setenv may invalidate the pointer getenv returned. An
        // empty optional means the variable was unset, which differs from being set to an empty
        // string.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(PreferencesStoreDirectoryTest, FollowsXdgDataHome) {
    struct Case {
        const char* xdg;
        const char* expected;
    };
    // Only an absolute path in the variable is used. Unset, empty and relative values all fall
    // back to .local/share under HOME, and the game's own folder name is appended in every case.
    const Case cases[] = {
        {"/data/xdg", "/data/xdg/digit-runner"},
        {nullptr, "/home/runner/.local/share/digit-runner"},
        {"", "/home/runner/.local/share/digit-runner"},
        {"relative/xdg", "/home/runner/.local/share/digit-runner"},
    };
    // HOME is fixed for the whole loop so that the expected paths do not depend on who runs the
    // test.
    const ScopedEnv home("HOME", "/home/runner");
    for (const Case& c : cases) {
        const ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(PreferencesStore::DefaultDirectory(), fs::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
    }
}

}  // namespace
}  // namespace engine
