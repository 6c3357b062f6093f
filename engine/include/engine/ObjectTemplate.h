#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

// A checked description of an object tree that can be copied into a scene any number of
// times. Loading a template builds it once, off-scene, so every error shows at load time and
// copying it later cannot fail on bad content.
class ObjectTemplate {
public:
    ObjectTemplate(std::string resourcePath, std::unique_ptr<nlohmann::json> root);
    ~ObjectTemplate();

    const std::string& resourcePath() const { return resourcePath_; }
    // The object description of the template's root (see docs/data-files.md).
    const nlohmann::json& root() const { return *root_; }
    const std::string& rootName() const { return rootName_; }

private:
    friend class ResourceStore;
    // Hot reload: the store swaps a new version in place, so every reference to the template
    // sees it (and swaps back when the new version breaks a template that nests it).
    void SwapContent(ObjectTemplate& other);

    std::string resourcePath_;
    std::unique_ptr<nlohmann::json> root_;
    std::string rootName_;
};

using TemplateRef = std::shared_ptr<const ObjectTemplate>;

}  // namespace engine
