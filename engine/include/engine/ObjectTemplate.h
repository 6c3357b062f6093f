#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>

namespace engine {

struct FileDescription;

// A checked, compiled object tree that can be copied into a scene any number of times.
// Loading a template compiles its file and builds it once, off-scene, so every error shows at
// load time and copying it later cannot fail on bad content.
class ObjectTemplate {
public:
    ObjectTemplate(std::string resourcePath, std::unique_ptr<FileDescription> description);
    ~ObjectTemplate();

    const std::string& resourcePath() const { return resourcePath_; }
    // The compiled file (see ObjectDescription.h among the engine's sources).
    const FileDescription& description() const { return *description_; }
    const std::string& rootName() const { return rootName_; }
    // The root's own placement as the file gives it, when it does.
    std::optional<glm::vec3> rootEulerAngles() const;
    std::optional<glm::vec3> rootScale() const;
    // The template the root is an instance of; empty when it is not one.
    const std::string& rootTemplatePath() const;

private:
    friend class ResourceStore;
    // Hot reload: the store swaps a new version in place, so every reference to the template
    // sees it (and swaps back when the new version breaks a template that nests it).
    void SwapContent(ObjectTemplate& other);

    std::string resourcePath_;
    std::unique_ptr<FileDescription> description_;
    std::string rootName_;
};

using TemplateRef = std::shared_ptr<const ObjectTemplate>;

}  // namespace engine
