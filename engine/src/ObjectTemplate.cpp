#include "engine/ObjectTemplate.h"

#include <nlohmann/json.hpp>
#include <utility>

namespace engine {

ObjectTemplate::ObjectTemplate(std::string resourcePath, std::unique_ptr<nlohmann::json> root)
    : resourcePath_(std::move(resourcePath)), root_(std::move(root)) {
    if (root_->contains("name") && (*root_)["name"].is_string()) rootName_ = (*root_)["name"].get<std::string>();
}

ObjectTemplate::~ObjectTemplate() = default;

void ObjectTemplate::SwapContent(ObjectTemplate& other) {
    std::swap(root_, other.root_);
    std::swap(rootName_, other.rootName_);
}

}  // namespace engine
