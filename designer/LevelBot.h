#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "designer/BalanceSolver.h"
#include "designer/TrackModel.h"

class LevelSession;

// What a bot's run of a level came to in the real simulation.
struct BotResult {
    bool finished = false;  // reached the finish gate
    std::int32_t finishNumber = 0;
    float lostAt = 0.0f;  // z where the run stopped, when lost on the track
    bool won = false;
    std::int32_t kickNumber = 0;
    int coins = 0;
    double seconds = 0.0;  // simulated
    bool timedOut = false;
};

// Plays a level along a route as a player would, with the pointer only: it holds the pointer
// down from the start and drags it sideways to bring the player to each row's lane before the
// row (reading where the player is, as a player watches the screen), then taps through the
// boss fight as fast as the fight takes taps.
class LevelBot {
public:
    LevelBot(LevelSession& session, const TrackModel& model, std::vector<float> lanes);

    // Runs the started session until the level is won or lost.
    BotResult Play();

    // The differences between what the solver said of the route and what the run did, one
    // line each; empty when they agree.
    static std::vector<std::string> Compare(const RouteOutcome& solver, const BotResult& bot);

private:
    float TargetLane(float z) const;
    void Steer();

    LevelSession* session_;
    const TrackModel* model_;
    std::vector<float> lanes_;
    glm::vec2 pointer_{0.0f};
    float pendingDx_ = 0.0f;
};
