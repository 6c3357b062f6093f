#include <gtest/gtest.h>

#include <vector>

#include "DesignerFixture.h"
#include "designer/BalanceSolver.h"
#include "designer/LevelSession.h"
#include "designer/TrackSurvey.h"

// The fixture levels (tests/data/designer/fixtures.json) are small enough to solve by hand:
//   Pair:    +5 left, x3 right at z 20; the middle touches both: (1 + 5) x 3 = 18.
//   Squeeze: +20 / +1, then a squeeze with a block just after it in the middle; a two-digit
//            player fits only in the middle there and must take the block.
//   Wide:    +2 / +20, then a block in the middle that reaches a two-digit player at x 1.6
//            but not a one-digit one.
namespace {

struct Expected {
    int level;
    int best;
    std::vector<float> bestLanes;  // empty: not checked
    bool worstFinishes;
    int worst;  // the finish number, or the z (rounded down) where the worst route is lost
};

class BalanceSolverTest : public DesignerTest {
protected:
    TrackModel Survey(int level) {
        LevelSession session(Fixture(level));
        session.Start();
        return TrackSurvey::Run(session);
    }
};

TEST_F(BalanceSolverTest, FixtureLevelsHaveTheirHandWorkedBestAndWorstRoutes) {
    const Expected cases[] = {
        {0, 18, {0.0f, 0.0f}, true, 3},
        {1, 12, {0.0f, 0.0f, 0.0f}, false, 46},
        {2, 23, {}, false, 29},
    };
    for (const Expected& expected : cases) {
        SCOPED_TRACE("fixture level " + std::to_string(expected.level + 1));
        const TrackModel model = Survey(expected.level);
        const BalanceSolver::Result result = BalanceSolver(model).Solve();
        EXPECT_TRUE(result.best.finished);
        EXPECT_EQ(result.best.finishNumber, expected.best);
        if (!expected.bestLanes.empty()) {
            EXPECT_EQ(result.best.lanes, expected.bestLanes);
        }
        ASSERT_EQ(result.worst.finished, expected.worstFinishes);
        const int worst = expected.worstFinishes ? result.worst.finishNumber : static_cast<int>(result.worst.lostAt);
        EXPECT_EQ(worst, expected.worst);
        // The route the solver gives is one it can play again to the same number.
        EXPECT_EQ(BalanceSolver(model).Evaluate(result.best.lanes).finishNumber, expected.best);
    }
}

TEST_F(BalanceSolverTest, AnObstacleReachesOnlyAWideNumber) {
    const TrackModel model = Survey(2);
    BalanceSolver solver(model);
    EXPECT_EQ(solver.Evaluate({1.6f, 1.6f}).finishNumber, 11);  // 21 is two digits wide: the block takes 10
    EXPECT_EQ(solver.Evaluate({-1.6f, -1.6f}).finishNumber, 3);  // 3 passes it
    EXPECT_EQ(solver.Evaluate({1.6f, 2.5f}).finishNumber, 21);   // at the edge 21 passes it too
    EXPECT_FALSE(solver.Evaluate({-1.6f, 0.0f}).finished);       // 3 - 10: lost
}

TEST_F(BalanceSolverTest, ASqueezeForbidsTheOuterLanesToAWideNumber) {
    const TrackModel model = Survey(1);
    BalanceSolver solver(model);
    EXPECT_THROW(solver.Evaluate({-1.6f, -1.5f, -1.5f}), DesignError);  // 21 would touch the barrier
    EXPECT_THROW(solver.Evaluate({1.6f, 1.6f, 1.6f}), DesignError);     // the squeeze would move it
    EXPECT_EQ(solver.Evaluate({1.6f, 1.5f}).finishNumber, 2);           // 2 fits beside the block
}

TEST_F(BalanceSolverTest, ALaneChangeNeedsRoomBeforeTheRow) {
    const TrackModel model = Survey(0);
    BalanceSolver solver(model);
    const PlayerSpec& player = model.player;
    EXPECT_EQ(BalanceSolver::ChangeFrames(player, 0.0f), 0);
    EXPECT_EQ(BalanceSolver::ChangeFrames(player, player.maxSwerve), 1);
    EXPECT_EQ(BalanceSolver::ChangeFrames(player, player.maxSwerve * 2.5f), 3);
    // From the start to the first row there is room for the whole track's width.
    EXPECT_TRUE(solver.CanChange(0, 0.0f, model.player.edgeX));
}

}  // namespace
