#include <gtest/gtest.h>

#include "DesignerFixture.h"
#include "designer/BalanceReport.h"
#include "designer/BalanceSolver.h"
#include "designer/LevelSession.h"
#include "designer/TrackSurvey.h"

namespace {

// A route's lanes are one a row: the JSON shows the rows they follow, what each holds, and the
// lanes a route may choose from, so that a designer can edit a route file knowing which lane
// is which. Level_Wide: +2 / +20 at z 20, a block in the middle at z 30, the finish at 50.
TEST_F(DesignerTest, TheBalanceJsonShowsTheRowsARoutesLanesFollow) {
    LevelBalance level;
    {
        LevelSession session(Fixture(2));
        session.Start();
        level.model = TrackSurvey::Run(session);
    }
    level.index = 3;
    level.result = BalanceSolver(level.model).Solve();
    const auto json = BalanceReport::Json({level})["levels"][0];

    EXPECT_EQ(json["lanes"].dump(), "[-2.5,-1.6,0.0,1.6,2.5]");
    const auto& track = json["track"];
    ASSERT_EQ(track.size(), 3u) << track.dump();
    EXPECT_EQ(track.size(), json["best"]["lanes"].size());
    EXPECT_EQ(track[0]["things"].dump(),
              R"([{"name":"Gates/Gate +2","kind":"add","value":2},{"name":"Gates/Gate +20","kind":"add","value":20}])");
    EXPECT_EQ(track[1]["things"].dump(), R"([{"name":"Obstacles/Block","kind":"obstacle"}])");
    EXPECT_EQ(track[2]["things"].dump(), R"([{"name":"FinishGate","kind":"finish"}])");
    EXPECT_LT(track[1]["z"].get<double>(), 30.0);
    EXPECT_GT(track[1]["to"].get<double>(), 30.0);
}

}  // namespace
