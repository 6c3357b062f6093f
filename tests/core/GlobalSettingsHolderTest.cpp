/*
 * Checks that settings are read once and then shared, while a failed lookup is tried again.
 */
#include <fstream>

#include "CoreFixture.h"
#include "core/GlobalSettingsHolder.h"

TEST_F(CoreTest, SettingsLoadOnceAndAMissingOneIsLookedForAgain) {
    auto first = GlobalSettingsHolder::LevelSettings();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GlobalSettingsHolder::LevelSettings(), first);
    EXPECT_EQ(first->Levels.size(), 3u);
    EXPECT_EQ(first->Levels[1]->levelNameType, Enum_LevelType::Bonus);
    EXPECT_EQ(first->Levels[1]->levelName, "Bonus Road");

    const std::filesystem::path late = home_ / "late";
    std::filesystem::create_directories(late);
    engine().resources().roots().AddRoot(late);
    EXPECT_EQ(GlobalSettingsHolder::UISettings(), nullptr);
    // The root was added while empty, so the lookup above missed. The temporary stream closes at
    // the end of this statement, so the file is complete before the next lookup.
    std::ofstream(late / "UI Settings.json") << R"({"type": "UISettings", "fields": {"TutorialType": "Swerve"}})";
    auto ui = GlobalSettingsHolder::UISettings();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->TutorialType, Enum_Tutorials::Swerve);
}
