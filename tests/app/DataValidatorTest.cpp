#include "RunnerHarness.h"

TEST_F(RunnerTest, ValidateChecksEveryShippedFileAndNamesEachProblem) {
    const RunResult clean = Run({"--validate"});
    EXPECT_EQ(clean.exitCode, 0) << clean.err;
    EXPECT_NE(clean.out.find(": 0 problems"), std::string::npos) << clean.out;

    Write("overlay/Level Settings.json", R"({"type": "LevelSettings", "fields": {"Levels": ["Levels/Nowhere"]}})");
    Write("overlay/Templates/Typo.json", R"({"root": {"name": "Gate", "components": [{"type": "GameBrian"}]}})");
    const RunResult broken = Run({"--validate", "--data", Dir("overlay").string()});
    EXPECT_EQ(broken.exitCode, 2);
    EXPECT_NE(broken.out.find(": 2 problems"), std::string::npos) << broken.out;
    EXPECT_NE(broken.err.find("Level Settings.json: object 'Level Settings': field 'Levels[0]'"), std::string::npos)
        << broken.err;
    EXPECT_NE(broken.err.find("Typo.json: object 'Gate': field 'components[0].type': unknown component type 'GameBrian'"),
              std::string::npos)
        << broken.err;
}
