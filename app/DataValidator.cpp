#include "DataValidator.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/DataError.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"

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

// Template paths that a description nests as instances, children included.
void CollectNested(const nlohmann::json& description, std::set<std::string>& out) {
    if (!description.is_object()) return;
    if (auto it = description.find("template"); it != description.end() && it->is_string())
        out.insert(it->get<std::string>());
    if (auto children = description.find("children"); children != description.end() && children->is_array())
        for (const auto& child : *children) CollectNested(child, out);
}

// Required references (FieldInfo::required) of every component below `object`. Depth-first
// with an explicit stack: the tree's depth is limited, but not by this walk.
void CheckRequired(const engine::SceneObject& top, const std::string& file) {
    std::vector<const engine::SceneObject*> stack{&top};
    const engine::WriteContext writing;
    while (!stack.empty()) {
        const engine::SceneObject& object = *stack.back();
        stack.pop_back();
        for (const auto& component : object.components()) {
            const engine::TypeInfo* type = component->typeInfo();
            if (!type) continue;
            for (const engine::FieldInfo& field : type->fields)
                if (field.required && field.write(static_cast<const engine::Reflected*>(component.get()), writing).is_null())
                    throw engine::DataError(file, object.Path(), component->typeName() + "." + field.name,
                                            "must be set: the game cannot play this object without it");
        }
        for (auto it = object.children().rbegin(); it != object.children().rend(); ++it) stack.push_back(*it);
    }
}

// Loads one file the way the game would; a scene is built too. Returns the templates it nests.
void CheckOne(engine::Engine& engine, const std::string& path, std::set<std::string>& nested) {
    auto json = engine.resources().ReadJson(path);
    const std::string display = engine.resources().DisplayName(path);
    if (json->is_object() && json->contains("objects")) {
        if ((*json)["objects"].is_array())
            for (const auto& description : (*json)["objects"]) CollectNested(description, nested);
        // Built off-scene: nothing runs, only the content is checked.
        engine::Scene staging(engine, path, false);
        staging.BeginBatch();
        engine.BuildSceneContent(staging, *json, display);
        for (const engine::SceneObject* root : staging.roots()) CheckRequired(*root, display);
        staging.EndBatch();
    } else if (json->is_object() && json->contains("root")) {
        CollectNested((*json)["root"], nested);
        engine.resources().LoadTemplate(path);
    } else if (json->is_object() && json->contains("type")) {
        if (auto asset = engine.resources().LoadAsset(path, nullptr)) {
            engine::ReadContext context;
            context.file = display;
            context.objectName = path;
            context.resources = &engine.resources();
            asset->Validate(context);
        }
    } else {
        throw engine::DataError(display, "", "",
                                "is neither a scene ('objects'), an object template ('root') nor a data asset ('type')");
    }
}

// A template that no file nests is copied whole by the game (a level's content, a pool's
// copy, an effect), so what it leaves unset stays unset.
void CheckWhole(engine::Engine& engine, const std::string& path) {
    engine::TemplateRef loaded = engine.resources().LoadTemplate(path);
    if (!loaded) return;
    engine::Scene staging(engine, path, false);
    staging.BeginBatch();
    const engine::SceneObject& copy = staging.Instantiate(*loaded);
    CheckRequired(copy, engine.resources().DisplayName(path));
    staging.EndBatch();
}

// One problem line; anything else thrown while loading is a fault of the loader, reported
// the same way so that one bad file never stops the check of the others.
// A file that others refer to fails again for each of them with the same line: it is
// printed and counted once.
class Reporter {
public:
    template <class Check>
    void operator()(const std::string& display, Check&& check) {
        try {
            check();
            return;
        } catch (const engine::DataError& error) {
            Add(error.what());
        } catch (const std::exception& error) {
            Add(display + ": " + error.what());
        }
    }
    int problems() const { return static_cast<int>(lines_.size()); }

private:
    void Add(const std::string& line) {
        if (lines_.insert(line).second) std::fprintf(stderr, "%s\n", line.c_str());
    }
    std::set<std::string> lines_;
};

}  // namespace

int DataValidator::Run(const std::vector<fs::path>& roots) {
    engine::EngineConfig config;
    config.resourceRoots = roots;
    config.homeDirectory = fs::temp_directory_path() / "digit-runner-validate";
    config.echoLog = false;
    engine::Engine engine(config);
    Reporter report;
    const std::set<std::string> paths = ResourcePaths(roots);
    std::set<std::string> nested;
    for (const std::string& path : paths)
        report(engine.resources().DisplayName(path), [&] { CheckOne(engine, path, nested); });
    for (const std::string& path : paths)
        if (!nested.contains(path))
            report(engine.resources().DisplayName(path), [&] {
                auto json = engine.resources().ReadJson(path);
                if (json->is_object() && json->contains("root")) CheckWhole(engine, path);
            });
    const int problems = report.problems();
    std::printf("checked %zu data files: %d problem%s\n", paths.size(), problems, problems == 1 ? "" : "s");
    return problems;
}
