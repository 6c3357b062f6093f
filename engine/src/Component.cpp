/*
 * Keeps a component's enabled state in step with its scene, and marks its shared token dead on
 * destruction.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/TypeInfo.h"

namespace engine {

Component::~Component() { token_->alive = false; }

Engine& Component::engine() const { return object_->scene().engine(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Without an object there is no scene to tell, so only the flag changes.
    if (!object_) return;
    // The scene's index is updated before it is told of the change.
    object_->scene().Reindex(*this);
    object_->scene().OnActivityChanged(*this, isActiveAndEnabled());
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed() && object_ && object_->activeInHierarchy();
}

const std::string& Component::typeName() const {
    static const std::string unknown = "(unregistered)";
    return type_ ? type_->name : unknown;
}

}  // namespace engine
