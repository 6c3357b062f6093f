/*
 * Checks the remarks a designer gets about a level: where it loses routes, whether its boss makes
 * it impossible to win or to lose, and which data error keeps it from being built. A level is
 * played up as a session and surveyed into a model, BalanceSolver finds the best and worst routes
 * through that model, and LevelNotes::Find turns both into notes with a z and a text. The boss
 * cases change the surveyed model directly, and the last test stops at the session, which must
 * refuse to start.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "DesignerFixture.h"
#include "TestDirectory.h"
#include "designer/BalanceSolver.h"
#include "designer/FightForecast.h"
#include "designer/LevelNotes.h"
#include "designer/LevelSession.h"
#include "designer/TrackSurvey.h"

namespace {

class LevelNotesTest : public DesignerTest {
protected:
    // The model is returned by value and the session ends with the call, so a test can alter the
    // model or solve it repeatedly with no game running.
    TrackModel Survey(const LevelSession::Config& config) {
        LevelSession session(config);
        session.Start();
        return TrackSurvey::Run(session);
    }
};

// Puts all notes into the failure message, since one note too many or too few shifts every later
// comparison.
std::string Joined(const std::vector<LevelNote>& notes) {
    std::string text;
    for (const LevelNote& note : notes) text += "z " + std::to_string(note.z) + ": " + note.text + "\n";
    return text;
}

// Level_Trap (tests/data/designer/fixtures.json): a +7 gate off the track at x 8, a /0 gate
// beside +5 at z 20, a block in each of the three lanes at z 30, and single gates that no route
// reaches, x-2 at z 40 and +0 at 44.
TEST_F(LevelNotesTest, EachPlaceThatLosesEveryRouteIsNamedWithItsZAndWhy) {
    const TrackModel model = Survey(Fixture(3));
    const std::vector<LevelNote> notes = LevelNotes::Find(model, BalanceSolver(model).Solve());
    // Listed by rising z, the order in which the notes are expected. Each text is only the
    // beginning of its note.
    const struct {
        float z;
        const char* text;
    } expected[] = {
        {10.0f, "Gates/Gate +7 is out of the player's reach (at x 8.0, y "},
        {20.0f, "Gates/Gate /0 divides by 0, which leaves 0: a route through it is lost there"},
        {29.4f, "an obstacle in every lane (Obstacles/Block, Obstacles/Block, Obstacles/Block): every route loses 10"},
        {29.6f, "cannot be won: every route is lost on the track, the furthest here (Obstacles/Block, Obstacles/Block"},
        {40.0f, "Gates/Gate x-2 multiplies by -2, which turns the number negative"},
        {44.0f, "Gates/Gate +0 adds 0: it changes nothing"},
    };
    // An assertion that ends the test, because the loop uses the index of a note to read expected.
    ASSERT_EQ(notes.size(), std::size(expected)) << Joined(notes);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        EXPECT_NEAR(notes[i].z, expected[i].z, 0.35f) << Joined(notes);
        // With a start position of 0, rfind can match only at the very beginning, so this is a
        // prefix test.
        EXPECT_EQ(notes[i].text.rfind(expected[i].text, 0), 0u) << Joined(notes);
    }
}

// Level_Pair: the best route brings 18 to the finish, the worst 3.
TEST_F(LevelNotesTest, ABossTooStrongOrTooWeakIsNamedWithTheNumbersThatDecideIt) {
    const TrackModel surveyed = Survey(Fixture(0));
    // With 18 as the best number and 3 as the worst, a boss of 12 lies between them: the level can
    // be won and lost, so it gets no note. 100 is beyond even the best route, and 1 is beaten even
    // by the worst.
    const struct {
        int boss;
        const char* text;  // of the first note
        std::size_t notes = 1;
    } cases[] = {
        {12, nullptr, 0},
        {100, "cannot be won: the best route brings 18 to the finish gate, and the boss's 100 is beaten from "},
        {1, "cannot be lost: the worst route brings 3 to the finish gate and still beats the boss's 1"},
        {0, "the boss's number is 0, not above 0: every number that reaches the finish gate beats it", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("boss " + std::to_string(c.boss));
        // A fresh copy for each case, so one boss does not carry over into the next and the level
        // is surveyed only once.
        TrackModel model = surveyed;
        model.boss.number = c.boss;
        // The boss's blow is kept apart from its number and has to be changed with it. Whole
        // division gives 2 for 12, 16 for 100 and 0 for 1.
        model.boss.percentCount = c.boss / 6;
        const std::vector<LevelNote> notes = LevelNotes::Find(model, BalanceSolver(model).Solve());
        if (!c.text) {
            EXPECT_TRUE(notes.empty()) << Joined(notes);
            continue;
        }
        ASSERT_EQ(notes.size(), c.notes) << Joined(notes);
        EXPECT_EQ(notes[0].text.rfind(c.text, 0), 0u) << Joined(notes);
        // The number it names is the fight's own threshold.
        const std::int32_t least = LevelNotes::LeastWinningNumber(model);
        EXPECT_TRUE(FightForecast::Play(least, model.player, model.boss).won);
        // Winning at least and losing at one less pins the threshold exactly. At 1 there is no
        // smaller positive number to try.
        if (least > 1) {
            EXPECT_FALSE(FightForecast::Play(least - 1, model.player, model.boss).won);
        }
    }
}

// A template the game refuses to build once made the tools say "the level has no player"; the
// designer hears the data error itself, with its file, object and field.
TEST_F(LevelNotesTest, ALevelThatCannotBeBuiltIsNamedByTheDataError) {
    const std::filesystem::path overlay = TestDirectory("designer-broken");
    std::filesystem::remove_all(overlay);
    std::filesystem::create_directories(overlay / "Levels" / "Templates");
    const std::string relative = "Levels/Templates/Level_Pair.json";
    std::ifstream in(std::filesystem::path(DR_TEST_DATA_DIR) / "designer" / "fixtures" / relative);
    std::stringstream text;
    text << in.rdbuf();
    std::string broken = text.str();
    const std::string reference = "\"enemiesScript\": 12";
    const std::size_t at = broken.find(reference);
    // If the fixture's text changes, the test stops here instead of passing npos to replace.
    ASSERT_NE(at, std::string::npos);
    broken.replace(at, reference.size(), "\"enemiesScript\": 99");
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // the session reads it.
    std::ofstream(overlay / relative) << broken;

    LevelSession::Config config = Fixture(0);
    // Added as the last root, so that this one broken template is used in place of the fixture's
    // own while all other data stays as it was.
    config.roots.push_back(overlay);
    LevelSession session(config);
    try {
        session.Start();
        ADD_FAILURE() << "a level that cannot be built started";
    } catch (const DesignError& error) {
        // Only the end of the path is looked for, as the directory before it depends on where the
        // tests run.
        EXPECT_NE(std::string(error.what()).find("Level_Pair.json: object 'Player': field 'enemiesScript'"),
                  std::string::npos)
            << error.what();
    }
    // TearDown removes only the fixture's home, so this directory is cleared here. One left by a
    // run that stopped early is cleared at the top of the test.
    std::filesystem::remove_all(overlay);
}

}  // namespace
