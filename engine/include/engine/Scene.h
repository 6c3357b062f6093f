#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/ComponentIndex.h"
#include "engine/ObjectTemplate.h"
#include "engine/SceneObject.h"

namespace engine {

class Engine;

// Owns the scene objects of one loaded scene and runs their life cycle.
//
// Destroying an object at once takes it (and its children) out of every lookup before the
// call returns: handles test empty, searches skip it, ticks skip it. Its memory is only
// reclaimed at the engine's safe point at the end of a frame, so code that is iterating
// never follows a dangling pointer.
//
// A scene that is not live (templates being checked) builds objects but runs no callbacks.
class Scene {
public:
    Scene(Engine& engine, std::string name, bool live = true);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();
    // Every created behaviour's destruction runs, then every handle into the scene reads
    // empty. The memory stays until the scene itself is freed at a safe point.
    void Unload();
    bool unloaded() const { return unloaded_; }

    Engine& engine() const { return *engine_; }
    const std::string& name() const { return name_; }
    // The file the scene was read from, in the resource root that provides it, for messages
    // about the scene as a whole; empty for a scene made in code.
    std::string FileName() const;
    bool live() const { return live_; }

    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // Copies a template under `parent` (null: the scene root), with the template's own
    // placement taken as local to that parent. References inside the template point into the
    // copy. Creation callbacks run before this returns.
    SceneObject& Instantiate(const ObjectTemplate& objectTemplate, SceneObject* parent = nullptr);
    // The same, then places the copy at a world position and rotation.
    SceneObject& Instantiate(const ObjectTemplate& objectTemplate, const glm::vec3& position,
                             const glm::quat& rotation, SceneObject* parent = nullptr);
    // Builds `count` copies of a template ahead of play (less the copies already waiting), so
    // that Instantiate takes one instead of building it then: an effect spawned in the middle of
    // play (the win's coins) makes its objects, components and buffers here, not in that frame.
    // A copy taken is what a copy built at that moment would be: it has the template's fields,
    // its creation callbacks run when it is taken, it ticks after everything made before it,
    // and it is destroyed and freed like any object, never handed out twice. Waiting copies sit
    // switched off under a holder outside the hierarchy, so searches, ticks and the index never
    // see them. `parent` is where the copies will go, so room is made among its children; the
    // same room is made for destroying them. Copies of a template reloaded since are rebuilt.
    void Prepare(const ObjectTemplate& objectTemplate, std::size_t count, SceneObject* parent = nullptr);
    std::size_t PreparedCount(const ObjectTemplate& objectTemplate) const;
    // Destroys the object with its children, at once or at the end of the frame.
    void Destroy(SceneObject& object, bool immediate = true);
    void Destroy(Component& component);

    const std::vector<SceneObject*>& roots() const { return roots_; }
    SceneObject* FindByPath(std::string_view path) const;
    SceneObject* FindByName(std::string_view name) const;  // first in hierarchy order

    // The component index: the enabled components of type T (or of a registered type derived
    // from T) on objects active in the hierarchy, in the order they became so. Reading it costs
    // no search; systems, the renderer and the single-instance lookup all read it. The range is
    // valid until something in the scene is switched on or off, created or destroyed: a caller
    // whose loop may do that copies the entries first.
    template <class T>
    ComponentRange<T> Active() const {
        return index_.Active<T>();
    }
    template <class T>
    std::size_t ActiveRoom() const {
        return index_.Room<T>();
    }
    // The first entry of Active<T>(), or null.
    template <class T>
    T* FindFirst() const {
        return index_.Active<T>().front();
    }

    // Every component attached to the scene, active or not, in the order they were attached
    // (destroyed ones until the end of their frame). Not for per-frame searches: a system that
    // makes room ahead for all the scene holds (the renderer's draw list) walks it when
    // attachStamp() moved on, which it does with every attachment and differs between scenes.
    const std::vector<Component*>& components() const { return components_; }
    std::uint64_t attachStamp() const { return attachStamp_; }

    // While a batch is open, creation callbacks of new behaviours wait; closing the last
    // batch runs them in the order the behaviours were added. Loading a file uses this so
    // that every field is set before any behaviour's creation runs.
    void BeginBatch() { ++batchDepth_; }
    void EndBatch();

    // Each tick of every behaviour that overrides it, is enabled on an active object and had
    // its first frame, in creation order. Behaviours added during a pass wait for the next one.
    void RunPhysicsTicks();
    void RunFrameTicks();
    void RunLateTicks();
    // As above, for behaviours whose creation ran (focus and quit reach those).
    template <class F>
    void ForEachCreatedBehaviour(F&& body) {
        const std::size_t count = behaviours_.size();
        for (std::size_t i = 0; i < count; ++i)
            if (behaviours_[i]->created_ && behaviours_[i]->isActiveAndEnabled()) body(*behaviours_[i]);
    }
    void RunPendingFirstFrames();
    void ProcessDeferredDestroys();
    // The safe point: frees destroyed objects and compacts the lists.
    void Reclaim();

    // Engine-internal bookkeeping called by SceneObject.
    // With the component's type and index slots when the caller knows them, else looked up.
    void OnAttached(Component& component, const TypeInfo* type, const std::vector<std::size_t>* indexSlots);
    void OnActivityChanged(Component& component, bool activeAndEnabled);
    void OnObjectActivityChanged(SceneObject& object);
    // Brings the component's entry in the index up to date with its enabled flag, its object's
    // activity and its life.
    void Reindex(Component& component);

private:
    friend class SceneObject;
    void Create(Behaviour& behaviour);
    void CollectSubtree(SceneObject& root, std::vector<SceneObject*>& out) const;
    void Bury(SceneObject& object);
    SceneObject* TakePrepared(const ObjectTemplate& objectTemplate, SceneObject* parent);
    template <class T>
    static void MoveCopyToEnd(std::vector<T*>& list, const SceneObject& root);
    template <void (Behaviour::*Hook)()>
    void RunTicks(std::vector<Behaviour*>& list, const char* where);

    Engine* engine_;
    std::string name_;
    bool live_;
    bool unloaded_ = false;
    int batchDepth_ = 0;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;
    std::vector<Component*> components_;
    std::uint64_t attachStamp_ = 0;
    std::vector<Behaviour*> behaviours_;
    std::vector<Behaviour*> ticked_[3];  // physics, frame, late: the behaviours overriding each
    // For the tick loop walking one of those lists: set when any of them grew (and so may have
    // moved), and when a taken copy's run was moved to their ends (so places changed).
    bool tickListsChanged_ = false;
    bool tickOrderMoved_ = false;
    ComponentIndex index_;
    std::vector<Handle<Behaviour>> pendingCreate_;
    std::vector<Handle<Behaviour>> createScratch_;
    std::vector<Handle<Behaviour>> pendingFirstFrame_;
    std::vector<Handle<Behaviour>> firstFrameScratch_;
    std::vector<SceneObject*> activityChanges_;  // see SceneObject::RefreshActivity
    std::vector<ObjectHandle> pendingDestroy_;
    std::vector<ObjectHandle> destroyScratch_;
    std::vector<std::unique_ptr<SceneObject>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    // Shared by nested destroys, each on its own stretch at the end (as activityChanges_).
    std::vector<SceneObject*> destroyStack_;
    struct PreparedCopy {
        const ObjectTemplate* source;
        const void* content;  // the template's description when built: a reload changes it
        ObjectHandle root;
        std::size_t objects;
        std::size_t components;
    };
    std::vector<PreparedCopy> prepared_;
    SceneObject* preparedHolder_ = nullptr;
};

}  // namespace engine
