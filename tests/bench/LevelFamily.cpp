/*
 * Makes a longer level out of Level_1's JSON and writes it to the same relative path under another
 * root. The template is parsed, its groups of gates, obstacles and barriers are repeated along z,
 * the ground is stretched, and the pieces at the end move by the length added.
 */
#include "LevelFamily.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace bench {

namespace {

constexpr float kTrackLength = 100.0f;
// Added once per copy to keep ids apart: id 12 becomes 1012, then 2012. This holds while the
// template's own ids stay below 1000.
constexpr int kIdStride = 1000;

nlohmann::json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

// An object without a position counts as standing at the origin.
void Shift(nlohmann::json& object, float dz) {
    if (!object.contains("position")) object["position"] = {0, 0, 0};
    object["position"][2] = object["position"][2].get<float>() + dz;
}

// Level_1's template with `copies` sections of track; the finish, the boss and the arena move
// to the end of the last one.
nlohmann::json MakeLevel(const std::filesystem::path& assets, int copies) {
    nlohmann::json level = ReadJson(assets / "Levels/Templates/Level_1.json");
    const float extra = kTrackLength * static_cast<float>(copies - 1);
    for (auto& child : level["root"]["children"]) {
        const std::string name = child["name"];
        if (name == "Gates" || name == "Obstacles" || name == "Barriers") {
            // A copy, because the loop below appends to the same array: iterating over that would
            // break the iterators.
            const nlohmann::json originals = child["children"];
            for (int copy = 1; copy < copies; ++copy)
                for (nlohmann::json item : originals) {
                    item["id"] = item["id"].get<int>() + kIdStride * copy;
                    Shift(item, kTrackLength * static_cast<float>(copy));
                    child["children"].push_back(std::move(item));
                }
        } else if (name == "Track") {
            // Half the extra length, as scaling grows the ground both ways from its centre: 3
            // copies add 200, so the centre moves by 100 and the near end stays put.
            Shift(child, extra / 2.0f);
            auto& ground = child["children"][0];
            ground["scale"][2] = ground["scale"][2].get<float>() + extra;
        } else if (name == "FinishGate" || name == "Boss" || name == "Arena" || name == "BossCamera") {
            Shift(child, extra);
        }
    }
    return level;
}

}  // namespace

void WriteLevelFamilyOverlay(const std::filesystem::path& assets, int copies, const std::filesystem::path& root) {
    std::filesystem::create_directories(root / "Levels/Templates");
    std::ofstream(root / "Levels/Templates/Level_1.json") << MakeLevel(assets, copies).dump();
}

}  // namespace bench
