/*
 * Turns resource paths into data assets, object templates and compiled scenes: a path is located
 * under the resource roots, its JSON is read and parsed, and the result is kept in a map by path
 * for later loads. Reading a field or building a template can call back into the store for further
 * paths, so loading_ marks what is under way and a load that meets its own mark fails. A template
 * may be listed before its content is read; SwapContent fills it in place, so references handed
 * out earlier see the content. Failures found here are thrown as DataError, which Reload turns
 * into a returned message.
 */
#include "engine/ResourceStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "DataFileReader.h"
#include "DescriptionCompiler.h"
#include "ObjectBuilder.h"
#include "engine/DataError.h"
#include "engine/Engine.h"
#include "engine/FieldContext.h"
#include "engine/ResourcePathError.h"
#include "engine/TypeRegistry.h"

namespace engine {

namespace {
// Marks a path as being loaded for as long as this lives.
class LoadingGuard {
public:
    // Keeps its own copy of the path for the erase, since the argument itself is moved into the
    // set. The set holds no count, so a second guard on the same path would clear the mark when
    // the inner one ends.
    LoadingGuard(std::set<std::string, std::less<>>& loading, std::string path) : loading_(loading), path_(path) {
        loading_.insert(std::move(path));
    }
    ~LoadingGuard() { loading_.erase(path_); }

private:
    std::set<std::string, std::less<>>& loading_;
    std::string path_;
};

// The one place data files are read from disk and parsed. A caller that has located the file
// passes it on: each look-up costs a system call per component of the path. The file is read
// at the size it has, in one call where the system allows (a stream's reads would take a
// seek to learn the size and two more to come back).
DataValue ReadDocument(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw DataError(file.string(), "", "", "cannot be opened");
    struct stat info {};
    std::string text;
    bool ok = ::fstat(fd, &info) == 0;
    if (ok && info.st_size > 0) {
        text.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        // One read may return less than was asked for: with 5000 bytes expected, reads of 4096 and
        // 904 bring done to 5000 and end the loop. A read interrupted by a signal is simply
        // repeated.
        while (done < text.size()) {
            const ssize_t got = ::read(fd, text.data() + done, text.size() - done);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                ok = got == 0;  // shorter than it was a moment ago: what is there is the file
                break;
            }
            done += static_cast<std::size_t>(got);
        }
        // Cuts off the zero bytes that the first resize put beyond what was read; the parser would
        // otherwise see them as text.
        text.resize(done);
    }
    ::close(fd);
    // Thrown only after the descriptor is closed, so a failed read does not leak it.
    if (!ok) throw DataError(file.string(), "", "", "cannot be read");
    return DataFileReader::Parse(text, file.string());
}

// Locates the file first, and turns a malformed path into a DataError so that callers have one
// kind of exception to handle.
DataValue ReadDocument(const ResourceRoots& roots, std::string_view path) {
    constexpr std::string_view extension = ".json";
    std::optional<std::filesystem::path> file;
    try {
        file = roots.Find(path, extension);
    } catch (const ResourcePathError& error) {
        throw DataError(std::string(path), "", "", error.what());
    }
    if (!file) throw DataError(std::string(path) + std::string(extension), "", "", "no such file in any resource root");
    return ReadDocument(*file);
}

}  // namespace

ResourceStore::ResourceStore(Engine& engine) : engine_(&engine) {}

// Serves error messages, so a path that cannot be resolved must not throw a second error here: it
// falls back to the path itself, as in "Scenes/Intro" giving "Scenes/Intro.json".
std::string ResourceStore::DisplayName(std::string_view path) const {
    try {
        if (auto file = roots_.Find(path)) return file->string();
    } catch (const ResourcePathError&) {
    }
    return std::string(path) + ".json";
}

// A malformed path throws in either case. A missing file is an error only when there is a context
// to report it through; without one the result is empty and the caller decides.
std::optional<std::filesystem::path> ResourceStore::Locate(std::string_view path, std::string_view kind,
                                                           const ReadContext* context) const {
    std::optional<std::filesystem::path> file;
    try {
        file = roots_.Find(path);
    } catch (const ResourcePathError& error) {
        if (context) context->Fail(error.what());
        throw DataError(std::string(path), "", "", error.what());
    }
    if (!file && context)
        context->Fail("there is no " + std::string(kind) + " at '" + std::string(path) + "'" + roots_.NearMiss(path));
    return file;
}

// Data assets that refer to each other come back here while the first is still being parsed. If A
// needs B and B needs A, the second request for A finds it in loading_ but not yet in assets_, and
// fails instead of recursing.
std::shared_ptr<DataAsset> ResourceStore::LoadAsset(std::string_view path, const ReadContext* context) {
    if (auto it = assets_.find(path); it != assets_.end()) return it->second;
    // Located before the check for a circular reference, so that the error can name the file.
    auto file = Locate(path, "data asset", context);
    if (!file) return nullptr;
    if (loading_.contains(path)) {
        const std::string problem = "the data asset '" + std::string(path) + "' refers back to itself";
        if (context) context->Fail(problem);
        throw DataError(file->string(), "", "", problem);
    }
    LoadingGuard guard(loading_, std::string(path));
    auto asset = ParseAsset(path, *file);
    // Listed only once fully parsed: an asset that fails leaves no entry, and the next request
    // reads the file again.
    assets_.emplace(std::string(path), asset);
    return asset;
}

std::shared_ptr<DataAsset> ResourceStore::ParseAsset(std::string_view path, const std::filesystem::path& file) {
    const DataValue document = ReadDocument(file);
    const std::string display = file.string();
    if (!document.IsObject()) throw DataError(display, "", "", "a data asset file is a JSON object");
    // Unknown keys are refused, so a misspelt "fields" is reported instead of leaving the asset
    // silently at its defaults.
    for (const auto& [key, value] : document.Members())
        if (key != "type" && key != "fields") throw DataError(display, "", key, "unknown key of a data asset file");
    const DataValue* typeValue = document.Find("type");
    if (!typeValue || !typeValue->IsString()) throw DataError(display, "", "type", "a data asset names its type");
    const std::string& typeName = typeValue->AsString();
    const TypeInfo* type = TypeRegistry::Global().Find(typeName);
    if (!type || type->kind != TypeInfo::Kind::Asset || !type->create)
        throw DataError(display, "", "type", "unknown data asset type '" + typeName + "'");
    std::unique_ptr<Reflected> made = type->create();
    // The cast down to DataAsset relies on the check above that the type's kind is Asset.
    // Ownership passes from the unique pointer to the shared one.
    std::shared_ptr<DataAsset> asset(static_cast<DataAsset*>(made.release()));
    asset->resourcePath_ = std::string(path);

    ReadContext context;
    context.file = display;
    context.objectName = std::string(path);
    // Lets field readers load what a field names through this same store.
    context.resources = this;
    if (const DataValue* fields = document.Find("fields")) {
        if (!fields->IsObject()) throw DataError(display, std::string(path), "fields", "fields must be a JSON object");
        for (const auto& [key, value] : fields->Members()) {
            // Set before the look-up and the read, so that an error from either names this key.
            // The code below counts on Fail not returning, as field is used straight after.
            context.field = key;
            const FieldInfo* field = type->FindField(key);
            if (!field) context.Fail("unknown field of " + typeName);
            field->read(static_cast<Reflected*>(asset.get()), value, context);
        }
    }
    // Cleared so that an error raised by OnLoaded is not blamed on the last field read.
    context.field.clear();
    asset->OnLoaded(context);
    return asset;
}

void ResourceStore::FailWrongType(std::string_view path, const DataAsset& asset, std::type_index wanted,
                                  const ReadContext* context) const {
    const TypeInfo* have = TypeRegistry::Global().Of(asset);
    const TypeInfo* want = TypeRegistry::Global().Find(wanted);
    const std::string problem = "'" + std::string(path) + "' is a " + (have ? have->name : "data asset") +
                                ", not a " + (want ? want->name : "data asset of the needed type");
    if (context) context->Fail(problem);
    throw DataError(DisplayName(path), "", "type", problem);
}

// Returns a template with its content in place, reading it now if it was only referred to before.
TemplateRef ResourceStore::LoadTemplate(std::string_view path, const ReadContext* context) {
    if (auto it = templates_.find(path); it != templates_.end()) {
        // Loaded already, yet being checked still: its first copy is being built.
        if (loading_.contains(path)) FailNestsItself(it->first, context);
        if (!it->second->loaded()) LoadContent(*it->second, context);
        return it->second;
    }
    if (!Locate(path, "object template", context)) return nullptr;
    auto made = std::make_shared<ObjectTemplate>(std::string(path), *this);
    LoadContent(*made, context);
    // A new template is listed only after its content has passed the check, so a failed load
    // leaves no entry behind.
    templates_.emplace(std::string(path), made);
    return made;
}

// Checks that the file exists but does not read it, and does not look at loading_. Templates can
// therefore refer to themselves or to each other without recursion; the content is read at first
// use.
TemplateRef ResourceStore::ReferTemplate(std::string_view path, const ReadContext* context) {
    if (auto it = templates_.find(path); it != templates_.end()) return it->second;
    if (!Locate(path, "object template", context)) return nullptr;
    auto made = std::make_shared<ObjectTemplate>(std::string(path), *this);
    templates_.emplace(std::string(path), made);
    return made;
}

// Returns copies of the paths, so the caller can go on to load them even though loading may add
// entries to templates_.
std::vector<std::string> ResourceStore::WaitingTemplates() const {
    std::vector<std::string> waiting;
    for (const auto& [path, objectTemplate] : templates_)
        if (!objectTemplate->loaded()) waiting.push_back(path);
    return waiting;
}

void ResourceStore::FailNestsItself(const std::string& path, const ReadContext* context) const {
    const std::string problem = "the object template '" + path + "' contains itself";
    if (context) context->Fail(problem);
    throw DataError(DisplayName(path), "", "", problem);
}

std::filesystem::path ResourceStore::LocateWaiting(const ObjectTemplate& waiting, const ReadContext* context) const {
    const std::string& path = waiting.resourcePath();
    // The file may have gone since it was referred to.
    auto file = Locate(path, "object template", context);
    if (!file) throw DataError(DisplayName(path), "", "", "no such file in any resource root");
    if (loading_.contains(path)) FailNestsItself(path, context);
    return *file;
}

// Parses and checks into a separate template and swaps only on success, so a failure leaves the
// waiting one as it was.
void ResourceStore::LoadContent(const ObjectTemplate& waiting, const ReadContext* context) {
    const std::filesystem::path file = LocateWaiting(waiting, context);
    LoadingGuard guard(loading_, waiting.resourcePath());
    std::shared_ptr<ObjectTemplate> checked = ParseTemplate(waiting.resourcePath(), file);
    waiting.SwapContent(*checked);
}

// Reads the content and lets the caller's first copy stand in for the check build that LoadContent
// would make. The loading mark stays set while buildCopy runs, so a template that nests itself is
// noticed.
void ResourceStore::LoadWithFirstCopy(const ObjectTemplate& waiting,
                                      const std::function<void(const std::string& file, NestedLoads& loads)>& buildCopy) {
    const std::filesystem::path file = LocateWaiting(waiting, nullptr);
    LoadingGuard guard(loading_, waiting.resourcePath());
    const ObjectTemplate compiled(waiting.resourcePath(),
                                  DescriptionCompiler::CompileTemplate(ReadDocument(file), file.string()));
    // Must come before buildCopy, which builds from this very template. From here on compiled
    // holds the former, unloaded content, and a second swap puts it back.
    waiting.SwapContent(compiled);
    NestedLoads loads;
    try {
        buildCopy(file.string(), loads);
    } catch (...) {
        // Nothing of a file that fails is kept, nor of the templates first loaded for it: the
        // next use reads them again.
        waiting.SwapContent(compiled);
        Unload(loads);
        throw;
    }
}

// Loads a template met while another's first copy is being built. It is compiled but not checked
// on its own, as that copy exercises it; loads records it so that Unload can undo it if the copy
// fails.
TemplateRef ResourceStore::LoadNested(std::string_view path, const ReadContext* context, NestedLoads& loads) {
    std::shared_ptr<ObjectTemplate> waiting;
    if (auto it = templates_.find(path); it != templates_.end()) {
        if (loading_.contains(path)) FailNestsItself(it->first, context);
        if (it->second->loaded()) return it->second;
        waiting = it->second;
    }
    const auto file = Locate(path, "object template", context);
    if (!file) return nullptr;
    // Needed beside the check above, because LoadTemplate does not list a new path until its load
    // is complete.
    if (loading_.contains(path)) FailNestsItself(std::string(path), context);
    const ObjectTemplate compiled(std::string(path),
                                  DescriptionCompiler::CompileTemplate(ReadDocument(*file), file->string()));
    // Reached only after compiling has succeeded, so a file with errors adds no entry.
    if (!waiting)
        waiting = templates_.emplace(std::string(path), std::make_shared<ObjectTemplate>(std::string(path), *this))
                      .first->second;
    waiting->SwapContent(compiled);
    loads.push_back(waiting);
    return waiting;
}

// Puts each template back to waiting by swapping in an empty one, last loaded first. The entries
// stay in templates_, so references to them remain valid.
void ResourceStore::Unload(const NestedLoads& loads) {
    for (auto it = loads.rbegin(); it != loads.rend(); ++it) {
        const ObjectTemplate gone((*it)->resourcePath(), *this);
        (*it)->SwapContent(gone);
    }
}

std::shared_ptr<ObjectTemplate> ResourceStore::ParseTemplate(std::string_view path, const std::filesystem::path& file) {
    auto made = std::make_shared<ObjectTemplate>(
        std::string(path), DescriptionCompiler::CompileTemplate(ReadDocument(file), file.string()));
    CheckTemplate(*made, file.string());
    return made;
}

// Compiles from text in memory. The name serves as both path and file name in messages, and the
// result is not listed in templates_.
TemplateRef ResourceStore::CompileTemplate(const std::string& name, const std::string& text) {
    auto made = std::make_shared<ObjectTemplate>(
        name, DescriptionCompiler::CompileTemplate(DataFileReader::Parse(text, name), name));
    CheckTemplate(*made, name);
    return made;
}

// Builds the template once off-scene: every mistake shows now, and copies later cannot fail.
void ResourceStore::CheckTemplate(const ObjectTemplate& objectTemplate, const std::string& display) {
    // The scene is not live, so attaching components queues no creation callbacks. If the build
    // throws, the scene is dropped together with its open batch.
    Scene staging(*engine_, "(template check)", false);
    staging.BeginBatch();
    ObjectBuilder builder(*engine_, staging, display);
    builder.BuildTemplate(objectTemplate, nullptr);
    staging.EndBatch();
}

// Returns an empty string on success and also for a path with nothing loaded, including a template
// still waiting, which will read the current file at first use. Otherwise it returns the error
// message, and the old content stays in use.
std::string ResourceStore::Reload(std::string_view path) {
    try {
        if (auto it = assets_.find(path); it != assets_.end()) {
            auto file = Locate(path, "data asset", nullptr);
            if (!file) throw DataError(DisplayName(path), "", "", "the file is gone");
            LoadingGuard guard(loading_, std::string(path));
            // Assigned only if parsing succeeds. Those who already hold the old asset keep it;
            // later loads get the new one.
            it->second = ParseAsset(path, *file);
        } else if (auto found = templates_.find(path); found != templates_.end() && found->second->loaded()) {
            auto file = Locate(path, "object template", nullptr);
            if (!file) throw DataError(DisplayName(path), "", "", "the file is gone");
            std::shared_ptr<ObjectTemplate> fresh;
            {
                // The mark must be gone before the other templates are checked below: building one
                // that nests this path would otherwise report that the path contains itself.
                LoadingGuard guard(loading_, std::string(path));
                fresh = ParseTemplate(path, *file);
            }
            ObjectTemplate& live = *found->second;
            // Swapped in place, unlike assets and scenes, so every holder of the template sees the
            // new content. fresh keeps the old content for the way back.
            live.SwapContent(*fresh);
            ++templateEdition_;
            try {
                // Overrides of templates that nest it may name objects it no longer has.
                for (const auto& [other, loaded] : templates_)
                    if (other != path && loaded->loaded()) CheckTemplate(*loaded, DisplayName(other));
            } catch (...) {
                live.SwapContent(*fresh);
                // Counted up again, not back down: content seen under the edition in between must
                // not pass for current.
                ++templateEdition_;
                throw;
            }
        } else if (auto scene = scenes_.find(path); scene != scenes_.end()) {
            auto file = Locate(path, "scene", nullptr);
            if (!file) throw DataError(DisplayName(path), "", "", "the file is gone");
            scene->second = ReadScene(*file);
        }
    } catch (const DataError& error) {
        return error.what();
    }
    return {};
}

std::shared_ptr<const FileDescription> ResourceStore::LoadSceneFile(std::string_view sceneName) {
    return LoadSceneAt("Scenes/" + std::string(sceneName));
}

// A missing file gives null and is not remembered, so a later call looks again; a file with errors
// throws.
std::shared_ptr<const FileDescription> ResourceStore::LoadSceneAt(std::string_view path) {
    if (auto it = scenes_.find(path); it != scenes_.end()) return it->second;
    const auto located = Locate(path, "scene", nullptr);
    if (!located) return nullptr;
    std::shared_ptr<const FileDescription> file = ReadScene(*located);
    scenes_.emplace(std::string(path), file);
    return file;
}

std::shared_ptr<FileDescription> ResourceStore::ReadScene(const std::filesystem::path& file) {
    return DescriptionCompiler::CompileScene(ReadDocument(file), file.string());
}

// Reads and parses the whole file on each call and keeps nothing. The order decides when several
// keys are present: a file with both "objects" and "type" counts as a scene.
ResourceStore::FileKind ResourceStore::KindOf(std::string_view path) const {
    const DataValue document = ReadDocument(roots_, path);
    if (document.Contains("objects")) return FileKind::Scene;
    if (document.Contains("root")) return FileKind::Template;
    if (document.Contains("type")) return FileKind::Asset;
    throw DataError(DisplayName(path), "", "",
                    "is neither a scene ('objects'), an object template ('root') nor a data asset ('type')");
}

namespace {
// Walks depth first, a parent before its children, and keeps the first mention of each path:
// objects naming A, B and A again give A, B.
void CollectNested(const ObjectDescription& description, std::vector<std::string>& out) {
    if (!description.templatePath.empty() &&
        std::find(out.begin(), out.end(), description.templatePath) == out.end())
        out.push_back(description.templatePath);
    for (const ObjectDescription& child : description.children) CollectNested(child, out);
}
}  // namespace

// Lists only what this description names itself; the files of those templates are not opened to
// look for deeper ones.
std::vector<std::string> ResourceStore::NestedTemplates(const FileDescription& file) {
    std::vector<std::string> out;
    for (const ObjectDescription& object : file.objects) CollectNested(object, out);
    return out;
}

}  // namespace engine
