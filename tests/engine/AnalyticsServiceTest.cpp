/*
 * Deletes the home directory between two progression events and expects the second to be written
 * to a recreated file without any error.
 */
#include "EngineFixture.h"
#include "engine/services/AnalyticsService.h"

TEST_F(EngineTest, AnalyticsEventsAfterTheHomeIsDeletedReachAFileMadeAgain) {
    auto& analytics = engine().System<engine::AnalyticsService>();
    const std::filesystem::path file = home_ / engine::AnalyticsService::kFileName;
    analytics.ProgressionEvent(engine::ProgressionStatus::Start, "Level_1");
    ASSERT_NE(ReadFileText(file).find("\"Start\""), std::string::npos);

    std::filesystem::remove_all(home_);
    analytics.ProgressionEvent(engine::ProgressionStatus::Complete, "Level_1");
    // Comparing the whole text, not searching it, also shows that the earlier Start line is not
    // written again.
    EXPECT_EQ(ReadFileText(file), "{\"time\":0.0,\"status\":\"Complete\",\"progression\":\"Level_1\"}\n");
    EXPECT_TRUE(errors_.empty());
}
