#include "engine/ui/PressNamed.h"

#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

namespace engine {

namespace {

bool Press(SceneObject& object) {
    if (!object.activeInHierarchy()) return false;
    if (auto* button = object.FindComponent<Button>(); button && button->Click()) return true;
    if (auto* toggle = object.FindComponent<Toggle>(); toggle && toggle->Click()) return true;
    return false;
}

bool PressFirst(const std::vector<SceneObject*>& objects, std::string_view name) {
    for (SceneObject* object : objects) {
        if (!object->activeInHierarchy()) continue;
        if (object->name() == name && Press(*object)) return true;
        if (PressFirst(object->children(), name)) return true;
    }
    return false;
}

}  // namespace

bool PressNamed(Scene& scene, std::string_view name) {
    if (name.find('/') != std::string_view::npos) {
        SceneObject* object = scene.FindByPath(name);
        return object && Press(*object);
    }
    return PressFirst(scene.roots(), name);
}

}  // namespace engine
