#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/Reflected.h"

namespace engine {

class Behaviour;
class Engine;
class SceneObject;
struct TypeInfo;

// Anything attached to a scene object: behaviours, colliders, cameras, UI elements. Every
// component type is registered with its fields and operations so that data files can create
// it by name and the runner can show its state.
class Component : public Reflected {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    ~Component() override;

    SceneObject& object() const { return *object_; }
    Engine& engine() const;
    const LifeTokenPtr& lifeToken() const { return token_; }
    bool destroyed() const { return !token_->alive; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy, and not destroyed.
    bool isActiveAndEnabled() const;

    // This component as a behaviour, or null: known since it was attached, so code that walks
    // an object's components for behaviours (contacts, animation events) needs no cast.
    Behaviour* asBehaviour() const { return behaviour_; }

    // The registered type of this component; null only for a type nobody registered.
    const TypeInfo* typeInfo() const { return type_; }
    const std::string& typeName() const;

    template <class T>
    T* FindComponent() const;

protected:
    // Called when `enabled` changes or the object's activity in the hierarchy changes the
    // component's effective state (for a behaviour, once its creation ran). Systems find their
    // components in the scene's index; this is for what a component does itself then.
    virtual void OnActivityChanged(bool /*activeAndEnabled*/) {}

private:
    friend class SceneObject;
    friend class Scene;
    friend class ComponentIndex;

    // What the scene keeps of a component that is a behaviour, without a cast per attachment.
    virtual Behaviour* AsBehaviour() { return nullptr; }

    SceneObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    Behaviour* behaviour_ = nullptr;
    LifeTokenPtr token_ = std::make_shared<LifeToken>();
    bool enabled_ = true;
    bool lastActivity_ = false;  // what OnActivityChanged last said
    // A behaviour whose first frame ran, with `lastActivity_` true: all the tick loops read,
    // kept here in the line the call's own table pointer is in.
    bool ticks_ = false;
    bool indexed_ = false;       // listed in the scene's component index
    const std::vector<std::size_t>* indexSlots_ = nullptr;
    // Where it stands in the index's list of each of its slots, while it is listed.
    std::array<std::uint32_t, 6> indexPlaces_{};
};

}  // namespace engine
