#include <fstream>
#include <sstream>

#include "EngineFixture.h"
#include "engine/services/AnalyticsService.h"

namespace {

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST_F(EngineTest, AnalyticsEventsAfterTheHomeIsDeletedReachAFileMadeAgain) {
    auto& analytics = engine().System<engine::AnalyticsService>();
    const std::filesystem::path file = home_ / engine::AnalyticsService::kFileName;
    analytics.ProgressionEvent(engine::ProgressionStatus::Start, "Level_1");
    ASSERT_NE(ReadText(file).find("\"Start\""), std::string::npos);

    std::filesystem::remove_all(home_);
    analytics.ProgressionEvent(engine::ProgressionStatus::Complete, "Level_1");
    EXPECT_EQ(ReadText(file), "{\"time\":0.0,\"status\":\"Complete\",\"progression\":\"Level_1\"}\n");
    EXPECT_TRUE(errors_.empty());
}
