#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/DataAsset.h"
#include "engine/ObjectTemplate.h"
#include "engine/ResourceRoots.h"

namespace engine {

class Engine;
class ReadContext;
struct FileDescription;

// Loads data assets, object templates and scenes by resource path from the overlaid resource
// roots. Each path is parsed and checked once and then served from the cache. A missing
// resource yields empty; a malformed one raises a DataError and nothing of it is kept.
class ResourceStore {
public:
    explicit ResourceStore(Engine& engine);
    // The engine the resources are loaded for (assets that resolve names against its
    // services, such as materials against its shaders, reach it from a read context).
    Engine& engine() const { return *engine_; }

    ResourceRoots& roots() { return roots_; }
    const ResourceRoots& roots() const { return roots_; }

    template <class A>
    std::shared_ptr<A> Load(std::string_view path) {
        auto asset = LoadAsset(path, nullptr);
        auto typed = std::dynamic_pointer_cast<A>(asset);
        if (asset && !typed) FailWrongType(path, *asset, typeid(A), nullptr);
        return typed;
    }
    // As Load, for a field that refers to the asset: a missing asset is that field's error.
    template <class A>
    std::shared_ptr<A> TryLoad(std::string_view path, const ReadContext& context) {
        auto asset = LoadAsset(path, &context);
        auto typed = std::dynamic_pointer_cast<A>(asset);
        if (!typed) FailWrongType(path, *asset, typeid(A), &context);
        return typed;
    }
    // Every asset of type A under the folder (recursively), ordered by resource path. Files
    // that hold another type of asset are left out.
    template <class A>
    std::vector<std::shared_ptr<A>> LoadAll(std::string_view folder) {
        std::vector<std::shared_ptr<A>> result;
        for (const std::string& path : roots_.List(folder)) {
            auto asset = std::dynamic_pointer_cast<A>(LoadAsset(path, nullptr));
            if (asset) result.push_back(std::move(asset));
        }
        return result;
    }

    // With a context, a missing asset is an error of that field; without, it yields empty.
    std::shared_ptr<DataAsset> LoadAsset(std::string_view path, const ReadContext* context);
    // The data assets loaded so far, and those of type A among them, in path order: for those
    // that make ready at load what play will need of them.
    std::size_t loadedAssetCount() const { return assets_.size(); }
    template <class A, class F>
    void ForEachLoaded(F&& visit) const {
        for (const auto& [path, asset] : assets_)
            if (const auto* typed = dynamic_cast<const A*>(asset.get())) visit(*typed);
    }
    // Reads and checks the template now (or returns it as loaded before); a malformed one
    // raises its DataError and nothing of it is kept.
    TemplateRef LoadTemplate(std::string_view path, const ReadContext* context = nullptr);
    // For a field that refers to a template: its file is found now (a missing one is that
    // field's error), but read and checked on first use (see ObjectTemplate), so that what
    // names many templates, such as the list of levels, loads only the ones played.
    TemplateRef ReferTemplate(std::string_view path, const ReadContext* context);
    // Resource paths of the templates referred to and not used yet, in path order.
    std::vector<std::string> WaitingTemplates() const;
    // The templates a first copy loaded for the instances it holds, in the order loaded.
    using NestedLoads = std::vector<std::shared_ptr<const ObjectTemplate>>;
    // The first copy of a template still waiting (Scene::Instantiate, Scene::Prepare): reads
    // and compiles its file, then lets `buildCopy` build the copy, naming the file in its
    // messages, as the check a load builds off-scene would. The copy is built the same way,
    // so it is the check: the content stays only when the copy is built; otherwise it goes
    // again, and the copy's error leaves. The copy's builder loads the templates its
    // instances nest into `loads` (ObjectBuilder): their instances in the copy are their
    // check too, so when the copy fails they go back to waiting as well.
    void LoadWithFirstCopy(const ObjectTemplate& waiting,
                           const std::function<void(const std::string& file, NestedLoads& loads)>& buildCopy);
    // A template from text rather than a file ({"root": {...}}), checked the same way and not
    // kept: for tools and tests that write their templates themselves. `name` stands for the
    // file in errors.
    TemplateRef CompileTemplate(const std::string& name, const std::string& text);
    // The compiled file of a scene, "Scenes/<name>"; empty when there is none.
    std::shared_ptr<const FileDescription> LoadSceneFile(std::string_view sceneName);
    // The same for a scene file at any resource path.
    std::shared_ptr<const FileDescription> LoadSceneAt(std::string_view path);

    enum class FileKind { Scene, Template, Asset };
    // What a resource file holds, by its top-level keys; a DataError when it is none of them
    // or does not parse.
    FileKind KindOf(std::string_view path) const;
    // Template paths that a compiled file nests as instances, children included, each once,
    // in file order.
    static std::vector<std::string> NestedTemplates(const FileDescription& file);

    // Reads one resource file again after it changed on disk (hot reload) and returns empty,
    // or the one-line error of the new version, in which case the last good version stays.
    // A template still waiting for its first use has nothing to drop: that use reads it.
    // - An object template is replaced in place: every reference to it, and every copy made
    //   from now on, sees the new version. It is refused when it breaks any loaded template
    //   that nests it. Objects already built stay as they are; rebuild them to see it.
    // - A data asset: later loads get the new object; assets and fields that already hold
    //   the old one keep it.
    // - A scene: its next load reads the new file.
    // A path that was never loaded has nothing to drop; it is read on its first load.
    std::string Reload(std::string_view path);

    // The file name used in error messages for a resource path.
    std::string DisplayName(std::string_view path) const;

private:
    [[noreturn]] void FailWrongType(std::string_view path, const DataAsset& asset, std::type_index wanted,
                                    const ReadContext* context) const;
    std::optional<std::filesystem::path> Locate(std::string_view path, std::string_view kind,
                                                const ReadContext* context) const;
    std::shared_ptr<DataAsset> ParseAsset(std::string_view path, const std::filesystem::path& file);
    std::shared_ptr<FileDescription> ReadScene(const std::filesystem::path& file);
    std::shared_ptr<ObjectTemplate> ParseTemplate(std::string_view path, const std::filesystem::path& file);
    void CheckTemplate(const ObjectTemplate& objectTemplate, const std::string& display);
    // Reads and checks the content of a template referred to before; ObjectTemplate calls it.
    void LoadContent(const ObjectTemplate& waiting, const ReadContext* context = nullptr);
    std::filesystem::path LocateWaiting(const ObjectTemplate& waiting, const ReadContext* context) const;
    [[noreturn]] void FailNestsItself(const std::string& path, const ReadContext* context) const;
    // For an instance that a first copy builds (ObjectBuilder): a template not loaded yet is
    // read and compiled but not built off-scene, since the instance is built at once and is
    // its check; it is added to `loads`. A loaded template is returned as it is.
    TemplateRef LoadNested(std::string_view path, const ReadContext* context, NestedLoads& loads);
    // Puts each template back to waiting for its first use, the last loaded first.
    void Unload(const NestedLoads& loads);
    friend class ObjectTemplate;

    Engine* engine_;
    ResourceRoots roots_;
    std::map<std::string, std::shared_ptr<DataAsset>, std::less<>> assets_;
    std::map<std::string, std::shared_ptr<ObjectTemplate>, std::less<>> templates_;
    std::map<std::string, std::shared_ptr<const FileDescription>, std::less<>> scenes_;
    std::set<std::string, std::less<>> loading_;  // guards against files that include themselves
    friend class ObjectBuilder;
    int objectDepth_ = 0;  // of the objects being built, across nested builds
    // Moves on whenever a hot reload changes a template in place: what builds found in
    // compiled files before it (where paths lead) is found again.
    std::uint64_t templateEdition_ = 0;
};

}  // namespace engine
