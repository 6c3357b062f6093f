/*
 * Turns solved level balances into three views: a fixed-width text table, a JSON tree and an SVG
 * chart. Each view walks the level list in its given order and formats the best and worst route
 * already held in level.result. Outcome puts a route into words for both the table and the chart,
 * while Track, Lanes and RouteJson build the parts of the JSON tree. The functions share no state
 * and only read the levels, so they can be called in any order.
 */
#include "designer/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

// The fight is played only for a route that finished, so finished is tested before fight.won. A
// finish with 42, a kick number of 60 and 15 coins reads "42, wins with 60, 15 coins".
std::string Outcome(const RouteOutcome& route) {
    // Room for the longest case: the largest float prints 39 digits before the point, which with
    // the words around it stays under 70 characters.
    char text[96];
    if (!route.finished) {
        std::snprintf(text, sizeof text, "lost on the track at z %.1f", static_cast<double>(route.lostAt));
    } else if (route.fight.won) {
        std::snprintf(text, sizeof text, "%d, wins with %d, %d coins", route.finishNumber, route.fight.kickNumber,
                      route.fight.coins);
    } else {
        std::snprintf(text, sizeof text, "%d, loses the fight", route.finishNumber);
    }
    return text;
}

// To a thousandth, in double so that JSON shows 1.6 and not the float's 1.600000023841858.
double Round(float value) { return std::round(static_cast<double>(value) * 1000.0) / 1000.0; }

const char* KindName(TrackThingKind kind) {
    switch (kind) {
        case TrackThingKind::Add: return "add";
        case TrackThingKind::Multiply: return "multiply";
        case TrackThingKind::Divide: return "divide";
        case TrackThingKind::Obstacle: return "obstacle";
        case TrackThingKind::Barrier: return "barrier";
        case TrackThingKind::Squeeze: return "squeeze";
        case TrackThingKind::Finish: return "finish";
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler that
    // checks switches can point out a kind added later without a name.
    return "";
}

// The rows of the survey, in the order a route's lanes follow them: a designer editing a
// route's lanes reads here which row each one holds through.
nlohmann::ordered_json Track(const TrackModel& model) {
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const TrackRow& row : model.rows) {
        nlohmann::ordered_json things = nlohmann::ordered_json::array();
        // A row holds indices into model.things, not the things themselves.
        for (std::size_t index : row.things) {
            const TrackThing& thing = model.things[index];
            nlohmann::ordered_json entry{{"name", thing.name}, {"kind", KindName(thing.kind)}};
            // Only the three arithmetic gates carry a value; for the other kinds the key is left
            // out instead of being written as 0.
            if (thing.kind == TrackThingKind::Add || thing.kind == TrackThingKind::Multiply ||
                thing.kind == TrackThingKind::Divide)
                entry["value"] = thing.value;
            things.push_back(std::move(entry));
        }
        rows.push_back({{"z", Round(row.z0)}, {"to", Round(row.z1)}, {"things", std::move(things)}});
    }
    return rows;
}

nlohmann::ordered_json Lanes(const RouteOutcome& route) {
    // Made an array from the start, so that a route without lanes gives [] and not the null of a
    // default-constructed value.
    nlohmann::ordered_json lanes = nlohmann::ordered_json::array();
    for (float x : route.lanes) lanes.push_back(Round(x));
    return lanes;
}

}  // namespace

// Prints the whole table first and the notes after it, so that notes of any length do not break up
// the columns.
void BalanceReport::WriteTable(std::FILE* out, const std::vector<LevelBalance>& levels) {
    std::fprintf(out, "%-3s %-24s %-14s %5s %5s  %-36s %-36s %s\n", "#", "level", "shown as", "rows", "boss",
                 "best route: finish number, fight", "worst route", "margin");
    for (const LevelBalance& level : levels) {
        const RouteOutcome& best = level.result.best;
        char margin[32] = "-";
        // The margin is how far the best finish lies above or below the boss: 150 against 100
        // gives +50%, 80 against 100 gives -20%. A lost route or a boss number of 0 keeps the
        // dash, which also avoids dividing by zero.
        if (best.finished && level.model.boss.number > 0)
            std::snprintf(margin, sizeof margin, "%+.0f%%",
                          100.0 * (best.finishNumber - level.model.boss.number) / level.model.boss.number);
        // The widths pad but do not cut, so a longer name pushes its own line to the right. The
        // strings returned by Outcome live until the call ends, which is long enough for their
        // c_str pointers.
        std::fprintf(out, "%-3d %-24s %-14s %5zu %5d  %-36s %-36s %s\n", level.index, level.model.level.c_str(),
                     level.model.title.c_str(), level.model.rows.size(), level.model.boss.number,
                     Outcome(best).c_str(), Outcome(level.result.worst).c_str(), margin);
    }
    for (const LevelBalance& level : levels)
        for (const LevelNote& note : level.notes)
            std::fprintf(out, "level %d (%s) at z %.1f: %s\n", level.index, level.model.level.c_str(),
                         static_cast<double>(note.z), note.text.c_str());
}

// Names the level as well, so that a route taken out of the full report still says where it
// belongs. Readers must look at finished first: finishNumber and fight exist only when it is true,
// lostAt only when it is false.
nlohmann::ordered_json BalanceReport::RouteJson(const LevelBalance& level, const RouteOutcome& route) {
    nlohmann::ordered_json json;
    json["level"] = level.model.level;
    json["lanes"] = Lanes(route);
    nlohmann::ordered_json numbers = nlohmann::ordered_json::array();
    // A braced pair that starts with a number becomes a two-element array, for example [12.5, 40];
    // pairs that start with a string, as in the fight below, become object keys.
    for (const auto& step : route.numbers) numbers.push_back({Round(step.z), step.number});
    json["numbers"] = std::move(numbers);
    json["finished"] = route.finished;
    if (route.finished) {
        json["finishNumber"] = route.finishNumber;
        json["fight"] = {{"won", route.fight.won},
                         {"kickNumber", route.fight.kickNumber},
                         {"blowsTaken", route.fight.blowsTaken},
                         {"coins", route.fight.coins}};
    } else {
        json["lostAt"] = Round(route.lostAt);
    }
    return json;
}

nlohmann::ordered_json BalanceReport::Json(const std::vector<LevelBalance>& levels) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const LevelBalance& level : levels) {
        nlohmann::ordered_json entry;
        entry["index"] = level.index;
        entry["level"] = level.model.level;
        entry["title"] = level.model.title;
        entry["rows"] = level.model.rows.size();
        entry["startNumber"] = level.model.player.startNumber;
        entry["kickPower"] = Round(level.model.player.kickPower);
        entry["boss"] = {{"number", level.model.boss.number},
                         {"percentCount", level.model.boss.percentCount},
                         {"attackTime", Round(level.model.boss.attackTime)}};
        nlohmann::ordered_json lanes = nlohmann::ordered_json::array();
        for (float x : level.model.lanes) lanes.push_back(Round(x));
        entry["lanes"] = std::move(lanes);
        entry["track"] = Track(level.model);
        entry["canBeWon"] = level.CanBeWon();
        entry["canBeLost"] = level.CanBeLost();
        entry["best"] = RouteJson(level, level.result.best);
        entry["worst"] = RouteJson(level, level.result.worst);
        nlohmann::ordered_json notes = nlohmann::ordered_json::array();
        // Here both inner pairs start with a string, so each note becomes an object with z and
        // text.
        for (const LevelNote& note : level.notes) notes.push_back({{"z", Round(note.z)}, {"text", note.text}});
        entry["notes"] = std::move(notes);
        entry["states"] = level.result.states;
        list.push_back(std::move(entry));
    }
    return {{"levels", std::move(list)}};
}

// Stacks one panel of kPanel pixels per level, so three levels give a picture 660 high. Inside a
// panel the plot is 560 by 156 pixels once the margins are taken off.
std::string BalanceReport::Svg(const std::vector<LevelBalance>& levels) {
    constexpr int kWidth = 640, kPanel = 220, kLeft = 60, kRight = 20, kTop = 34, kBottom = 30;
    std::ostringstream svg;
    const int height = static_cast<int>(levels.size()) * kPanel;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\"" << height
        << "\" font-family=\"sans-serif\" font-size=\"12\">\n<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const LevelBalance& level = levels[i];
        const float top = static_cast<float>(i) * kPanel;
        // The z axis ends where the last row ends. Without rows it ends at 1, so that px has
        // something other than zero to divide by.
        const float end = level.model.rows.empty() ? 1.0f : level.model.rows.back().z1;
        // The scale must hold the boss and both routes at their highest, not just at their finish,
        // since a divide gate or an obstacle can bring a number down again.
        float peak = static_cast<float>(level.model.boss.number);
        for (const RouteOutcome* route : {&level.result.best, &level.result.worst})
            for (const auto& step : route->numbers) peak = std::max(peak, static_cast<float>(step.number));
        // Numbers grow by multiplication, so the scale is logarithmic: 1, 10, 100, ... are
        // evenly spaced and a lost route falls to the axis.
        const float top10 = std::ceil(std::log10(std::max(peak, 10.0f)) + 0.05f);
        const float plotW = kWidth - kLeft - kRight, plotH = kPanel - kTop - kBottom;
        // Places outside 0 to end are drawn on the edge of the plot.
        auto px = [&](float z) { return kLeft + plotW * std::clamp(z / end, 0.0f, 1.0f); };
        // The axis starts at -0.3 in log10, just below 1, so that 1 stands clear of the bottom and
        // anything under 1 lies on it. With a peak of 400, top10 is 3: 1000 is at the top, 1 about
        // 9% up, and 0 at the bottom.
        auto py = [&](float n) {
            const float level10 = n >= 1.0f ? std::log10(n) : -0.3f;
            return top + kTop + plotH * (1.0f - std::clamp((level10 + 0.3f) / (top10 + 0.3f), 0.0f, 1.0f));
        };
        svg << "<text x=\"" << kLeft << "\" y=\"" << top + 20 << "\" font-weight=\"bold\">" << level.index << ". "
            << level.model.title << " (" << level.model.level << ")</text>\n";
        svg << "<rect x=\"" << kLeft << "\" y=\"" << top + kTop << "\" width=\"" << plotW << "\" height=\"" << plotH
            << "\" fill=\"none\" stroke=\"#999\"/>\n";
        // One line per power of ten; the small tolerance keeps rounding in log10 from dropping the
        // topmost one.
        for (float tick = 1.0f; std::log10(tick) <= top10 + 1e-3f; tick *= 10.0f)
            svg << "<text x=\"" << kLeft - 6 << "\" y=\"" << py(tick) + 4 << "\" text-anchor=\"end\">"
                << static_cast<long>(tick) << "</text>\n"
                << "<line x1=\"" << kLeft << "\" x2=\"" << kLeft + plotW << "\" y1=\"" << py(tick) << "\" y2=\""
                << py(tick) << "\" stroke=\"#eee\"/>\n";
        svg << "<text x=\"" << kLeft + plotW << "\" y=\"" << top + kPanel - 10
            << "\" text-anchor=\"end\">z</text>\n";
        for (const TrackRow& row : level.model.rows)
            svg << "<line x1=\"" << px(row.z0) << "\" x2=\"" << px(row.z0) << "\" y1=\"" << top + kTop << "\" y2=\""
                << top + kTop + plotH << "\" stroke=\"#ddd\"/>\n";
        const float boss = static_cast<float>(level.model.boss.number);
        svg << "<line x1=\"" << kLeft << "\" x2=\"" << kLeft + plotW << "\" y1=\"" << py(boss) << "\" y2=\""
            << py(boss) << "\" stroke=\"#c00\" stroke-dasharray=\"6 3\"/>\n"
            << "<text x=\"" << kLeft + 4 << "\" y=\"" << py(boss) - 4 << "\" fill=\"#c00\">boss " << level.model.boss.number
            << "</text>\n";
        // Two thirds of the boss's number when percentCount is a sixth of it: for a boss of 60 and
        // a percentCount of 10 the line is at 40.
        const float twoThirds = 4.0f * static_cast<float>(level.model.boss.percentCount);
        svg << "<line x1=\"" << kLeft << "\" x2=\"" << kLeft + plotW << "\" y1=\"" << py(twoThirds) << "\" y2=\""
            << py(twoThirds) << "\" stroke=\"#e99\" stroke-dasharray=\"2 3\"/>\n";
        struct Line {
            const RouteOutcome* route;
            const char* colour;
            const char* name;
        };
        // The worst route is drawn second and so covers the best one where the two coincide.
        for (const Line& line : {Line{&level.result.best, "#0a0", "best"}, Line{&level.result.worst, "#36c", "worst"}}) {
            std::ostringstream points;
            // Starting from the first number makes the first step's two points fall together, so
            // the line begins without a jump.
            std::int32_t last = line.route->numbers.empty() ? 0 : line.route->numbers.front().number;
            for (const auto& step : line.route->numbers) {
                // Two points at the same z, old number then new, make a staircase: steps (0, 10)
                // and (20, 30) run flat at 10 up to z 20 and then rise straight to 30.
                points << px(step.z) << "," << py(static_cast<float>(last)) << " ";
                points << px(step.z) << "," << py(static_cast<float>(step.number)) << " ";
                last = step.number;
            }
            // The last number is carried flat to the end of the track, or to the place of the
            // loss, where it has already dropped to the axis.
            const float stop = line.route->finished ? end : line.route->lostAt;
            points << px(stop) << "," << py(static_cast<float>(last));
            svg << "<polyline fill=\"none\" stroke=\"" << line.colour << "\" stroke-width=\"2\" points=\""
                << points.str() << "\"/>\n";
            if (!line.route->finished)
                svg << "<text x=\"" << px(stop) + 3 << "\" y=\"" << py(0) - 4 << "\" fill=\"" << line.colour
                    << "\">lost</text>\n";
        }
        svg << "<text x=\"" << kLeft << "\" y=\"" << top + kPanel - 10 << "\" fill=\"#0a0\">best: "
            << Outcome(level.result.best) << "</text>\n";
        svg << "<text x=\"" << kLeft + 260 << "\" y=\"" << top + kPanel - 10 << "\" fill=\"#36c\">worst: "
            << Outcome(level.result.worst) << "</text>\n";
    }
    svg << "</svg>\n";
    return svg.str();
}
