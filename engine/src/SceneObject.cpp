#include "engine/SceneObject.h"

#include <algorithm>
#include <cassert>

#include "engine/EulerAngles.h"
#include "engine/Scene.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

SceneObject::~SceneObject() {
    token_->alive = false;
    // Components go first, in reverse order of addition, while the object is still whole.
    while (!components_.empty()) components_.pop_back();
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActivity();
}


void SceneObject::RefreshActivity() {
    if (!scene_->live() || destroyed()) return;
    // The scene's list of changed objects is shared by the refreshes that callbacks below start
    // in their turn, each working on its own stretch at the end, so switching objects on and off
    // allocates nothing once the list has grown. Indices, as a nested refresh may move it.
    std::vector<SceneObject*>& changed = scene_->activityChanges_;
    const std::size_t begin = changed.size();
    struct Release {
        std::vector<SceneObject*>& list;
        std::size_t size;
        ~Release() { list.resize(size); }
    } release{changed, begin};
    CollectActivityChanges(parent_ ? parent_->activeInHierarchy_ : true, changed);
    const std::size_t end = changed.size();
    // The index first, for the whole subtree: a creation callback that runs below may look
    // for a service on an object that was switched on with its own.
    for (std::size_t c = begin; c < end; ++c) {
        SceneObject& object = *changed[c];
        for (std::size_t i = 0; i < object.components_.size(); ++i) scene_->Reindex(*object.components_[i]);
    }
    for (std::size_t c = begin; c < end; ++c)
        if (!changed[c]->destroyed()) scene_->OnObjectActivityChanged(*changed[c]);
}

// Brings the flags of the subtree up to date and lists the objects whose flag changed, parents
// before children; their components hear of it only once the whole subtree is settled.
void SceneObject::CollectActivityChanges(bool parentActive, std::vector<SceneObject*>& changed) {
    const bool now = activeSelf_ && parentActive;
    if (now == activeInHierarchy_) return;  // unchanged here, so unchanged below too
    activeInHierarchy_ = now;
    changed.push_back(this);
    for (SceneObject* child : children_) child->CollectActivityChanges(now, changed);
}

void SceneObject::DetachFromParent() {
    auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it != siblings.end()) siblings.erase(it);
    parent_ = nullptr;
}

void SceneObject::MarkWorldChanged() {
    if (!worldKept_) return;
    worldKept_ = false;
    ++worldStamp_;
    for (SceneObject* child : children_) child->MarkWorldChanged();
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
    assert(!parent || &parent->scene() == scene_);
    if (parent == this || (parent && parent->IsDescendantOf(*this))) return;  // would make a cycle
    const glm::vec3 worldPosition = position();
    const glm::quat worldRotation = rotation();
    const glm::vec3 worldScale = lossyScale();

    DetachFromParent();
    parent_ = parent;
    (parent ? parent->children_ : scene_->roots_).push_back(this);
    MarkWorldChanged();

    if (keepWorld) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const glm::vec3 parentScale = parent ? parent->lossyScale() : glm::vec3(1.0f);
        for (int i = 0; i < 3; ++i)
            localScale_[i] = parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : worldScale[i];
        MarkWorldChanged();
    }
    RefreshActivity();
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty() && current) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (SceneObject* child : current->children_)
            if (child->name_ == part) {
                next = child;
                break;
            }
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(current);
}

std::string SceneObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

bool SceneObject::IsDescendantOf(const SceneObject& ancestor) const {
    for (const SceneObject* p = parent_; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

int SceneObject::SiblingIndex() const {
    const auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return it == siblings.end() ? -1 : static_cast<int>(it - siblings.begin());
}

glm::vec3 SceneObject::localEulerAngles() const { return QuatToEuler(localRotation_); }
void SceneObject::SetLocalEulerAngles(const glm::vec3& degrees) {
    localRotation_ = EulerToQuat(degrees);
    MarkWorldChanged();
}

glm::mat4 SceneObject::LocalMatrix() const {
    glm::mat4 m = glm::mat4_cast(localRotation_);
    m[0] *= localScale_.x;
    m[1] *= localScale_.y;
    m[2] *= localScale_.z;
    m[3] = glm::vec4(localPosition_, 1.0f);
    return m;
}

const glm::mat4& SceneObject::LocalToWorld() const {
    if (!worldKept_) {
        world_ = parent_ ? parent_->LocalToWorld() * LocalMatrix() : LocalMatrix();
        worldKept_ = true;
    }
    return world_;
}

glm::vec3 SceneObject::position() const {
    return parent_ ? glm::vec3(parent_->LocalToWorld() * glm::vec4(localPosition_, 1.0f)) : localPosition_;
}

glm::quat SceneObject::rotation() const {
    return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

glm::vec3 SceneObject::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void SceneObject::SetPosition(const glm::vec3& world) {
    localPosition_ = parent_ ? glm::vec3(glm::inverse(parent_->LocalToWorld()) * glm::vec4(world, 1.0f)) : world;
    MarkWorldChanged();
}

void SceneObject::SetRotation(const glm::quat& world) {
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : glm::normalize(world);
    MarkWorldChanged();
}

glm::vec3 SceneObject::eulerAngles() const { return QuatToEuler(rotation()); }
void SceneObject::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

Component& SceneObject::Attach(std::unique_ptr<Component> component) {
    assert(!destroyed());
    Component& attached = *component;
    attached.object_ = this;
    components_.push_back(std::move(component));
    scene_->OnAttached(attached, nullptr, nullptr);
    return attached;
}

Component& SceneObject::Attach(std::unique_ptr<Component> component, const TypeInfo& type,
                               const std::vector<std::size_t>& indexSlots) {
    assert(!destroyed());
    Component& attached = *component;
    attached.object_ = this;
    components_.push_back(std::move(component));
    scene_->OnAttached(attached, &type, &indexSlots);
    return attached;
}

}  // namespace engine
