#pragma once

#include <glm/glm.hpp>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {

class Scene;
struct TypeInfo;

// A named node of the scene: a transform (local position, rotation and scale under its
// parent), an own active flag, a tag, ordered children and components. Objects are created
// and destroyed through their Scene, which owns them.
class SceneObject {
public:
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    Scene& scene() const { return *scene_; }
    const LifeTokenPtr& lifeToken() const { return token_; }
    bool destroyed() const { return !token_->alive; }

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Switching an object on runs the creation of its behaviours (and its children's) that
    // have not been created yet; switching it off stops their routines.
    void SetActive(bool active);

    // Hierarchy.
    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return children_; }
    // Moves the object under `parent` (null: the scene root), as its last child. With
    // `keepWorld` the world position, rotation and scale stay as they were.
    void SetParent(SceneObject* parent, bool keepWorld = true);
    SceneObject* FindChild(std::string_view path) const;  // names joined by '/'
    std::string Path() const;                             // from the scene root
    bool IsDescendantOf(const SceneObject& ancestor) const;
    int SiblingIndex() const;

    // Transform, local to the parent.
    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        MarkWorldChanged();
    }
    void SetLocalRotation(const glm::quat& r) {
        localRotation_ = glm::normalize(r);
        MarkWorldChanged();
    }
    void SetLocalScale(const glm::vec3& s) {
        localScale_ = s;
        MarkWorldChanged();
    }
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // Transform in world space.
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& world);
    void SetRotation(const glm::quat& world);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    // Kept from one call to the next until this object or an ancestor moves.
    const glm::mat4& LocalToWorld() const;
    glm::mat4 LocalMatrix() const;
    // Changes every time the world transform may have changed since it was last computed, so
    // a component can keep what it derives from LocalToWorld until the stamp moves on.
    std::uint64_t worldStamp() const { return worldStamp_; }
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    // Components, in the order they were added.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T, class... Args>
    T& CreateComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& component = *owned;
        if constexpr (std::is_base_of_v<Behaviour, T>) component.Behaviour::tickHooks_ = Behaviour::TickHooksOf<T>();
        Attach(std::move(owned));
        return component;
    }
    template <class T>
    T* FindComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) return t;
        return nullptr;
    }
    template <class T>
    void FindComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) out.push_back(t);
    }
    // Searches this object, then its descendants depth first. Inactive ones only if asked.
    template <class T>
    T* FindComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* own = FindComponent<T>()) return own;
        for (SceneObject* child : children_)
            if (T* found = child->FindComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    template <class T>
    void FindComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        FindComponents<T>(out);
        for (SceneObject* child : children_) child->FindComponentsInChildren<T>(out, includeInactive);
    }
    // Attaches a component created elsewhere (data files create components by type name).
    Component& Attach(std::unique_ptr<Component> component);
    // The same, for a builder that attaches many of one type and knows it already: its
    // registered type and its slots in the component index (ComponentIndex::SlotsOf), which
    // must be those of the component's own type.
    Component& Attach(std::unique_ptr<Component> component, const TypeInfo& type,
                      const std::vector<std::size_t>& indexSlots);

private:
    friend class Scene;
    SceneObject(Scene& scene, std::string name);

    void RefreshActivity();
    void CollectActivityChanges(bool parentActive, std::vector<SceneObject*>& changed);
    void DetachFromParent();
    // Drops the kept world transform of this object and its subtree. An object whose world
    // transform is not kept has none kept below it either (a child's is computed from its
    // parent's), so the walk stops at the first such object.
    void MarkWorldChanged();

    Scene* scene_;
    LifeTokenPtr token_ = std::make_shared<LifeToken>();
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 world_{1.0f};
    mutable bool worldKept_ = false;
    std::uint64_t worldStamp_ = 0;
    std::size_t slot_ = 0;  // index in the scene's object list
    bool dying_ = false;    // destruction callbacks are running
};

template <class T>
T* Component::FindComponent() const {
    return object_->FindComponent<T>();
}

using ObjectHandle = Handle<SceneObject>;

}  // namespace engine
