/*
 * Tests finding resource files by relative path across an ordered set of root directories. A
 * ResourceRoots is filled through AddRoot and then queried: Find gives one file from the last
 * added root that has it, List merges the names of the roots, and NearMiss words a hint for a path
 * that finds nothing. The plain tests read the fixture directories "base" and "mod" under kRoots.
 * The symlink tests build a fresh temporary tree each time, so that links can point both inside
 * and outside a root.
 */
#include "engine/ResourceRoots.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ResourcePathError.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Paths = std::vector<std::string>;

const fs::path kRoots = fs::path(DR_TEST_DATA_DIR) / "engine" / "roots";

TEST(ResourceRootsTest, ValidatePathAcceptsRelativeSlashSeparatedPaths) {
    // Only a whole segment equal to ".." is refused, so dots within a longer name ("a..b", "..c",
    // "dots...") pass, as do a leading "./", a doubled slash and a trailing slash.
    for (const char* path : {"Global Settings", "PoolObject/Datas/", "PoolObject/Datas/Coin", "a..b/..c",
                             "./a", "dots.../x", "a//b"}) {
        EXPECT_NO_THROW(ResourceRoots::ValidatePath(path)) << path;
    }
}

TEST(ResourceRootsTest, ValidatePathNamesThePathAndTheReason) {
    struct Case {
        std::string path;
        std::string shownPath;
        std::string reason;
    };
    // ".." is refused wherever it stands, even in "Levels/..", which would not leave the root. The
    // last path is built with its length, 10, because a plain C string would end at the NUL after
    // "Coin"; the message has to show that byte as a backslash and a zero.
    const std::vector<Case> cases{
        {"", "\"\"", "empty"},
        {"/etc/passwd", "/etc/passwd", "absolute"},
        {"..", "..", "\"..\""},
        {"../outside", "../outside", "\"..\""},
        {"Levels/../../outside", "Levels/../../outside", "\"..\""},
        {"Levels/..", "Levels/..", "\"..\""},
        {"Levels\\Coin", "Levels\\Coin", "backslash"},
        {std::string("Coin\0.json", 10), "Coin\\0.json", "NUL"},
    };
    for (const Case& c : cases) {
        try {
            ResourceRoots::ValidatePath(c.path);
            ADD_FAILURE() << "accepted " << c.shownPath;
        } catch (const ResourcePathError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(c.shownPath), std::string::npos) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        }
    }
}

TEST(ResourceRootsTest, FindAndListRejectInvalidPaths) {
    ResourceRoots roots;
    roots.AddRoot(kRoots / "base");
    EXPECT_THROW(roots.Find("../roots/base/Global Settings"), ResourcePathError);
    // An empty path names no file, so Find throws, whereas List takes "" to mean the whole of
    // every root.
    EXPECT_THROW(roots.Find(""), ResourcePathError);
    EXPECT_THROW(roots.List("/"), ResourcePathError);
    EXPECT_THROW(roots.List("PoolObject/../.."), ResourcePathError);
}

// Which root a found file came from, or "" when nothing was found.
std::string RootOf(const std::optional<fs::path>& found) {
    if (!found) return "";
    for (const char* name : {"base", "mod"}) {
        // The trailing slash makes the prefix end at a whole directory name, so a sibling called
        // "base2" would not pass for "base".
        const std::string prefix = (kRoots / name).string() + "/";
        if (found->string().starts_with(prefix)) return name;
    }
    return "elsewhere: " + found->string();
}

// What a path that finds nothing is told: the writer's likely slip, in any root, or nothing.
TEST(ResourceRootsTest, NearMissNamesTheFileAPathAlmostNames) {
    // A hint starts with "; " so that it can be joined to the end of a message. The extension slip
    // is noticed in either case (".json", ".JSON"). No hint comes for a name unlike any file
    // there, for a directory that is missing, or for an invalid path, which here yields "" and not
    // an exception.
    const struct {
        const char* path;
        const char* extension;
        const char* hint;
    } cases[] = {
        {"PoolObject/Datas/Gem.json", ".json", "; resource paths leave out the extension: 'PoolObject/Datas/Gem'"},
        {"PoolObject/Datas/Gem.JSON", ".json", "; resource paths leave out the extension: 'PoolObject/Datas/Gem'"},
        {"PoolObject/Datas/gem", ".json",
         "; 'PoolObject/Datas/Gem.json' is there: a name must match in the case of every letter, its extension's too"},
        {"global settings", ".json",
         "; 'Global Settings.json' is there: a name must match in the case of every letter, its extension's too"},
        {"PoolObject/Datas/NOTES", ".txt",
         "; 'PoolObject/Datas/notes.txt' is there: a name must match in the case of every letter, its extension's "
         "too"},
        {"PoolObject/Datas/Ruby", ".json", ""},
        {"Nowhere/Gem", ".json", ""},
        {"../base/Global Settings", ".json", ""},
    };
    ResourceRoots roots;
    roots.AddRoot(kRoots / "base");
    roots.AddRoot(kRoots / "mod");
    for (const auto& c : cases) EXPECT_EQ(roots.NearMiss(c.path, c.extension), c.hint) << c.path;
}

TEST(ResourceRootsTest, FindTakesTheFileFromTheLastRootThatHasIt) {
    struct Case {
        const char* path;
        const char* extension;
        const char* root;
    };
    // The extension is simply added to the path, so "notes" with ".txt" and "notes.txt" with ""
    // name the same file. "PoolObject/Datas" with no extension exists as a directory, and a
    // directory does not count as found.
    const Case cases[] = {
        {"PoolObject/Datas/Coin", ".json", "mod"},
        {"PoolObject/Datas/Gem", ".json", "base"},
        {"Global Settings", ".json", "base"},
        {"PoolObject/Datas/Sub Two", ".json", "mod"},
        {"PoolObject/Datas/notes", ".txt", "base"},
        {"PoolObject/Datas/notes", ".json", ""},
        {"PoolObject/Datas/notes.txt", "", "base"},
        {"PoolObject/Datas", "", ""},
        {"Missing", ".json", ""},
    };
    ResourceRoots roots;
    roots.AddRoot(kRoots / "base");
    // Stands between the two other roots to check that a root without the wanted files neither
    // throws nor stops the search.
    roots.AddRoot(kRoots / "missing-root");
    roots.AddRoot(kRoots / "mod");
    for (const Case& c : cases) {
        EXPECT_EQ(RootOf(roots.Find(c.path, c.extension)), c.root) << c.path << c.extension;
    }

    // Coin is in both roots, so swapping the AddRoot calls turns the winner from mod to base: the
    // order alone decides. Leaving out the extension here means ".json".
    ResourceRoots reversed;
    reversed.AddRoot(kRoots / "mod");
    reversed.AddRoot(kRoots / "base");
    EXPECT_EQ(RootOf(reversed.Find("PoolObject/Datas/Coin")), "base");
}

TEST(ResourceRootsTest, ListMergesRootsOnceEachInByteOrder) {
    ResourceRoots roots;
    roots.AddRoot(kRoots / "base");
    roots.AddRoot(kRoots / "mod");
    // ' ' sorts before '/', and capitals before small letters.
    const Paths datas{"PoolObject/Datas/Coin",      "PoolObject/Datas/Gem",
                      "PoolObject/Datas/Sub Two",   "PoolObject/Datas/Sub Two/Extra",
                      "PoolObject/Datas/Sub/Extra", "PoolObject/Datas/apple"};
    // The three spellings of the directory must give identical names, so the extra slashes and the
    // "./" may not show up in the results.
    EXPECT_EQ(roots.List("PoolObject/Datas"), datas);
    EXPECT_EQ(roots.List("PoolObject/Datas/"), datas);
    EXPECT_EQ(roots.List("./PoolObject//Datas"), datas);
    EXPECT_EQ(roots.List("PoolObject/Datas", ".txt"), Paths{"PoolObject/Datas/notes"});
    EXPECT_EQ(roots.List("PoolObject/Datas/Sub"), Paths{"PoolObject/Datas/Sub/Extra"});
    EXPECT_EQ(roots.List("Missing"), Paths{});

    // 'G' and 'L' sort before 'P', so these two names go in front and the already sorted
    // PoolObject names can be appended as they are.
    Paths everything{"Global Settings", "Levels/level"};
    everything.insert(everything.end(), datas.begin(), datas.end());
    EXPECT_EQ(roots.List(""), everything);
}

class ResourceRootsSymlinkTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "roots-test-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, which is why it gets the string's
        // own buffer and why dir_ is taken from pattern only afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        root_ = dir_ / "root";
        const fs::path outside = dir_ / "outside";
        fs::create_directories(root_ / "sub");
        fs::create_directories(outside / "dir");
        Touch(root_ / "inside.json");
        Touch(root_ / "sub" / "y.json");
        Touch(outside / "secret.json");
        Touch(outside / "dir" / "x.json");
        fs::create_symlink(outside / "secret.json", root_ / "link-out.json");
        // A relative target is resolved from the directory that holds the link, so this one leads
        // from root to its sibling "outside".
        fs::create_symlink("../outside/dir", root_ / "dir-out");
        fs::create_symlink("inside.json", root_ / "link-in.json");
        fs::create_symlink("sub", root_ / "dir-in");
        // Points back at "sub" itself, so sub/loop/loop/y is sub/y again, and a walk that followed
        // it blindly would go down without end.
        fs::create_symlink(".", root_ / "sub" / "loop");
        fs::create_symlink("missing.json", root_ / "dangling.json");
        roots_.AddRoot(root_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    static void Touch(const fs::path& path) { std::ofstream(path) << "{}"; }

    fs::path dir_;
    fs::path root_;
    ResourceRoots roots_;
};

TEST_F(ResourceRootsSymlinkTest, FindFollowsOnlyLinksThatStayInsideTheRoot) {
    EXPECT_EQ(roots_.Find("link-out"), std::nullopt);
    EXPECT_EQ(roots_.Find("dir-out/x"), std::nullopt);
    EXPECT_EQ(roots_.Find("dangling"), std::nullopt);
    // The path returned is the one asked for, link name included, not the link's target.
    EXPECT_EQ(roots_.Find("link-in"), root_ / "link-in.json");
    EXPECT_EQ(roots_.Find("dir-in/y"), root_ / "dir-in/y.json");
    EXPECT_EQ(roots_.Find("sub/loop/loop/y"), root_ / "sub/loop/loop/y.json");
}

TEST_F(ResourceRootsSymlinkTest, ListFollowsOnlyLinksThatStayInsideTheRootAndEndsOnLoops) {
    // "dir-in" and "sub" are the same directory, yet y is listed under both, since each is a path
    // of its own. Nothing appears below "sub/loop", which leads back to where the walk already is.
    EXPECT_EQ(roots_.List(""), (Paths{"dir-in/y", "inside", "link-in", "sub/y"}));
    EXPECT_EQ(roots_.List("dir-out"), Paths{});
}

}  // namespace
}  // namespace engine
