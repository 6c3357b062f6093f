/*
 * Owns a template's compiled description and answers queries about its root from the first object,
 * so the description must hold at least one.
 */
#include "engine/ObjectTemplate.h"

#include <utility>

#include "ObjectDescription.h"

namespace engine {

ObjectTemplate::ObjectTemplate(std::string resourcePath, std::unique_ptr<FileDescription> description)
    : resourcePath_(std::move(resourcePath)), description_(std::move(description)) {
    const ObjectDescription& root = description_->objects.front();
    if (root.named) rootName_ = root.name;
}

// Defined here because deleting the description needs the complete FileDescription type.
ObjectTemplate::~ObjectTemplate() = default;

std::optional<glm::vec3> ObjectTemplate::rootEulerAngles() const { return description_->objects.front().rotation; }
std::optional<glm::vec3> ObjectTemplate::rootScale() const { return description_->objects.front().scale; }
const std::string& ObjectTemplate::rootTemplatePath() const { return description_->objects.front().templatePath; }

// The name travels with the description it came from; each template keeps its resource path.
void ObjectTemplate::SwapContent(ObjectTemplate& other) {
    std::swap(description_, other.description_);
    std::swap(rootName_, other.rootName_);
}

}  // namespace engine
