#include "DataValidator.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/DataError.h"
#include "engine/Engine.h"
#include "engine/Scene.h"

namespace fs = std::filesystem;

namespace {

// Resource paths of every JSON file in the roots, each once (a later root's file replaces an
// earlier one's, so checking the path checks the file that the game would load).
std::set<std::string> ResourcePaths(const std::vector<fs::path>& roots) {
    std::set<std::string> paths;
    for (const fs::path& root : roots) {
        std::error_code error;
        for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::end(it);
             it.increment(error)) {
            if (!it->is_regular_file() || it->path().extension() != ".json") continue;
            std::string path = fs::relative(it->path(), root).generic_string();
            paths.insert(path.substr(0, path.size() - 5));
        }
    }
    return paths;
}

void CheckOne(engine::Engine& engine, const std::string& path) {
    auto json = engine.resources().ReadJson(path);
    if (json->is_object() && json->contains("objects")) {
        // Built off-scene: nothing runs, only the content is checked.
        engine::Scene staging(engine, path, false);
        staging.BeginBatch();
        engine.BuildSceneContent(staging, *json, engine.resources().DisplayName(path));
        staging.EndBatch();
    } else if (json->is_object() && json->contains("root")) {
        engine.resources().LoadTemplate(path);
    } else if (json->is_object() && json->contains("type")) {
        engine.resources().LoadAsset(path, nullptr);
    } else {
        throw engine::DataError(engine.resources().DisplayName(path), "", "",
                                "is neither a scene ('objects'), an object template ('root') nor a data asset ('type')");
    }
}

}  // namespace

int DataValidator::Run(const std::vector<fs::path>& roots) {
    engine::EngineConfig config;
    config.resourceRoots = roots;
    config.homeDirectory = fs::temp_directory_path() / "digit-runner-validate";
    config.echoLog = false;
    engine::Engine engine(config);
    int problems = 0;
    const std::set<std::string> paths = ResourcePaths(roots);
    for (const std::string& path : paths) {
        try {
            CheckOne(engine, path);
        } catch (const engine::DataError& error) {
            std::fprintf(stderr, "%s\n", error.what());
            ++problems;
        }
    }
    std::printf("checked %zu data files: %d problem%s\n", paths.size(), problems, problems == 1 ? "" : "s");
    return problems;
}
