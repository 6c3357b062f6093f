#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "DesignerFixture.h"
#include "designer/BalanceSolver.h"
#include "designer/LevelBot.h"
#include "designer/LevelNotes.h"
#include "designer/LevelSession.h"
#include "designer/TrackSurvey.h"

// Every shipped level, played by the bot in the real game along the solver's best and worst
// routes, ends as the solver says it does; and every level can be won and can be lost.
namespace {

std::vector<int> ShippedLevels() {
    std::ifstream in(std::string(DR_ASSETS_DIR) + "/Level Settings.json");
    const auto settings = nlohmann::json::parse(in, nullptr, false);
    std::vector<int> indices;
    if (settings.is_discarded()) return indices;
    for (std::size_t i = 0; i < settings["fields"]["Levels"].size(); ++i) indices.push_back(static_cast<int>(i));
    return indices;
}

class BotAgreementTest : public DesignerTest, public ::testing::WithParamInterface<int> {};

TEST_P(BotAgreementTest, BestAndWorstRoutesPlayAsSolved) {
    TrackModel model;
    {
        LevelSession survey(Shipped(GetParam()));
        survey.Start();
        model = TrackSurvey::Run(survey);
    }
    const BalanceSolver::Result result = BalanceSolver(model).Solve();
    EXPECT_TRUE(result.best.Wins()) << model.level << " cannot be won";
    EXPECT_FALSE(result.worst.Wins()) << model.level << " cannot be lost";
    for (const LevelNote& note : LevelNotes::Find(model, result))
        ADD_FAILURE() << model.level << " at z " << note.z << ": " << note.text;
    for (const RouteOutcome* route : {&result.best, &result.worst}) {
        SCOPED_TRACE(route == &result.best ? "best route" : "worst route");
        LevelSession session(Shipped(GetParam()));
        session.Start();
        const BotResult played = LevelBot(session, model, route->lanes).Play();
        for (const std::string& difference : LevelBot::Compare(*route, played)) ADD_FAILURE() << model.level << ": " << difference;
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, BotAgreementTest, ::testing::ValuesIn(ShippedLevels()),
                         [](const ::testing::TestParamInfo<int>& level) { return "Level" + std::to_string(level.param + 1); });

TEST_F(DesignerTest, TheBotNoticesARouteThatDisagrees) {
    // The solver's own answer for the best route, with one number changed, is a disagreement.
    TrackModel model;
    {
        LevelSession survey(Fixture(0));
        survey.Start();
        model = TrackSurvey::Run(survey);
    }
    RouteOutcome said = BalanceSolver(model).Solve().best;
    LevelSession session(Fixture(0));
    session.Start();
    const BotResult played = LevelBot(session, model, said.lanes).Play();
    EXPECT_TRUE(LevelBot::Compare(said, played).empty());
    said.finishNumber += 1;
    EXPECT_EQ(LevelBot::Compare(said, played).size(), 1u);
}

// The bot's frame budget comes from the survey of the data: a row placed absurdly far or a
// speed of 0 once overflowed it, and the bot played no frame and reported a loss at z 0.
TEST_F(DesignerTest, TheBotPlaysTheRunWhateverTrackLengthTheDataGives) {
    TrackModel surveyed;
    {
        LevelSession survey(Fixture(0));
        survey.Start();
        surveyed = TrackSurvey::Run(survey);
    }
    ASSERT_FALSE(surveyed.rows.empty());
    const RouteOutcome said = BalanceSolver(surveyed).Solve().best;
    const struct {
        float lastRowEnd;
        float speed;
    } cases[] = {{1e30f, surveyed.player.speed}, {surveyed.rows.back().z1, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.lastRowEnd) + " at speed " + std::to_string(c.speed));
        TrackModel model = surveyed;
        model.rows.back().z1 = c.lastRowEnd;
        model.player.speed = c.speed;
        LevelSession session(Fixture(0));
        session.Start();
        EXPECT_TRUE(LevelBot::Compare(said, LevelBot(session, model, said.lanes).Play()).empty());
    }
}

}  // namespace
