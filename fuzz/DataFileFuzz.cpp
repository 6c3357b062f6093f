// A data file of any kind, loaded the way the game loads it, next to the shipped assets so that
// it may refer to any of them: as a data asset, as an object template copied into a scene (as a
// level build does), and as a scene that is loaded and started (its creation callbacks run).
// Bad content must end in a DataError naming the file; anything else escaping is a finding, and
// so is a crash, a hang or a memory blow-up. And the text the reader hands the JSON parser, with
// the whitespace between tokens taken out, must read as the input does: accepted or refused
// alike, and the same document when accepted.
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "DataFileReader.h"
#include "FuzzFiles.h"
#include "engine/DataError.h"
#include "engine/Engine.h"
#include "engine/Scene.h"

namespace {

template <class Load>
void Refused(Load&& load) {
    try {
        load();
    } catch (const engine::DataError&) {
        // Refused by name: what bad content should get.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string compact = engine::DataFileReader::WithoutSpaceBetweenTokens(text);
    const bool accepted = nlohmann::json::accept(text);
    if (nlohmann::json::accept(compact) != accepted) std::abort();
    if (accepted && nlohmann::json::parse(text) != nlohmann::json::parse(compact)) std::abort();

    fuzz::WriteInput("root/Fuzz/Input.json", data, size);
    fuzz::WriteInput("root/Scenes/Fuzz.json", data, size);
    engine::EngineConfig config;
    config.resourceRoots = {DR_ASSETS_DIR, fuzz::WorkDirectory() / "root"};
    config.homeDirectory = fuzz::WorkDirectory() / "home";
    config.echoLog = false;
    // A fresh engine for each input: its resource store keeps every file it has loaded.
    const auto engine = std::make_unique<engine::Engine>(config);
    Refused([&] { engine->resources().LoadAsset("Fuzz/Input", nullptr); });
    Refused([&] {
        if (const engine::TemplateRef loaded = engine->resources().LoadTemplate("Fuzz/Input")) {
            engine::Scene staging(*engine, "Fuzz", false);
            staging.BeginBatch();
            staging.Instantiate(*loaded);
            staging.EndBatch();
        }
    });
    Refused([&] {
        engine->LoadScene("Fuzz");
        engine->Step(1.0f / 30.0f);
    });
    return 0;
}
