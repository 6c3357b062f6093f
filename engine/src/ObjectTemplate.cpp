/*
 * Holds one template file's compiled description, either given at construction or fetched through
 * the store when first asked for, and answers questions about its root object from it.
 */
#include "engine/ObjectTemplate.h"

#include <cassert>
#include <utility>

#include "ObjectDescription.h"
#include "engine/ResourceStore.h"

namespace engine {

ObjectTemplate::ObjectTemplate(std::string resourcePath, std::unique_ptr<FileDescription> description)
    : resourcePath_(std::move(resourcePath)), description_(std::move(description)) {
    // The description must hold at least one root object, since front() on an empty vector is
    // undefined.
    const ObjectDescription& root = description_->objects.front();
    // An unnamed root's name is only a placeholder such as "root", so rootName_ then stays empty.
    if (root.named) rootName_ = root.name;
}

ObjectTemplate::ObjectTemplate(std::string resourcePath, ResourceStore& store)
    : resourcePath_(std::move(resourcePath)), store_(&store) {}

// Defaulted here because unique_ptr needs the complete FileDescription to delete it.
ObjectTemplate::~ObjectTemplate() = default;

void ObjectTemplate::Load() const {
    assert(store_ && "a template made from its content is loaded from the start");
    store_->LoadContent(*this);
}

const std::string& ObjectTemplate::rootName() const {
    if (!description_) Load();
    return rootName_;
}
std::optional<glm::vec3> ObjectTemplate::rootEulerAngles() const { return description().objects.front().rotation; }
std::optional<glm::vec3> ObjectTemplate::rootScale() const { return description().objects.front().scale; }
const std::string& ObjectTemplate::rootTemplatePath() const { return description().objects.front().templatePath; }

// Path and store stay put, so whoever refers to this template sees the new content, while `other`
// takes the old.
void ObjectTemplate::SwapContent(const ObjectTemplate& other) const {
    std::swap(description_, other.description_);
    std::swap(rootName_, other.rootName_);
}

}  // namespace engine
