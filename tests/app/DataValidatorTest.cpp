#include "RunnerHarness.h"

#include <algorithm>
#include <fstream>
#include <sstream>

TEST_F(RunnerTest, ValidateChecksEveryShippedFileAndNamesEachProblem) {
    const RunResult clean = Run({"--validate"});
    EXPECT_EQ(clean.exitCode, 0) << clean.err;
    EXPECT_NE(clean.out.find(": 0 problems"), std::string::npos) << clean.out;

    // Each of the two files holds a single fault, a level that does not exist and a misspelled
    // component type, hence the count of 2 below.
    Write("overlay/Level Settings.json", R"({"type": "LevelSettings", "fields": {"Levels": ["Levels/Nowhere"]}})");
    Write("overlay/Templates/Typo.json", R"({"root": {"name": "Gate", "components": [{"type": "GameBrian"}]}})");
    const RunResult broken = Run({"--validate", "--data", Dir("overlay").string()});
    EXPECT_EQ(broken.exitCode, 2);
    EXPECT_NE(broken.out.find(": 2 problems"), std::string::npos) << broken.out;
    // The object is called after its file here, but after the name inside the template in the Typo
    // case, 'Gate'.
    EXPECT_NE(broken.err.find("Level Settings.json: object 'Level Settings': field 'Levels[0]'"), std::string::npos)
        << broken.err;
    EXPECT_NE(broken.err.find("Typo.json: object 'Gate': field 'components[0].type': unknown component type 'GameBrian'"),
              std::string::npos)
        << broken.err;
}

namespace {

// A file that cannot be opened gives an empty text, not an error; Replaced then fails the test
// because the piece it looks for is missing.
std::string ShippedFile(const std::string& relative) {
    std::ifstream in(std::filesystem::path(DR_ASSETS_DIR) / relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Only the first match is swapped. Without a match the expectation fails and the text comes back
// unchanged, so a row cannot quietly test the shipped text as it is.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// `depth` objects, each the only child of the one above, the innermost one optionally a
// template instance.
std::string NestedTemplate(int depth, const std::string& innermost = "") {
    // Each object adds two levels of JSON, itself and its list of children. Depth 200 around a
    // template instance makes 1 + 400 + 1 = 402, under the parser's 512; depth 20000 makes 40001.
    std::string text = R"({"root": )";
    for (int i = 0; i < depth; ++i) text += R"({"name": "N", "children": [)";
    if (!innermost.empty()) text += R"({"template": ")" + innermost + R"("})";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text + "}";
}

}  // namespace

// Every fault below once passed --validate (or crashed it) while the run refused the data or
// could not survive it. Each is now one line naming the file and the field; where the run
// itself loads the file at start-up, it stops with the data exit and saves nothing.
TEST_F(RunnerTest, ValidateReportsWhatTheRunWouldRefuse) {
    const std::string level = ShippedFile("Levels/Level_1.json");
    const std::string pool = ShippedFile("PoolObject/Datas/MoneyText.json");
    const struct {
        std::string file;
        std::string text;
        std::string expected;  // in the validator's error output
        bool runRefuses;       // the run loads the file at start-up and must stop cleanly
    } cases[] = {
        {"PoolObject/Templates/MoneyText.json",
         R"({"root": {"name": "MoneyText", "position": [1e999, 0, 0]}})",
         "MoneyText.json: object 'MoneyText': field 'position[0]': holds a number beyond the range of a double", true},
        {"PoolObject/Templates/MoneyText.json", NestedTemplate(20000),
         "MoneyText.json: object 'N': field 'children': nests lists and objects deeper than 512 levels", true},
        // Each file is within the parser's limit; the copy nests deeper than the builder's.
        {"Deep/Outer.json", NestedTemplate(200, "Deep/Inner"), "objects nest deeper than 256 levels", false},
        {"PoolObject/Datas/MoneyText.json", R"({"type": "PoolObjectData"})",
         "MoneyText.json: object 'PoolObject/Datas/MoneyText': field 'prefab': the pool '' has no object template", true},
        {"PoolObject/Datas/MoneyText.json", Replaced(pool, R"("spawnCount": 3)", R"("spawnCount": 2147483647)"),
         "field 'spawnCount': a pool makes 0 to 1000 copies up front, not 2147483647", true},
        {"Levels/Level_1.json", Replaced(level, R"("Id")", "99"),
         "Level_1.json: object 'Levels/Level_1': field 'levelNameType': the number 99 is not a value of this enumeration",
         true},
        {"Levels/Level_1.json", Replaced(level, R"("Id")", "18446744073709551615"),
         "field 'levelNameType': the number 18446744073709551615 does not fit a 32-bit integer", true},
        {"Levels/Level_1.json", R"({"type": "LevelData"})",
         "Level_1.json: object 'Levels/Level_1': field 'prefab': a level needs the object template", false},
        {"Levels/Level_1.json", Replaced(level, R"("useNavmesh": false)", R"("useNavmesh": true)"),
         "Level_1.json: object 'Levels/Level_1': field 'levelNavmesh'", false},
        {"Sounds/SoundDatas/Coin.json",
         R"({"type": "SoundData", "fields": {"audioName": "Coin", "audioClip": "Sounds/Clips/Coin", "volume": 100}})",
         "Coin.json: object 'Sounds/SoundDatas/Coin': field 'volume': a sound's volume is 0 to 1, not 100", true},
        {"Sounds/SoundDatas/Coin.json",
         R"({"type": "SoundData", "fields": {"audioName": "Coin", "audioClip": "Sounds/Clips/Coin", "pitch": -40}})",
         "Coin.json: object 'Sounds/SoundDatas/Coin': field 'pitch': a sound's pitch is -3 to 3, not -40", true},
        // The run started with an error naming no file, and no level.
        {"Level Settings.json", R"({"type": "LevelSettings", "fields": {"Levels": []}})",
         "Level Settings.json: object 'Level Settings': field 'Levels': the list is empty: the game has no level to start",
         false},
        // Moving on passed the entry by, but a progress stored on it could not start.
        {"Level Settings.json", Replaced(ShippedFile("Level Settings.json"), R"("Levels/Level_Bonus")", "null"),
         "Level Settings.json: object 'Level Settings': field 'Levels[1]': the entry is empty", false},
        // A field's template is read on first use; the check reads the ones nothing else loads.
        {"Levels/Level_2.json",
         Replaced(ShippedFile("Levels/Level_2.json"), R"("Levels/Templates/Level_2")", R"("Levels/Level_3")"),
         "Level_3.json: field 'root': an object template file is", false},
        {"Levels/Templates/Level_1.json",
         Replaced(ShippedFile("Levels/Templates/Level_1.json"), R"("enemiesScript": 12,)", ""),
         "Level_1.json: object 'Level_1/Player': field 'CharacterScript.enemiesScript': must be set", false},
        {"Animations/World/Clips/EnemyPunch.json",
         Replaced(ShippedFile("Animations/World/Clips/EnemyPunch.json"), R"("Execute")", R"(".")"),
         "EnemyPunch.json: object 'Animations/World/Clips/EnemyPunch': field 'events[0].operation': no behaviour has an "
         "operation named '.'",
         true},
    };
    Write("overlay/Deep/Inner.json", NestedTemplate(100));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + ": " + c.expected);
        const std::filesystem::path file = Write("overlay/" + c.file, c.text);
        const RunResult checked = Run({"--validate", "--data", Dir("overlay").string()});
        EXPECT_EQ(checked.exitCode, 2) << checked.err;
        EXPECT_NE(checked.err.find(c.expected), std::string::npos) << checked.err;
        if (c.runRefuses) {
            const RunResult run = Run({"--data", Dir("overlay").string(), "--until", "1"});
            EXPECT_EQ(run.exitCode, 2) << run.err;
            EXPECT_FALSE(std::filesystem::exists(home() / "prefs.json"));
        }
        std::filesystem::remove(file);
    }
}

// The templates a file nests are known from its text even when it cannot be built: a broken
// clip fails every level that holds the player, and the boss those levels nest, left unset on
// purpose and set by each level, must not then be checked as a whole copy of its own.
TEST_F(RunnerTest, ValidateNamesABrokenFileAloneNotWhatItsUsersLeaveUnset) {
    Write("overlay/Animations/Player/Clips/DigitDeath.json", R"({"name": "DigitDeath", "length": )");
    const RunResult checked = Run({"--validate", "--data", Dir("overlay").string()});
    EXPECT_EQ(checked.exitCode, 2);
    EXPECT_NE(checked.out.find(": 1 problem\n"), std::string::npos) << checked.err;
    EXPECT_NE(checked.err.find("DigitDeath.json: is not valid JSON"), std::string::npos) << checked.err;
}

// Pictures and models are read only by the window, which draws without one it cannot read (a
// warning, a box, a plain material): --validate names them before anybody plays.
TEST_F(RunnerTest, ValidateNamesThePicturesAndModelsTheWindowCouldNotDraw) {
    // The chunk after the header claims 2 GiB: the decoder stops without a reason to give.
    std::string longChunk = ShippedFile("UI/Textures/Pill.png");
    longChunk.replace(32, 4, "\xff\xff\xff\x7f");
    const std::string shader = ShippedFile("Shaders/FinishLine.glsl");
    const std::string cutShader = shader.substr(0, shader.rfind('}'));
    const struct {
        std::string file;
        std::string text;
        std::string where;  // the data file, object and field that name it
        std::string what;
    } cases[] = {
        {"UI/Sprites/Pill.json", R"({"type": "Sprite", "fields": {"texture": "UI/Textures/Nowhere"}})",
         "Pill.json: object 'UI/Sprites/Pill': field 'texture'", "there is no picture 'UI/Textures/Nowhere.png'"},
        {"UI/Sprites/Pill.json", R"({"type": "Sprite", "fields": {"texture": "UI/Textures/pill"}})",
         "Pill.json: object 'UI/Sprites/Pill': field 'texture'",
         "there is no picture 'UI/Textures/pill.png'; 'UI/Textures/Pill.png' is there"},
        {"UI/Sprites/Pill.json", R"({"type": "Sprite", "fields": {"texture": "UI/Textures/Pill", "rect": [0, 0, 4096, 64]}})",
         "Pill.json: object 'UI/Sprites/Pill': field 'rect'",
         "the rectangle [0, 0, 4096, 64] does not lie within the picture's"},
        {"UI/Textures/Pill.png", "not a picture", "Pill.json: object 'UI/Sprites/Pill': field 'texture'",
         "Pill.png': the picture does not decode"},
        {"UI/Textures/Pill.png", longChunk, "Pill.json: object 'UI/Sprites/Pill': field 'texture'",
         "Pill.png': the picture does not decode"},
        {"Shaders/FinishLine.glsl", "// nothing yet\n",
         "FinishLine.json: object 'Track/Materials/FinishLine': field 'shader'",
         "the shader source 'Shaders/FinishLine.glsl' is empty"},
        {"Shaders/FinishLine.glsl", cutShader,
         "FinishLine.json: object 'Track/Materials/FinishLine': field 'shader'", "leaves a bracket open"},
        {"Models/Gate.gltf", "{}", "Level_1.json: object 'Level_1/Gates/Gate +5/Frame': field 'ModelDrawer.model'",
         "Gate.gltf': not a readable glTF 2.0 model"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::filesystem::path file = Write("overlay/" + c.file, c.text);
        const RunResult checked = Run({"--validate", "--data", Dir("overlay").string()});
        EXPECT_EQ(checked.exitCode, 2) << checked.err;
        // A model that every level draws is named once, at its first user.
        EXPECT_EQ(std::count(checked.err.begin(), checked.err.end(), '\n'), 1) << checked.err;
        EXPECT_NE(checked.err.find(c.where), std::string::npos) << checked.err;
        EXPECT_NE(checked.err.find(c.what), std::string::npos) << checked.err;
        std::filesystem::remove(file);
    }
}

// The game looks for a file and passes a folder of that name by, reading an earlier root's
// file in its place: a designer's new version would be ignored without a word.
TEST_F(RunnerTest, ValidateNamesAFolderStandingWhereAFileBelongs) {
    for (const char* folder : {"Levels/Level_1.json", "UI/Textures/Pill.png"}) {
        SCOPED_TRACE(folder);
        std::filesystem::create_directories(Dir("overlay") / folder);
        const RunResult checked = Run({"--validate", "--data", Dir("overlay").string()});
        EXPECT_EQ(checked.exitCode, 2) << checked.err;
        EXPECT_EQ(std::count(checked.err.begin(), checked.err.end(), '\n'), 1) << checked.err;
        EXPECT_NE(checked.err.find(std::string(folder) + ": is a folder, not a file"), std::string::npos) << checked.err;
        std::filesystem::remove_all(Dir("overlay") / folder);
    }
}
