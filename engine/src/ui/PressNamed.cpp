#include "engine/ui/PressNamed.h"

#include <algorithm>
#include <utility>
#include <vector>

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

// Where an object stands in the hierarchy, as sibling positions from its root down: comparing
// two of these orders objects as a depth-first walk would meet them.
std::vector<int> HierarchyPlace(const SceneObject& object) {
    std::vector<int> place;
    for (const SceneObject* o = &object; o; o = o->parent()) place.push_back(o->SiblingIndex());
    std::reverse(place.begin(), place.end());
    return place;
}

template <class T>
void AddNamed(const Scene& scene, std::string_view name, std::vector<SceneObject*>& out) {
    for (T* component : scene.Active<T>())
        if (SceneObject& object = component->object();
            object.name() == name && std::find(out.begin(), out.end(), &object) == out.end())
            out.push_back(&object);
}

}  // namespace

bool PressNamed(Scene& scene, std::string_view name) {
    if (name.find('/') != std::string_view::npos) {
        SceneObject* object = scene.FindByPath(name);
        return object && Press(*object);
    }
    // Only switched-on buttons and toggles can be clicked, so the index holds every candidate;
    // the first in hierarchy order that takes the click wins.
    std::vector<SceneObject*> named;
    AddNamed<Button>(scene, name, named);
    AddNamed<Toggle>(scene, name, named);
    std::vector<std::pair<std::vector<int>, SceneObject*>> ordered;
    for (SceneObject* object : named) ordered.emplace_back(HierarchyPlace(*object), object);
    std::sort(ordered.begin(), ordered.end());
    for (auto& [place, object] : ordered)
        if (Press(*object)) return true;
    return false;
}

}  // namespace engine
