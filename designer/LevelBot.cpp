#include "designer/LevelBot.h"

#include <algorithm>
#include <cmath>

#include "designer/LevelSession.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/input/Input.h"
#include "fight/EnemiesScript.h"
#include "gameplay/CharacterScript.h"
#include "gameplay/SwerveMovement.h"
#include "ui/UpgradeManager.h"

namespace {
// Seconds the fight and the win or fail sequence may take before a run counts as stuck.
constexpr float kFightTime = 60.0f;
// The most a run may take, however long the data makes the track.
constexpr double kLongestRun = 3600.0;
// A tap every other frame: as fast as a finger, and a tap is only ever taken when the
// fight grants an attack.
constexpr int kTapEvery = 2;
const glm::vec2 kTapAt{360.0f, 900.0f};
}  // namespace

LevelBot::LevelBot(LevelSession& session, const TrackModel& model, std::vector<float> lanes)
    : session_(&session), model_(&model), lanes_(std::move(lanes)) {}

float LevelBot::TargetLane(float z) const {
    const auto& rows = model_->rows;
    // Takes the first row whose end plus kLaneHold is not yet behind z, which relies on rows being
    // in order of z. With rows ending at 10 and 20, the first lane is kept up to z = 10 +
    // kLaneHold, then the second is steered for.
    for (std::size_t i = 0; i < rows.size() && i < lanes_.size(); ++i)
        if (rows[i].z1 + kLaneHold >= z) return lanes_[i];
    return lanes_.empty() ? 0.0f : lanes_.back();
}

// The drag read in one frame moves the player in the next (the input is read after the
// movement), so the step already on its way is counted before the next one is chosen.
void LevelBot::Steer() {
    engine::SceneObject& player = session_->player().object();
    const PlayerSpec& traits = model_->player;
    const float edge = traits.edgeX;
    // With x at 1.0, a pending step of 0.3 and a lane at 2.0, the need is 0.7, not 1.0; counting
    // from 1.0 would overshoot the lane.
    const float predicted = std::clamp(player.position().x + pendingDx_, -edge, edge);
    const float need = TargetLane(player.position().z) - predicted;
    // Cleared before the early return, so a frame without a drag leaves no step to be counted in
    // the next.
    pendingDx_ = 0.0f;
    if (std::fabs(need) < 1e-4f || traits.swerveSpeed <= 0.0f) return;
    const float dx = std::clamp(need, -traits.maxSwerve, traits.maxSwerve);
    // Inverts the movement's drag × dt × swerveSpeed: a step of 0.1 at dt 0.02 and swerveSpeed 0.5
    // needs a drag of 0.1 / 0.01 = 10. Events carry a position, so the drags add up in pointer_.
    pointer_.x += dx / (session_->dt() * traits.swerveSpeed);
    session_->engine().System<engine::Input>().QueueEvent(engine::PointerPhase::Move, pointer_);
    pendingDx_ = dx;
}

BotResult LevelBot::Play() {
    BotResult result;
    engine::Engine& engine = session_->engine();
    auto& input = engine.System<engine::Input>();
    CharacterScript& character = session_->player();
    auto* movement = character.object().FindComponent<SwerveMovement>();
    const int coinsBefore = UpgradeManager::Require().myCoin;
    pointer_ = input.screenSize() * 0.5f;
    input.QueueEvent(engine::PointerPhase::Down, pointer_);
    bool held = true;

    const float finishZ = model_->rows.empty() ? 0.0f : model_->rows.back().z1;
    // Counted in double and capped: a gate placed at z 1e30, or a speed of 0, made the count
    // overflow an int (a negative one played no frame at all and blamed the level).
    double seconds = static_cast<double>(finishZ) / static_cast<double>(model_->player.speed) + kFightTime;
    if (!(seconds >= 0.0) || seconds > kLongestRun) seconds = kLongestRun;
    const int frameLimit = static_cast<int>(seconds / static_cast<double>(session_->dt()));
    bool wasRunning = true;
    for (int frame = 0; frame < frameLimit; ++frame) {
        if (session_->Won() || session_->Lost()) break;
        if (character._isFinish) {
            if (held) {
                input.QueueEvent(engine::PointerPhase::Up, pointer_);
                held = false;
            } else if (frame % kTapEvery == 0) {
                input.QueueEvent(engine::PointerPhase::Down, kTapAt);
                input.QueueEvent(engine::PointerPhase::Up, kTapAt);
            }
        } else if (held && movement && movement->isMovement && movement->speed > 0.0f) {
            Steer();
        }
        session_->Step();
        // The finish gate stops the run forward; an empty number stops the movement.
        if (wasRunning && movement && movement->speed <= 0.0f && !result.finished) {
            result.finished = true;
            result.finishNumber = session_->boss().firsCharacterNumber;
            wasRunning = false;
        }
        if (wasRunning && movement && !movement->isMovement) {
            result.lostAt = character.object().position().z;
            wasRunning = false;
        }
    }
    result.seconds = engine.time().unscaledTime();
    result.won = session_->Won();
    result.timedOut = !session_->Won() && !session_->Lost();
    if (result.won) {
        result.kickNumber = character.endNumberValue;
        result.coins = UpgradeManager::Require().myCoin - coinsBefore;
    }
    return result;
}

std::vector<std::string> LevelBot::Compare(const RouteOutcome& solver, const BotResult& bot) {
    std::vector<std::string> differences;
    // Flags arrive here as numbers, so a mismatch reads "the solver says 1, the run gave 0".
    auto differ = [&](const std::string& what, long long said, long long did) {
        if (said != did)
            differences.push_back(what + ": the solver says " + std::to_string(said) + ", the run gave " +
                                  std::to_string(did));
    };
    if (bot.timedOut) differences.push_back("the run neither won nor lost in the time the level takes");
    differ("reaches the finish gate", solver.finished, bot.finished);
    if (solver.finished && bot.finished) differ("number at the finish gate", solver.finishNumber, bot.finishNumber);
    // Losses up to 1.5 apart in z agree: 40.0 against 41.2 passes, 40.0 against 41.6 is reported.
    if (!solver.finished && !bot.finished && std::fabs(solver.lostAt - bot.lostAt) > 1.5f)
        differences.push_back("lost on the track at z " + std::to_string(solver.lostAt) + " by the solver, at z " +
                              std::to_string(bot.lostAt) + " in the run");
    differ("wins the fight", solver.Wins(), bot.won);
    if (solver.Wins() && bot.won) {
        differ("number when the kick lands", solver.fight.kickNumber, bot.kickNumber);
        differ("coins paid", solver.fight.coins, bot.coins);
    }
    return differences;
}
