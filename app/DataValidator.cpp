#include "DataValidator.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "PrivateDirectory.h"
#include "engine/DataError.h"
#include "engine/Engine.h"
#include "engine/FieldContext.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/render/ModelData.h"
#include "engine/render/ModelDrawer.h"

namespace fs = std::filesystem;

namespace {

// Resource paths of every JSON file in the roots, each once (a later root's file replaces an
// earlier one's, so checking the path checks the file that the game would load). A folder
// named like a file the game reads is passed by when the game looks for the file, so the
// file of an earlier root, or none, is read in its place: `notFiles` collects them.
std::set<std::string> ResourcePaths(const std::vector<fs::path>& roots, std::vector<fs::path>& notFiles) {
    static constexpr std::string_view kFileKinds[] = {".json", ".png", ".gltf", ".glb", ".wav", ".glsl"};
    std::set<std::string> paths;
    for (const fs::path& root : roots) {
        std::error_code error;
        for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::end(it);
             it.increment(error)) {
            if (it->is_directory() &&
                std::find(std::begin(kFileKinds), std::end(kFileKinds), it->path().extension().native()) !=
                    std::end(kFileKinds))
                notFiles.push_back(it->path());
            if (!it->is_regular_file() || it->path().extension() != ".json") continue;
            std::string path = fs::relative(it->path(), root).generic_string();
            paths.insert(path.substr(0, path.size() - 5));
        }
    }
    return paths;
}

// Required references (FieldInfo::required) of every component below `object`, and the model
// files its drawers name (`models` holds the ones already checked: a model is read, and a bad
// one named, once). Depth-first with an explicit stack: the tree's depth is limited, but not by
// this walk.
void CheckRequired(const engine::SceneObject& top, const std::string& file, std::set<std::string>& models) {
    std::vector<const engine::SceneObject*> stack{&top};
    const engine::WriteContext writing;
    const engine::ResourceRoots& roots = top.scene().engine().resources().roots();
    while (!stack.empty()) {
        const engine::SceneObject& object = *stack.back();
        stack.pop_back();
        for (const auto& component : object.components()) {
            if (const auto* drawer = dynamic_cast<const engine::ModelDrawer*>(component.get());
                drawer && !drawer->model.empty() && models.insert(drawer->model).second)
                if (const std::string problem = engine::ModelFileProblem(roots, drawer->model); !problem.empty())
                    throw engine::DataError(file, object.Path(), "ModelDrawer.model", problem);
            const engine::TypeInfo* type = component->typeInfo();
            if (!type) continue;
            for (const engine::FieldInfo& field : type->fields)
                if (field.required && field.write(static_cast<const engine::Reflected*>(component.get()), writing).IsNull())
                    throw engine::DataError(file, object.Path(), component->typeName() + "." + field.name,
                                            "must be set: the game cannot play this object without it");
        }
        for (auto it = object.children().rbegin(); it != object.children().rend(); ++it) stack.push_back(*it);
    }
}

// Loads one file the way the game would; a scene is built too. Notes the templates it nests.
void CheckOne(engine::Engine& engine, const std::string& path, std::set<std::string>& nested,
              std::set<std::string>& models) {
    engine::ResourceStore& store = engine.resources();
    const std::string display = store.DisplayName(path);
    auto noteNested = [&](const engine::FileDescription& file) {
        for (std::string& inner : engine::ResourceStore::NestedTemplates(file)) nested.insert(std::move(inner));
    };
    switch (store.KindOf(path)) {
        case engine::ResourceStore::FileKind::Scene: {
            auto scene = store.LoadSceneAt(path);
            noteNested(*scene);
            // Built off-scene: nothing runs, only the content is checked.
            engine::Scene staging(engine, path, false);
            staging.BeginBatch();
            engine.BuildSceneContent(staging, *scene);
            for (const engine::SceneObject* root : staging.roots()) CheckRequired(*root, display, models);
            staging.EndBatch();
            break;
        }
        case engine::ResourceStore::FileKind::Template:
            noteNested(store.LoadTemplate(path)->description());
            break;
        case engine::ResourceStore::FileKind::Asset:
            if (auto asset = store.LoadAsset(path, nullptr)) {
                engine::ReadContext context;
                context.file = display;
                context.objectName = path;
                context.resources = &store;
                asset->Validate(context);
            }
            break;
    }
}

// The templates a file names as instances, read from its text: for a file that cannot be built,
// so that what it alone nests is not then taken for a template copied whole. The text may be
// cut short or not be JSON at all; every instance it still shows counts.
void NoteNestedInText(engine::Engine& engine, const std::string& path, std::set<std::string>& nested) {
    const auto file = engine.resources().roots().Find(path, ".json");
    if (!file) return;
    std::ifstream in(*file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    static const std::regex instance(R"re("template"\s*:\s*"([^"\\]*)")re");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), instance); it != std::sregex_iterator(); ++it)
        nested.insert((*it)[1].str());
}

// A template that no file nests is copied whole by the game (a level's content, a pool's
// copy, an effect), so what it leaves unset stays unset.
void CheckWhole(engine::Engine& engine, const std::string& path, std::set<std::string>& models) {
    engine::TemplateRef loaded = engine.resources().LoadTemplate(path);
    if (!loaded) return;
    engine::Scene staging(engine, path, false);
    staging.BeginBatch();
    const engine::SceneObject& copy = staging.Instantiate(*loaded);
    CheckRequired(copy, engine.resources().DisplayName(path), models);
    staging.EndBatch();
}

// One problem line; anything else thrown while loading is a fault of the loader, reported
// the same way so that one bad file never stops the check of the others.
// A file that others refer to fails again for each of them with the same line: it is
// printed and counted once.
class Reporter {
public:
    // False when the check found a problem.
    template <class Check>
    bool operator()(const std::string& display, Check&& check) {
        try {
            check();
            return true;
        } catch (const engine::DataError& error) {
            Add(error.what());
        } catch (const std::exception& error) {
            Add(display + ": " + error.what());
        }
        return false;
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
    // Validation reads no progress, but the engine keeps a store: a private, empty home gives it
    // nothing to read and nobody else's file to move aside.
    const PrivateDirectory home("digit-runner-validate");
    config.homeDirectory = home.path();
    config.echoLog = false;
    engine::Engine engine(config);
    Reporter report;
    std::vector<fs::path> notFiles;
    const std::set<std::string> paths = ResourcePaths(roots, notFiles);
    for (const fs::path& folder : notFiles)
        report(folder.string(), [&] {
            throw engine::DataError(folder.string(), "", "", "is a folder, not a file: the game passes it by");
        });
    std::set<std::string> nested;
    std::set<std::string> models;
    for (const std::string& path : paths)
        if (!report(engine.resources().DisplayName(path), [&] { CheckOne(engine, path, nested, models); }))
            NoteNestedInText(engine, path, nested);
    // A field's template is read on first use; one whose path holds no template file was not
    // loaded above, and the game would refuse it when it first copies it.
    for (const std::string& path : engine.resources().WaitingTemplates())
        report(engine.resources().DisplayName(path), [&] { engine.resources().LoadTemplate(path); });
    for (const std::string& path : paths)
        if (!nested.contains(path))
            report(engine.resources().DisplayName(path), [&] {
                if (engine.resources().KindOf(path) == engine::ResourceStore::FileKind::Template)
                    CheckWhole(engine, path, models);
            });
    const int problems = report.problems();
    std::printf("checked %zu data files: %d problem%s\n", paths.size(), problems, problems == 1 ? "" : "s");
    return problems;
}
