#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>

namespace engine {

struct FileDescription;
class ResourceStore;

// A checked, compiled object tree that can be copied into a scene any number of times.
// Loading a template compiles its file and builds it once, off-scene, so every error shows
// before its first copy is made and a copy cannot fail on bad content.
//
// A template that a field refers to (a level's content, a pool's copy) is loaded on first use
// instead (see ResourceStore::ReferTemplate): the list of levels names every level, and
// start-up should not pay for all of them. Until then only its file is known; the first call that needs its content
// reads and checks it, and raises the file's DataError when it is malformed (and again on
// each later call, since nothing of a malformed file is kept). Such a template must not be
// used after its store is gone.
class ObjectTemplate {
public:
    ObjectTemplate(std::string resourcePath, std::unique_ptr<FileDescription> description);
    // Not loaded yet: `store` loads it on first use.
    ObjectTemplate(std::string resourcePath, ResourceStore& store);
    ~ObjectTemplate();

    const std::string& resourcePath() const { return resourcePath_; }
    // Whether the content has been read and checked; the calls below load it when not.
    bool loaded() const { return description_ != nullptr; }
    // The compiled file (see ObjectDescription.h among the engine's sources).
    const FileDescription& description() const {
        if (!description_) Load();
        return *description_;
    }
    const std::string& rootName() const;
    // The root's own placement as the file gives it, when it does.
    std::optional<glm::vec3> rootEulerAngles() const;
    std::optional<glm::vec3> rootScale() const;
    // The template the root is an instance of; empty when it is not one.
    const std::string& rootTemplatePath() const;

private:
    friend class ResourceStore;
    void Load() const;
    // Hot reload: the store swaps a new version in place, so every reference to the template
    // sees it (and swaps back when the new version breaks a template that nests it). Loading
    // on first use swaps the checked content into the waiting template the same way.
    void SwapContent(const ObjectTemplate& other) const;

    std::string resourcePath_;
    // Filled on first use by a template loaded then; a const reference may trigger it.
    mutable std::unique_ptr<FileDescription> description_;
    mutable std::string rootName_;
    ResourceStore* store_ = nullptr;  // the store that loads it on first use
};

using TemplateRef = std::shared_ptr<const ObjectTemplate>;

}  // namespace engine
