/*
 * Damages copies of the shipped JSON files one at a time and feeds each to a new engine, as a
 * scene, a template or an asset. A load may succeed or throw a DataError; another standard
 * exception fails the test but lets the loop go on. The random generator has a fixed seed and is
 * shared by all rounds, so a given file meets different damage each time.
 */
#include "TestDirectory.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "EngineFixture.h"
#include "engine/DataError.h"
#include "engine/Random.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Small, designer-like slips: a byte changed, dropped or doubled, a number made huge or
// negative, a quote or bracket lost.
std::string Mutate(std::string text, engine::Random& random) {
    // An empty text has no position to damage, and the indexing below needs at least one byte.
    if (text.empty()) return text;
    const std::size_t at = static_cast<std::size_t>(random.Range(0, static_cast<int>(text.size())));
    static const char* const kInserts[] = {"\"", "}", "]", ",", "-", "99999999999", "null", "[]", "{}", "1e40",
                                           "\"x\"", "true", "-2147483648", "0"};
    switch (random.Range(0, 4)) {
        case 0:
            text[at] = static_cast<char>(random.Range(32, 127));
            break;
        case 1:
            text.erase(at, 1);
            break;
        case 2:
            text.insert(at, kInserts[random.Range(0, static_cast<int>(std::size(kInserts)))]);
            break;
        default:
            // Doubles up to eight bytes: "abc" with at = 1 becomes "abcbc".
            text.insert(at, text.substr(at, 8));
            break;
    }
    return text;
}

}  // namespace

// Every shipped data file, damaged in many small ways, either loads or is refused with a
// DataError: nothing crashes, hangs or escapes as another kind of error. The sanitizers make
// this a check for memory faults as well.
TEST(LoaderRobustness, DamagedShippedFilesAreRefusedCleanly) {
    const fs::path shipped(DR_ASSETS_DIR);
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(shipped))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory iteration has no fixed order. Sorting keeps the pairing of file and damage the
    // same from run to run, since each file draws the next random numbers.
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());

    const fs::path work = TestDirectory("loader-robustness");
    engine::Random random(20261223);
    int refused = 0;
    for (int round = 0; round < 6; ++round) {
        for (const fs::path& original : files) {
            const fs::path relative = fs::relative(original, shipped);
            // Clears the previous damaged copy and home directory, so each engine sees exactly one
            // damaged file.
            fs::remove_all(work);
            fs::create_directories((work / "damaged" / relative).parent_path());
            std::ofstream(work / "damaged" / relative, std::ios::binary) << Mutate(ReadFile(original), random);

            engine::EngineConfig config;
            config.resourceRoots = {shipped, work / "damaged"};
            config.homeDirectory = work / "home";
            config.echoLog = false;
            engine::Engine engine(config);
            std::string path = relative.generic_string();
            // Drops ".json", five characters: "Scenes/Main.json" becomes "Scenes/Main", and
            // LoadScene below gets "Main" once the seven characters of "Scenes/" are cut too.
            path = path.substr(0, path.size() - 5);
            const bool isScene = path.rfind("Scenes/", 0) == 0;
            try {
                if (isScene) {
                    engine.LoadScene(path.substr(7));
                    // Some damage may show only once objects run, so a loaded scene also plays
                    // three frames.
                    for (int frame = 0; frame < 3; ++frame) engine.Step(1.0f / 30.0f);
                } else {
                    if (engine.resources().KindOf(path) == engine::ResourceStore::FileKind::Template)
                        engine.resources().LoadTemplate(path);
                    else engine.resources().LoadAsset(path, nullptr);
                }
            } catch (const engine::DataError&) {
                ++refused;
            } catch (const std::exception& other) {
                ADD_FAILURE() << relative << " escaped as " << typeid(other).name() << ": " << other.what();
            }
        }
    }
    fs::remove_all(work);
    // If nothing was ever refused, the damage probably never reached the loaders and the loop
    // proved nothing.
    EXPECT_GT(refused, 0);
}
