#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "designer/FightForecast.h"
#include "designer/TrackModel.h"

// One route through a level and what it gives: the lane held through each row, the number
// after each row, and how the run ends (at the finish gate with a number, or lost on the
// track where the number fell to 0 or below).
struct RouteOutcome {
    std::vector<float> lanes;  // one per row up to where the run ends
    struct Step {
        float z = 0.0f;  // where the number changed
        std::int32_t number = 0;
    };
    std::vector<Step> numbers;  // starting with the start number at the start
    bool finished = false;      // reached the finish gate
    std::int32_t finishNumber = 0;
    float lostAt = 0.0f;  // z where the run was lost, when not finished
    FightForecast fight;  // when finished

    bool Wins() const { return finished && fight.won; }
};

// The exact best and worst numbers a level lets the player carry to its finish gate, over
// every route its geometry allows, by a dynamic programme over the track's rows.
//
// A route holds one lane (one of the model's sideways positions) through each row and
// changes lanes only in the free track between rows, where there is nothing to touch, if the
// gap is long enough for the change at the player's largest sideways step. Lanes where the
// player would touch a barrier, or where a squeeze would move it, are not held: barriers and
// squeezes change no number, so a route that needs them is the same as one beside them.
//
// The state after a row is (lane, contact box size, number); contacts in a row depend on the
// first two, the number's future on all three, so states are kept exactly (no two numbers
// merged) and deduplicated. Their count after a row is at most lanes × 3 × the distinct
// numbers the routes so far can make; the solver refuses a level that makes more than
// kMaxStates rather than answer approximately.
class BalanceSolver {
public:
    struct Result {
        RouteOutcome best;   // the highest number at the finish (or, if every route loses
                             // on the track, the route lost furthest along)
        RouteOutcome worst;  // the lowest: a route lost on the track (the earliest such
                             // loss) if there is one, else the lowest number at the finish
        std::size_t states = 0;     // states visited over the whole track
        std::size_t peakStates = 0; // the most after one row
    };

    static constexpr std::size_t kMaxStates = 4'000'000;

    explicit BalanceSolver(const TrackModel& model);

    Result Solve();
    // Plays the given lanes (one per row; a short list holds its last lane) by the same rules. Throws DesignError naming the
    // row when the route cannot be driven: a lane change too long for its gap, or a lane
    // where a barrier or a squeeze would move the player.
    RouteOutcome Evaluate(const std::vector<float>& lanes);

    // Whether the player can go from lane `from` after row `row` - 1 (the start for row 0)
    // to lane `to` before row `row`.
    bool CanChange(std::size_t row, float from, float to) const;
    static int ChangeFrames(const PlayerSpec& player, float distance);
    // Whether no lane a route may hold through `row` passes it without an obstacle's contact,
    // at any size of the player's box: every route that gets there loses 10 or more there.
    bool ObstacleInEveryLane(std::size_t row);

private:
    struct Event {
        std::uint32_t tick;
        std::size_t thing;
    };
    struct Pass {
        bool computed = false;
        bool allowed = false;
        std::vector<Event> events;
    };
    struct Applied {
        std::int32_t number;
        std::uint8_t box;
        enum class End { Alive, Lost, Finished } end = End::Alive;
        float z = 0.0f;  // of the first change, or of the loss
    };

    const Pass& PassOf(std::size_t row, std::size_t lane, std::uint8_t box);
    Pass Compute(std::size_t row, float x, std::uint8_t box) const;
    Applied Apply(const Pass& pass, std::int32_t number, std::uint8_t box) const;
    engine::Bounds PlayerBox(float x, std::uint8_t box, std::uint32_t tick) const;
    std::size_t LaneIndex(float x) const;
    float StartZ() const;
    float EndOf(std::size_t row) const;
    void Finish(RouteOutcome& route) const;

    const TrackModel& model_;
    std::vector<Pass> passes_;  // row × lane × box
};
