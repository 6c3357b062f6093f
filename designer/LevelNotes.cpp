/*
 * Turns a level's measured track and the solver's result into short notes, each tied to a z on the
 * track. Notes come from three sources: the value or place of a single thing, rows where a fresh
 * solver finds an obstacle in every lane, and the ends of the best and worst routes. The helpers
 * only build text or look up a row, and an empty string or null from them means there is nothing
 * to add. The least winning number is found by replaying the fight forecast. Notes are gathered by
 * source and sorted by z at the end.
 */
#include "designer/LevelNotes.h"

#include <algorithm>
#include <cstdio>

#include "designer/FightForecast.h"

namespace {

// Text beyond 255 characters is cut off, so a long name shortens its note. The values go through C
// varargs: a string must come as c_str(), and each type must match its specifier.
std::string Format(const char* format, auto... values) {
    char text[256];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// Needs at least one box, since front() of an empty list is undefined.
float GateZ(const TrackThing& thing) { return thing.boxes.front().bounds.center().z; }

// What a gate of this kind and value does to every number, when that loses the run or does
// nothing at all (most likely a value mistyped: x1 for x10).
std::string GateNote(const TrackThing& thing) {
    if (thing.kind == TrackThingKind::Add)
        return thing.value == 0 ? std::string("adds 0: it changes nothing") : std::string();
    if (thing.kind != TrackThingKind::Multiply && thing.kind != TrackThingKind::Divide) return {};
    const char* verb = thing.kind == TrackThingKind::Multiply ? "multiplies" : "divides";
    if (thing.value == 1) return Format("%s by 1: it changes nothing", verb);
    // Only 0 and negative values get past here: a Divide of -2 reads "divides by -2, which turns
    // the number negative".
    if (thing.value > 0) return {};
    const char* result = thing.value == 0 ? "leaves 0" : "turns the number negative";
    return Format("%s by %d, which %s: a route through it is lost there", verb, thing.value, result);
}

// The names of what a row holds that changes the number, for a note about the row.
std::string NamesIn(const TrackModel& model, const TrackRow& row) {
    std::string names;
    for (std::size_t index : row.things) {
        const TrackThing& thing = model.things[index];
        if (thing.kind == TrackThingKind::Barrier || thing.kind == TrackThingKind::Squeeze) continue;
        names += (names.empty() ? "" : ", ") + thing.name;
    }
    return names;
}

// Gives the first match when widened spans overlap, and null for a z between rows, so callers must
// check.
const TrackRow* RowAt(const TrackModel& model, float z) {
    for (const TrackRow& row : model.rows)
        if (z >= row.z0 - kLaneHold - 1e-3f && z <= row.z1 + kLaneHold + 1e-3f) return &row;
    return nullptr;
}

}  // namespace

std::int32_t LevelNotes::LeastWinningNumber(const TrackModel& model) {
    // A number can only do better in the fight than a smaller one, so the least win is found
    // by halving [1, boss]: at the boss's own number the player is the stronger and wins.
    std::int32_t low = 1, high = std::max(model.boss.number, 1);
    if (!FightForecast::Play(high, model.player, model.boss).won) return 0;
    // Throughout, high wins and everything below low loses. With a least win of 7 and a boss of
    // 10, the middles 5, 8, 7 and 6 leave low and high at 7.
    while (low < high) {
        // Written this way because low + high could overflow for a very large boss number.
        const std::int32_t middle = low + (high - low) / 2;
        if (FightForecast::Play(middle, model.player, model.boss).won) high = middle;
        else low = middle + 1;
    }
    return low;
}

std::vector<LevelNote> LevelNotes::Find(const TrackModel& model, const BalanceSolver::Result& result) {
    std::vector<LevelNote> notes;
    for (const TrackThing& thing : model.things)
        if (const std::string why = GateNote(thing); !why.empty())
            notes.push_back({GateZ(thing), thing.name + " " + why});
    for (const TrackThing& thing : model.unreachable) {
        const glm::vec3 at = thing.boxes.front().bounds.center();
        notes.push_back({at.z, Format("%s is out of the player's reach (at x %.1f, y %.1f; the player's centre "
                                      "keeps within x %.1f to %.1f): no route meets it",
                                      thing.name.c_str(), static_cast<double>(at.x), static_cast<double>(at.y),
                                      static_cast<double>(-model.player.edgeX), static_cast<double>(model.player.edgeX))});
    }
    BalanceSolver solver(model);
    for (std::size_t row = 0; row < model.rows.size(); ++row)
        if (solver.ObstacleInEveryLane(row))
            notes.push_back({model.rows[row].z0, "an obstacle in every lane (" + NamesIn(model, model.rows[row]) +
                                                     "): every route loses 10 here"});

    const RouteOutcome& best = result.best;
    const float finishZ = model.rows.empty() ? 0.0f : model.rows.back().z0;
    if (model.boss.number <= 0)
        notes.push_back({finishZ, Format("the boss's number is %d, not above 0: every number that reaches the "
                                         "finish gate beats it",
                                         model.boss.number)});
    // The best route is an unfinished one only when every route loses on the track, so this one
    // test covers them all.
    if (!best.finished) {
        const TrackRow* row = RowAt(model, best.lostAt);
        notes.push_back({best.lostAt, "cannot be won: every route is lost on the track, the furthest here" +
                                          (row ? " (" + NamesIn(model, *row) + ")" : std::string())});
    } else if (!best.fight.won) {
        const std::int32_t least = LeastWinningNumber(model);
        notes.push_back({finishZ, least > 0 ? Format("cannot be won: the best route brings %d to the finish gate, "
                                                     "and the boss's %d is beaten from %d on",
                                                     best.finishNumber, model.boss.number, least)
                                            : Format("cannot be won: the best route brings %d to the finish gate, "
                                                     "and no number beats the boss's %d",
                                                     best.finishNumber, model.boss.number)});
    }
    const RouteOutcome& worst = result.worst;
    // A route lost on the track would have been chosen as the worst, so a win here means no route
    // loses.
    if (worst.Wins())
        notes.push_back({finishZ, Format("cannot be lost: the worst route brings %d to the finish gate and still "
                                         "beats the boss's %d, with %d left",
                                         worst.finishNumber, model.boss.number, worst.fight.kickNumber)});
    // Stable, so notes sharing a z, such as those at the finish, keep the order they were added
    // in.
    std::stable_sort(notes.begin(), notes.end(), [](const LevelNote& a, const LevelNote& b) { return a.z < b.z; });
    return notes;
}
