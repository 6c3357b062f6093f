/*
 * Searches the routes through a level's rows for the best and the worst one, and plays out single
 * routes given from outside. Solve advances row by row through layers of distinct states; for each
 * state and lane, CanChange says whether the lane can be reached, PassOf which contacts the row
 * then gives, and Apply what they do to the number. Evaluate takes the same steps along one list
 * of lanes, so both follow the same rules. Contacts are cached in passes_ by row, lane and box,
 * and later calls reuse them.
 */
#include "designer/BalanceSolver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "designer/LevelSession.h"
#include "gameplay/NumberMath.h"

namespace {

// The parent of the start node. Walking a route back stops before that node's parent would be
// followed.
constexpr std::uint32_t kNoParent = 0xffffffffu;

// A place or a lane as a designer reads it in the level file: to a hundredth, no trailing zeros.
std::string Decimal(float value) {
    // Two decimals always leave a point in the text, so stripping zeros ends there at the latest:
    // 1.50 gives 1.5, 20.00 gives 20, and -0.001 becomes -0 and then 0.
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    std::string out = text;
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
    return out == "-0" ? "0" : out;
}

// The contact box after a refresh shows `number`: two digits give the second size, three or
// four the third; one digit, or five and more (not shown at all), leave it as it is.
std::uint8_t BoxAfter(std::int32_t number, std::uint8_t box) {
    const int digits = NumberMath::DigitCount(number);
    if (digits == 2) return 1;
    if (digits == 3 || digits == 4) return 2;
    return box;
}

// A state reached after a row. Number, lane and box decide everything that can follow; parent is
// an index into the layer before, and z and changed serve only to list the number's steps when the
// route is rebuilt.
struct Node {
    std::int32_t number;
    std::uint8_t lane;
    std::uint8_t box;
    std::uint32_t parent;
    float z;
    bool changed;
};

// How a route stopped in a row: node is the state it entered the row with, an index into that
// row's layer, and lane the one it held through the row. The unset flag stands for no such route
// found yet.
struct Ending {
    std::size_t row = 0;
    std::uint32_t node = kNoParent;
    std::size_t lane = 0;
    std::int32_t number = 0;
    float z = 0.0f;
    bool set = false;
};

}  // namespace

// The cache gets its full size here, one slot per row, lane and box, so references that PassOf
// hands out stay valid while other slots are filled. Node keeps its lane in 8 bits, hence the
// limit on lanes.
BalanceSolver::BalanceSolver(const TrackModel& model)
    : model_(model), passes_(model.rows.size() * model.lanes.size() * kBoxSizes) {
    if (model.lanes.size() > 255) throw DesignError(model.level + ": too many lanes");
}

// Frames needed to move sideways by distance. At 0.1 a frame, 1.2 takes 12; the 1e-3 taken off
// stops a quotient a hair over 12 from counting as 13. A player who cannot swerve gets a count so
// large that, at ordinary speeds, no gap is long enough.
int BalanceSolver::ChangeFrames(const PlayerSpec& player, float distance) {
    if (distance <= 1e-4f) return 0;
    if (player.maxSwerve <= 0.0f) return 1 << 20;
    return static_cast<int>(std::ceil(distance / player.maxSwerve - 1e-3f));
}

float BalanceSolver::StartZ() const { return model_.playerZ.front(); }

// Where the player is free to start changing lanes for this row: the end of the row before, or the
// start of the run.
float BalanceSolver::EndOf(std::size_t row) const { return row == 0 ? StartZ() : model_.rows[row - 1].z1; }

// Holding the lane is allowed before the gap is looked at, so rows that stand close together can
// still be passed straight. A change must fit between the rows with kLaneHold kept free at both
// ends: at speed 5 and dt 0.02 each frame uses 0.1 of z, so 12 frames need 1.2 plus the slack.
bool BalanceSolver::CanChange(std::size_t row, float from, float to) const {
    const float distance = std::fabs(to - from);
    if (distance <= 1e-4f) return true;
    const float gap = model_.rows[row].z0 - EndOf(row) - 2.0f * kLaneHold;
    const float needed = static_cast<float>(ChangeFrames(model_.player, distance) + kChangeSlackFrames) *
                         model_.player.speed * model_.dt;
    return needed <= gap;
}

// The tick indexes playerZ and must lie inside it; only z changes with the tick, while x and
// height stay fixed.
engine::Bounds BalanceSolver::PlayerBox(float x, std::uint8_t box, std::uint32_t tick) const {
    const glm::vec3 at(x, model_.playerY, model_.playerZ[tick]);
    return engine::Bounds::FromCenterSize(at + model_.player.boxCenter, model_.player.boxSizes[box]);
}

// Returns the number of lanes when none matches, and callers test for that. The tolerance is wider
// than the half thousandth that rounding in the JSON report can shift a lane, so reported lanes
// are found again.
std::size_t BalanceSolver::LaneIndex(float x) const {
    for (std::size_t i = 0; i < model_.lanes.size(); ++i)
        if (std::fabs(model_.lanes[i] - x) < 1e-3f) return i;
    return model_.lanes.size();
}

const BalanceSolver::Pass& BalanceSolver::PassOf(std::size_t row, std::size_t lane, std::uint8_t box) {
    // Box varies fastest, then lane, then row: with three lanes, row 2 and lane 1 start at slot 7
    // * kBoxSizes.
    Pass& pass = passes_[(row * model_.lanes.size() + lane) * kBoxSizes + box];
    if (pass.computed) return pass;
    pass = Compute(row, model_.lanes[lane], box);
    return pass;
}

// The contacts of one row for a player holding `x` with the given box, tick by tick, as the
// contact system makes them: a thing is entered at the first tick of each overlap; a gate
// counts once (it is switched off), an obstacle at every new contact.
BalanceSolver::Pass BalanceSolver::Compute(std::size_t row, float x, std::uint8_t box) const {
    Pass pass;
    pass.computed = true;
    pass.allowed = true;
    const TrackRow& r = model_.rows[row];
    const auto& zs = model_.playerZ;
    // The binary searches rely on playerZ rising from tick to tick. They limit the scan to the
    // ticks from kLaneHold before the row to kLaneHold after it, the stretch CanChange keeps free
    // of swerving.
    const auto first = static_cast<std::uint32_t>(
        std::lower_bound(zs.begin(), zs.end(), r.z0 - kLaneHold) - zs.begin());
    const auto last = static_cast<std::uint32_t>(
        std::upper_bound(zs.begin(), zs.end(), r.z1 + kLaneHold) - zs.begin());
    for (std::size_t thing : r.things) {
        const TrackThing& t = model_.things[thing];
        bool touching = false;
        for (std::uint32_t tick = first; tick < last; ++tick) {
            const engine::Bounds& other = t.BoundsAt(tick);
            const bool now = PlayerBox(x, box, tick).Overlaps(other);
            if (now && t.kind == TrackThingKind::Barrier) pass.allowed = false;
            // A squeeze may be touched as long as x lies within its width; outside that the lane
            // could not be held, so the pass is ruled out.
            if (now && t.kind == TrackThingKind::Squeeze && (x < other.min.x - 1e-4f || x > other.max.x + 1e-4f))
                pass.allowed = false;
            // Barriers and squeezes only decide whether the pass is possible and never become
            // events.
            const bool counts = t.kind != TrackThingKind::Barrier && t.kind != TrackThingKind::Squeeze;
            if (now && !touching && counts) {
                pass.events.push_back({tick, thing});
                if (t.kind != TrackThingKind::Obstacle) break;  // used once
            }
            touching = now;
        }
    }
    // Events were gathered thing by thing, but the order matters to the number: adding before
    // multiplying differs from the reverse. Things met in the same tick go by their index, which
    // keeps the result repeatable.
    std::stable_sort(pass.events.begin(), pass.events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.thing < b.thing;
    });
    return pass;
}

// Runs the row's events on the number in order. The z returned is that of the first contact, or of
// the fatal one when the run is lost; without events it has no meaning, and callers check for
// that. The box returned is the one the next row is looked up with.
BalanceSolver::Applied BalanceSolver::Apply(const Pass& pass, std::int32_t number, std::uint8_t box) const {
    Applied applied{number, box};
    for (std::size_t i = 0; i < pass.events.size(); ++i) {
        const Event& event = pass.events[i];
        const TrackThing& thing = model_.things[event.thing];
        const float z = model_.playerZ[event.tick];
        if (i == 0) applied.z = z;
        switch (thing.kind) {
            case TrackThingKind::Add: applied.number = NumberMath::Add(applied.number, thing.value); break;
            case TrackThingKind::Multiply: applied.number = NumberMath::Multiply(applied.number, thing.value); break;
            case TrackThingKind::Divide: applied.number = NumberMath::Divide(applied.number, thing.value); break;
            case TrackThingKind::Obstacle: applied.number = NumberMath::Add(applied.number, -10); break;
            // The finish ends the run at once: later events of the row are dropped and the number
            // stays as the last gate left it.
            case TrackThingKind::Finish: applied.end = Applied::End::Finished; return applied;
            case TrackThingKind::Barrier:
            case TrackThingKind::Squeeze: continue;
        }
        // Every gate and obstacle refreshes the display: at 0 or below the run is lost.
        if (applied.number <= 0) {
            applied.end = Applied::End::Lost;
            applied.z = z;
            return applied;
        }
        applied.box = BoxAfter(applied.number, applied.box);
    }
    return applied;
}

// A lost route never meets the boss, so its fight keeps its default values.
void BalanceSolver::Finish(RouteOutcome& route) const {
    if (route.finished) route.fight = FightForecast::Play(route.finishNumber, model_.player, model_.boss);
}

BalanceSolver::Result BalanceSolver::Solve() {
    Result result;
    const std::size_t laneCount = model_.lanes.size();
    const std::size_t startLane = LaneIndex(0.0f);
    if (startLane == laneCount) throw DesignError(model_.level + ": the player's start is not a lane");
    std::vector<std::vector<Node>> layers(1);
    // Layer r holds the states before row r, so layer 0 is just the start: the first box size in
    // the lane at x 0.
    layers[0].push_back({model_.player.startNumber, static_cast<std::uint8_t>(startLane), 0, kNoParent, StartZ(), true});
    Ending best, worst, furthestLoss;
    bool anyLoss = false;

    for (std::size_t row = 0; row < model_.rows.size(); ++row) {
        std::vector<Node> next;
        std::unordered_map<std::uint64_t, std::uint32_t> seen;
        const std::vector<Node>& previous = layers[row];
        for (std::uint32_t n = 0; n < previous.size(); ++n) {
            const Node node = previous[n];
            // The lane it holds comes first, so that of two routes that end alike the one that
            // swerves less is kept.
            for (std::size_t k = 0; k < laneCount; ++k) {
                // Tries the held lane first and then the others in order: from lane 2 of four the
                // order is 2, 0, 1, 3.
                const std::size_t lane = k == 0 ? node.lane : (k <= node.lane ? k - 1 : k);
                if (!CanChange(row, model_.lanes[node.lane], model_.lanes[lane])) continue;
                const Pass& pass = PassOf(row, lane, node.box);
                if (!pass.allowed) continue;
                const Applied applied = Apply(pass, node.number, node.box);
                // Counts every pass tried, including those that lead to a state already known;
                // peakStates below counts distinct states only.
                ++result.states;
                Ending ending{row, n, lane, applied.number, applied.z, true};
                if (applied.end == Applied::End::Lost) {
                    // Any loss is worse than any finish, so the first one replaces a finishing
                    // worst, and after that the earliest place wins. The furthest loss is kept as
                    // well, as the best route for a level nobody can finish.
                    if (!anyLoss || applied.z < worst.z) worst = ending;
                    if (!furthestLoss.set || applied.z > furthestLoss.z) furthestLoss = ending;
                    anyLoss = true;
                    continue;
                }
                if (applied.end == Applied::End::Finished) {
                    // Strict comparisons keep the first of equal endings, the one found with the
                    // held lane tried first.
                    if (!best.set || applied.number > best.number) best = ending;
                    if (!anyLoss && (!worst.set || applied.number < worst.number)) worst = ending;
                    continue;
                }
                // Lane, box and number are packed into separate bits. Two routes with the same key
                // have the same future, so keeping only the first loses no outcome and stops the
                // layers from growing with every combination of lanes.
                const std::uint64_t key = (static_cast<std::uint64_t>(lane) << 40) |
                                          (static_cast<std::uint64_t>(applied.box) << 32) |
                                          static_cast<std::uint32_t>(applied.number);
                if (seen.emplace(key, static_cast<std::uint32_t>(next.size())).second)
                    next.push_back({applied.number, static_cast<std::uint8_t>(lane), applied.box, n,
                                    pass.events.empty() ? model_.rows[row].z0 : applied.z, !pass.events.empty()});
            }
        }
        if (next.size() > kMaxStates)
            throw DesignError(model_.level + ": more than " + std::to_string(kMaxStates) +
                              " distinct states after the row at z " + Decimal(model_.rows[row].z0) +
                              "; the solver does not approximate");
        result.peakStates = std::max(result.peakStates, next.size());
        // Comes last because it may move the layers in memory, and previous refers to one of them.
        layers.push_back(std::move(next));
    }
    // Reached when barriers, squeezes or missing room stop every route. Past this check worst is
    // set too, since each finish or loss has filled it.
    if (!best.set && !furthestLoss.set) throw DesignError(model_.level + ": no route reaches the finish gate or loses");

    // Walks the parents back from the ending and then reverses. An ending in row 2 gives three
    // lanes, for rows 2, 1 and 0; the start lane is not listed, but the start number is the first
    // step. Rows without contact add a lane and no step.
    auto build = [&](const Ending& ending, bool finished) {
        RouteOutcome route;
        std::vector<float> lanes{model_.lanes[ending.lane]};
        std::vector<RouteOutcome::Step> steps{{ending.z, ending.number}};
        std::uint32_t n = ending.node;
        for (std::size_t row = ending.row; row > 0; --row) {
            const Node& node = layers[row][n];
            lanes.push_back(model_.lanes[node.lane]);
            if (node.changed) steps.push_back({node.z, node.number});
            n = node.parent;
        }
        steps.push_back({layers[0][0].z, layers[0][0].number});
        std::reverse(lanes.begin(), lanes.end());
        std::reverse(steps.begin(), steps.end());
        route.lanes = std::move(lanes);
        route.numbers = std::move(steps);
        route.finished = finished;
        if (finished) route.finishNumber = ending.number;
        else route.lostAt = ending.z;
        Finish(route);
        return route;
    };
    result.best = best.set ? build(best, true) : build(furthestLoss, false);
    result.worst = anyLoss ? build(worst, false) : build(worst, true);
    return result;
}

// True only if each lane and box that can pass the row meets an obstacle. Combinations a barrier
// or squeeze rules out are skipped, and a row with no possible pass gives false.
bool BalanceSolver::ObstacleInEveryLane(std::size_t row) {
    bool anyLane = false;
    for (std::size_t lane = 0; lane < model_.lanes.size(); ++lane)
        for (std::uint8_t box = 0; box < kBoxSizes; ++box) {
            const Pass& pass = PassOf(row, lane, box);
            if (!pass.allowed) continue;
            anyLane = true;
            const bool hit = std::any_of(pass.events.begin(), pass.events.end(), [&](const Event& event) {
                return model_.things[event.thing].kind == TrackThingKind::Obstacle;
            });
            if (!hit) return false;
        }
    return anyLane;
}

// Plays the given lanes from x 0 and throws, naming the row counted from 1, when a move is
// impossible. Lanes beyond the row where the run ends are ignored.
RouteOutcome BalanceSolver::Evaluate(const std::vector<float>& lanes) {
    RouteOutcome route;
    std::int32_t number = model_.player.startNumber;
    std::uint8_t box = 0;
    float x = 0.0f;
    route.numbers.push_back({StartZ(), number});
    for (std::size_t row = 0; row < model_.rows.size(); ++row) {
        const std::string where = model_.level + ": route row " + std::to_string(row + 1) + " (z " +
                                  Decimal(model_.rows[row].z0) + ")";
        if (lanes.empty()) throw DesignError(where + ": the route has no lanes");
        // A route that ends early holds its last lane to the finish.
        const float lane = lanes[std::min(row, lanes.size() - 1)];
        if (!CanChange(row, x, lane))
            throw DesignError(where + ": no room to change from x " + Decimal(x) + " to " + Decimal(lane));
        const std::size_t index = LaneIndex(lane);
        // A lane that is not one of the model's has no cache slot and is computed afresh, so
        // hand-written routes may use any x.
        const Pass pass = index < model_.lanes.size() ? PassOf(row, index, box) : Compute(row, lane, box);
        if (!pass.allowed) throw DesignError(where + ": a barrier or a squeeze moves the player off x " + Decimal(lane));
        const Applied applied = Apply(pass, number, box);
        route.lanes.push_back(lane);
        x = lane;
        number = applied.number;
        box = applied.box;
        if (!pass.events.empty()) route.numbers.push_back({applied.z, number});
        if (applied.end == Applied::End::Lost) {
            route.lostAt = applied.z;
            return route;
        }
        if (applied.end == Applied::End::Finished) {
            route.finished = true;
            route.finishNumber = number;
            Finish(route);
            return route;
        }
    }
    throw DesignError(model_.level + ": the route never reaches the finish gate");
}
