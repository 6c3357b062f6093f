#include "engine/Scene.h"

#include <algorithm>
#include <atomic>
#include <cassert>

#include "engine/Engine.h"
#include "engine/TypeRegistry.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name, bool live)
    : engine_(&engine), name_(std::move(name)), live_(live), index_(&engine.componentWatchers()) {
    activityChanges_.reserve(1024);
}

std::string Scene::FileName() const {
    return name_.empty() ? std::string() : engine_->resources().DisplayName("Scenes/" + name_);
}

Scene::~Scene() {
    // Unload comes first because its callbacks need the objects in place; when the scene was
    // unloaded earlier it returns at once.
    Unload();
    roots_.clear();
    objects_.clear();
    graveyard_.clear();
    componentGraveyard_.clear();
}

void Scene::Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    if (live_) {
        // Every destruction callback runs while the whole scene is still there.
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Behaviour* behaviour = components_[i]->behaviour_;
            if (behaviour && behaviour->created_ && !behaviour->destroyed()) {
                behaviour->created_ = false;
                Guard(*engine_, "destruction", [&] { behaviour->OnDestroyed(); });
            }
        }
    }
    for (auto& object : objects_) {
        for (auto& component : object->components_) {
            if (live_ && component->lastActivity_) {
                component->lastActivity_ = false;
                component->ticks_ = false;
                Guard(*engine_, "activation", [&] { component->OnActivityChanged(false); });
            }
            component->token_->alive = false;
            component->indexed_ = false;
        }
        object->token_->alive = false;
        object->activeInHierarchy_ = false;
    }
    index_.Clear();
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    auto owned = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
    SceneObject& object = *owned;
    // The slot is the object's index in objects_, which lets Bury remove it without a search; code
    // that moves an element there must update it.
    object.slot_ = objects_.size();
    objects_.push_back(std::move(owned));
    // The parent is set before RefreshActivity, as whether the object is active depends on the
    // objects above it.
    object.parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(&object);
    object.RefreshActivity();
    return object;
}

void Scene::OnAttached(Component& component, const TypeInfo* type, const std::vector<std::size_t>* indexSlots) {
    assert(!type || type == TypeRegistry::Global().Of(component));
    component.type_ = type ? type : TypeRegistry::Global().Of(component);
    component.indexSlots_ = indexSlots ? indexSlots : &ComponentIndex::SlotsOf(component);
    component.behaviour_ = component.AsBehaviour();
    index_.Expect(component);
    components_.push_back(&component);
    // Process-wide, so that a new scene's first attachment is never taken for an old one's.
    static std::atomic<std::uint64_t> lastAttachStamp{0};
    attachStamp_ = ++lastAttachStamp;
    Behaviour* behaviour = component.behaviour_;
    if (behaviour) {
        behaviours_.push_back(behaviour);
        if (behaviour->tickHooks_ == Behaviour::kHooksUnknown)
            behaviour->tickHooks_ = component.type_ ? component.type_->tickHooks : kAllTickHooks;
        if (behaviour->tickHooks_ & kPhysicsTickHook) ticked_[0].push_back(behaviour);
        if (behaviour->tickHooks_ & kFrameTickHook) ticked_[1].push_back(behaviour);
        if (behaviour->tickHooks_ & kLateTickHook) ticked_[2].push_back(behaviour);
        tickListsChanged_ = true;
    }
    Reindex(component);
    if (!live_ || !component.object().activeInHierarchy()) return;
    if (behaviour) {
        if (batchDepth_ > 0) pendingCreate_.emplace_back(behaviour);
        else Create(*behaviour);
    }
    if (!component.destroyed() && (!behaviour || behaviour->created_))
        OnActivityChanged(component, component.isActiveAndEnabled());
}

void Scene::Create(Behaviour& behaviour) {
    if (behaviour.created_ || behaviour.destroyed()) return;
    // Set before the callback, so a change of activity made inside OnCreate does not create the
    // behaviour again.
    behaviour.created_ = true;
    Guard(*engine_, "creation", [&] { behaviour.OnCreate(); });
    // The pending flag keeps a behaviour from being queued twice, as OnActivityChanged runs the
    // same test after creation.
    if (!behaviour.destroyed() && behaviour.isActiveAndEnabled() && !behaviour.firstFrameDone_ &&
        !behaviour.firstFramePending_) {
        behaviour.firstFramePending_ = true;
        pendingFirstFrame_.emplace_back(&behaviour);
    }
}

void Scene::EndBatch() {
    assert(batchDepth_ > 0);
    // Batches nest: at depth 2 the first EndBatch leaves 1 and returns, and the second reaches 0
    // and creates everything queued by both.
    if (--batchDepth_ > 0) return;
    // The waiting list is walked in a buffer of its own while pendingCreate_ takes the spare one,
    // so a batch allocates nothing once both have grown. A batch closed by a creation callback
    // below finds no spare and makes one (rare: a callback that builds a template).
    std::vector<Handle<Behaviour>> waiting = std::move(createScratch_);
    waiting.clear();
    waiting.swap(pendingCreate_);
    // Behaviours destroyed since they were queued give a null handle and are skipped. Those on an
    // object that is inactive now are dropped from the list too, and are queued or created again
    // when it comes on.
    for (auto& handle : waiting)
        if (Behaviour* behaviour = handle.Get(); behaviour && behaviour->object().activeInHierarchy()) {
            Create(*behaviour);
            if (!behaviour->destroyed()) OnActivityChanged(*behaviour, behaviour->isActiveAndEnabled());
        }
    waiting.clear();
    // A nested EndBatch may have left its own buffer here, so the larger of the two is kept.
    if (waiting.capacity() > createScratch_.capacity()) createScratch_ = std::move(waiting);
}

void Scene::OnObjectActivityChanged(SceneObject& object) {
    const bool active = object.activeInHierarchy();
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        Behaviour* behaviour = component.behaviour_;
        if (behaviour) {
            // The first activation creates the behaviour; later ones find created_ set and only
            // pass on the change.
            if (active && !behaviour->created_) {
                if (batchDepth_ > 0) pendingCreate_.emplace_back(behaviour);
                else Create(*behaviour);
            }
            // Going inactive ends the behaviour's routines for good: they are marked finished, and
            // switching the object on again does not bring them back.
            if (!active) engine_->routines().StopAll(*behaviour);
        }
        // A behaviour just queued by an open batch is passed over here, so it does not hear of its
        // activity before OnCreate.
        if (!component.destroyed() && (behaviour == nullptr || behaviour->created_ || !active))
            OnActivityChanged(component, component.isActiveAndEnabled());
        // A callback may have destroyed the whole object, and then the remaining components have
        // had their notices from Destroy.
        if (object.destroyed()) return;
    }
}

void Scene::Reindex(Component& component) {
    // The wanted state is worked out afresh and compared with indexed_, so this can be called
    // after any change and touches the index only on a difference.
    const bool listed = live_ && component.enabled_ && !component.destroyed() && component.object_ &&
                        component.object_->activeInHierarchy_;
    if (listed == component.indexed_) return;
    component.indexed_ = listed;
    if (listed) index_.Add(component);
    else index_.Remove(component);
}

void Scene::OnActivityChanged(Component& component, bool activeAndEnabled) {
    if (!live_ || component.lastActivity_ == activeAndEnabled) return;
    component.lastActivity_ = activeAndEnabled;
    Behaviour* behaviour = component.behaviour_;
    component.ticks_ = activeAndEnabled && behaviour && behaviour->firstFrameDone_;
    Guard(*engine_, "activation", [&] { component.OnActivityChanged(activeAndEnabled); });
    if (behaviour && activeAndEnabled && behaviour->created_ && !behaviour->firstFrameDone_ &&
        !behaviour->firstFramePending_) {
        behaviour->firstFramePending_ = true;
        pendingFirstFrame_.emplace_back(behaviour);
    }
}

void Scene::CollectSubtree(SceneObject& root, std::vector<SceneObject*>& out) const {
    // Parents come before their children, so the destruction callbacks reach the root of the
    // subtree first.
    out.push_back(&root);
    for (SceneObject* child : root.children_) CollectSubtree(*child, out);
}

void Scene::Destroy(SceneObject& object, bool immediate) {
    assert(&object.scene() == this);
    if (object.destroyed() || object.dying_) return;
    if (!immediate) {
        pendingDestroy_.emplace_back(&object);
        return;
    }
    // The subtree is listed on the scene's stack, so destroying allocates nothing once it has
    // grown; a destruction callback that destroys in its turn works on its own stretch above.
    // Indices, as a nested destroy may move the stack.
    std::vector<SceneObject*>& stack = destroyStack_;
    const std::size_t begin = stack.size();
    struct Release {
        std::vector<SceneObject*>& list;
        std::size_t size;
        ~Release() { list.resize(size); }
    } release{stack, begin};
    CollectSubtree(object, stack);
    const std::size_t end = stack.size();
    for (std::size_t s = begin; s < end; ++s) stack[s]->dying_ = true;

    // Destruction callbacks run while the whole subtree is still in place.
    for (std::size_t s = begin; s < end; ++s) {
        SceneObject* o = stack[s];
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Behaviour* behaviour = o->components_[i]->behaviour_;
            if (live_ && behaviour && behaviour->created_ && !behaviour->destroyed()) {
                behaviour->created_ = false;
                Guard(*engine_, "destruction", [&] { behaviour->OnDestroyed(); });
            }
        }
    }

    for (std::size_t s = begin; s < end; ++s) {
        SceneObject* o = stack[s];
        for (auto& component : o->components_) {
            if (component->lastActivity_) {
                component->lastActivity_ = false;
                component->ticks_ = false;
                Guard(*engine_, "activation", [&] { component->OnActivityChanged(false); });
            }
            component->token_->alive = false;
            Reindex(*component);
        }
        o->token_->alive = false;
        o->activeInHierarchy_ = false;
    }
    object.DetachFromParent();
    for (std::size_t s = begin; s < end; ++s) Bury(*stack[s]);
}

void Scene::Destroy(Component& component) {
    if (component.destroyed()) return;
    SceneObject& object = component.object();
    Behaviour* behaviour = component.behaviour_;
    if (live_ && behaviour && behaviour->created_) {
        behaviour->created_ = false;
        Guard(*engine_, "destruction", [&] { behaviour->OnDestroyed(); });
    }
    if (component.destroyed()) return;
    if (component.lastActivity_) {
        component.lastActivity_ = false;
        component.ticks_ = false;
        Guard(*engine_, "activation", [&] { component.OnActivityChanged(false); });
    }
    component.token_->alive = false;
    Reindex(component);
    auto& list = object.components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == &component; });
    if (it != list.end()) {
        componentGraveyard_.push_back(std::move(*it));
        list.erase(it);
    }
}

void Scene::Bury(SceneObject& object) {
    const std::size_t slot = object.slot_;
    assert(slot < objects_.size() && objects_[slot].get() == &object);
    graveyard_.push_back(std::move(objects_[slot]));
    // The last object fills the gap, so the order of objects_ is not kept. Burying slot 1 of A B C
    // D gives A D C, and D's slot becomes 1. When the object is itself the last, there is nothing
    // to move.
    if (slot + 1 != objects_.size()) {
        objects_[slot] = std::move(objects_.back());
        objects_[slot]->slot_ = slot;
    }
    objects_.pop_back();
}

SceneObject* Scene::FindByPath(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    // For "a/b/c" the root "a" is asked for "b/c"; without a slash the root itself is the answer.
    // The first root of that name decides, even if a later one with the same name has the rest of
    // the path.
    for (SceneObject* root : roots_)
        if (root->name() == first)
            return slash == std::string_view::npos ? root : root->FindChild(path.substr(slash + 1));
    return nullptr;
}

namespace {
SceneObject* FindNamed(const std::vector<SceneObject*>& objects, std::string_view name) {
    // Depth first: a match deep under the first object wins over a later sibling with that name.
    for (SceneObject* object : objects) {
        if (object->name() == name) return object;
        if (SceneObject* found = FindNamed(object->children(), name)) return found;
    }
    return nullptr;
}
}  // namespace

SceneObject* Scene::FindByName(std::string_view name) const { return FindNamed(roots_, name); }

// The hot loop of the frame. The one flag it reads sits in the behaviour itself, in the
// memory the call reads anyway: `ticks_` is kept equal to "first frame done, enabled on an
// active object" by every change of either, so nothing here follows the object or its life
// token.
template <void (Behaviour::*Hook)()>
void Scene::RunTicks(std::vector<Behaviour*>& list, const char* where) {
    Engine& engine = *engine_;
    const std::size_t count = list.size();
    Behaviour* const* items = list.data();
    tickListsChanged_ = tickOrderMoved_ = false;
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* behaviour = items[i];
        // The check below waits on the behaviour's memory, which a plain loop of calls would
        // have the processor fetch ahead on its own; asking for a few behaviours ahead hides
        // most of that wait (the dispatch benchmark).
        if (i + 8 < count) __builtin_prefetch(items[i + 8]);
        assert(behaviour->ticks_ == (behaviour->firstFrameDone_ && behaviour->isActiveAndEnabled()));
        if (!behaviour->ticks_) continue;
        Guard(engine, where, [&] { (behaviour->*Hook)(); });
        // A tick that attaches a behaviour may have moved the list, and one that takes a
        // prepared copy moves the copy's run to the end, shifting the places after it. Walking
        // from a pointer kept in a register, told of both by one flag, rather than reloading
        // the list after every call, keeps the next behaviour's load off the call's tail.
        if (tickListsChanged_) [[unlikely]] {
            tickListsChanged_ = false;
            items = list.data();
            if (tickOrderMoved_) {
                // The one just ticked is never in a copy that was waiting; carry on after it.
                tickOrderMoved_ = false;
                i = static_cast<std::size_t>(std::find(items, items + count, behaviour) - items);
                assert(i < count);
            }
        }
    }
}

void Scene::RunPhysicsTicks() { RunTicks<&Behaviour::OnPhysicsTick>(ticked_[0], "physics tick"); }
void Scene::RunFrameTicks() { RunTicks<&Behaviour::OnFrame>(ticked_[1], "frame tick"); }
void Scene::RunLateTicks() { RunTicks<&Behaviour::OnLateTick>(ticked_[2], "late tick"); }

void Scene::RunPendingFirstFrames() {
    if (pendingFirstFrame_.empty()) return;
    firstFrameScratch_.clear();
    firstFrameScratch_.swap(pendingFirstFrame_);
    for (auto& handle : firstFrameScratch_) {
        Behaviour* behaviour = handle.Get();
        if (!behaviour) continue;
        behaviour->firstFramePending_ = false;
        // A behaviour switched off before its first frame waits until it is switched on again.
        if (behaviour->firstFrameDone_ || !behaviour->isActiveAndEnabled()) continue;
        behaviour->firstFrameDone_ = true;
        behaviour->ticks_ = behaviour->lastActivity_;
        Guard(*engine_, "first frame", [&] { behaviour->OnFirstFrame(); });
    }
    firstFrameScratch_.clear();
}

void Scene::ProcessDeferredDestroys() {
    if (pendingDestroy_.empty()) return;
    destroyScratch_.clear();
    // Objects queued by the callbacks below are left for the next call.
    destroyScratch_.swap(pendingDestroy_);
    for (auto& handle : destroyScratch_)
        if (SceneObject* object = handle.Get()) Destroy(*object, true);
    destroyScratch_.clear();
}

void Scene::Reclaim() {
    if (graveyard_.empty() && componentGraveyard_.empty()) return;
    // The lists must be pruned before the graveyards are cleared, as these tests read the dead
    // components. Callers must not be inside a callback or a walk over these lists, since the
    // memory behind them is freed here.
    std::erase_if(components_, [](Component* c) { return c->destroyed(); });
    std::erase_if(behaviours_, [](Behaviour* b) { return b->destroyed(); });
    for (auto& list : ticked_) std::erase_if(list, [](Behaviour* b) { return b->destroyed(); });
    std::erase_if(pendingCreate_, [](const Handle<Behaviour>& h) { return !h; });
    std::erase_if(pendingFirstFrame_, [](const Handle<Behaviour>& h) { return !h; });
    graveyard_.clear();
    componentGraveyard_.clear();
}

}  // namespace engine

#include "ObjectBuilder.h"

namespace engine {

namespace {

// A copy of the template built in one batch, so that its behaviours' creation runs once every
// field of the copy is set; the batch is closed whether the build succeeds or throws. `file`
// names the template in messages. The placement, when given, is set before the batch ends.
SceneObject& BuildInBatch(Engine& engine, Scene& scene, const ObjectTemplate& objectTemplate, SceneObject* parent,
                          const std::string& file, const glm::vec3* position = nullptr,
                          const glm::quat* rotation = nullptr, ResourceStore::NestedLoads* loads = nullptr) {
    scene.BeginBatch();
    SceneObject* root = nullptr;
    try {
        ObjectBuilder builder(engine, scene, file, loads);
        root = &builder.BuildTemplate(objectTemplate, parent);
        if (position) root->SetPosition(*position);
        if (rotation) root->SetRotation(*rotation);
    } catch (...) {
        scene.EndBatch();
        throw;
    }
    scene.EndBatch();
    return *root;
}

// A template still waiting for its first use is read now, and this first copy is its check
// (ResourceStore::LoadWithFirstCopy): the level's content is built once at start-up, not twice.
SceneObject& BuildCopy(Engine& engine, Scene& scene, const ObjectTemplate& objectTemplate, SceneObject* parent,
                       const glm::vec3* position = nullptr, const glm::quat* rotation = nullptr) {
    if (objectTemplate.loaded())
        return BuildInBatch(engine, scene, objectTemplate, parent, objectTemplate.resourcePath(), position, rotation);
    SceneObject* root = nullptr;
    engine.resources().LoadWithFirstCopy(objectTemplate, [&](const std::string& file, ResourceStore::NestedLoads& loads) {
        root = &BuildInBatch(engine, scene, objectTemplate, parent, file, position, rotation, &loads);
    });
    return *root;
}

}  // namespace

SceneObject& Scene::Instantiate(const ObjectTemplate& objectTemplate, SceneObject* parent) {
    if (objectTemplate.loaded())
        if (SceneObject* copy = TakePrepared(objectTemplate, parent)) return *copy;
    return BuildCopy(*engine_, *this, objectTemplate, parent);
}

SceneObject& Scene::Instantiate(const ObjectTemplate& objectTemplate, const glm::vec3& position,
                                const glm::quat& rotation, SceneObject* parent) {
    if (objectTemplate.loaded())
        if (SceneObject* copy = TakePrepared(objectTemplate, parent)) {
            copy->SetPosition(position);
            copy->SetRotation(rotation);
            return *copy;
        }
    return BuildCopy(*engine_, *this, objectTemplate, parent, &position, &rotation);
}

void Scene::Prepare(const ObjectTemplate& objectTemplate, std::size_t count, SceneObject* parent) {
    assert(!parent || &parent->scene() == this);
    // A template still waiting for its first use has no copies yet, stale or not.
    if (objectTemplate.loaded())
        std::erase_if(prepared_, [&](PreparedCopy& copy) {
            if (copy.source != &objectTemplate || copy.content == &objectTemplate.description()) return !copy.root;
            if (SceneObject* stale = copy.root.Get()) Destroy(*stale);
            return true;
        });
    if (!preparedHolder_) {
        // Switched off and in no list of roots: what waits below it is out of every search.
        auto owned = std::unique_ptr<SceneObject>(new SceneObject(*this, "Prepared"));
        preparedHolder_ = owned.get();
        preparedHolder_->activeSelf_ = false;
        preparedHolder_->slot_ = objects_.size();
        objects_.push_back(std::move(owned));
    }
    std::size_t waiting = objectTemplate.loaded() ? PreparedCount(objectTemplate) : 0;
    for (; waiting < count; ++waiting) {
        const std::size_t objectsBefore = objects_.size();
        const std::size_t componentsBefore = components_.size();
        SceneObject* root = &BuildCopy(*engine_, *this, objectTemplate, preparedHolder_);
        prepared_.push_back({&objectTemplate, &objectTemplate.description(), ObjectHandle(root),
                             objects_.size() - objectsBefore, components_.size() - componentsBefore});
    }
    // Room for taking every waiting copy and destroying it again in one frame.
    std::size_t objects = 0, components = 0;
    for (const PreparedCopy& copy : prepared_) {
        objects += copy.objects;
        components += copy.components;
    }
    std::vector<SceneObject*>& siblings = parent ? parent->children_ : roots_;
    siblings.reserve(siblings.size() + count);
    graveyard_.reserve(graveyard_.size() + objects);
    destroyStack_.reserve(destroyStack_.size() + objects);
    pendingCreate_.reserve(pendingCreate_.size() + components);
    createScratch_.reserve(pendingCreate_.capacity());
    pendingFirstFrame_.reserve(pendingFirstFrame_.size() + components);
    firstFrameScratch_.reserve(pendingFirstFrame_.capacity());
}

std::size_t Scene::PreparedCount(const ObjectTemplate& objectTemplate) const {
    return static_cast<std::size_t>(std::count_if(prepared_.begin(), prepared_.end(), [&](const PreparedCopy& copy) {
        // A copy whose root was destroyed while it waited no longer counts, so Prepare replaces
        // it.
        return copy.source == &objectTemplate && copy.content == &objectTemplate.description() && copy.root;
    }));
}

// A waiting copy's components were added one after another and nothing was added among them
// since (removals keep the order), so in each list they form one run; moving it to the end
// puts the copy where a copy built now would be.
template <class T>
void Scene::MoveCopyToEnd(std::vector<T*>& list, const SceneObject& root) {
    auto inCopy = [&](const T* item) {
        const SceneObject& object = item->object();
        return &object == &root || object.IsDescendantOf(root);
    };
    auto first = std::find_if(list.begin(), list.end(), inCopy);
    auto last = std::find_if_not(first, list.end(), inCopy);
    assert(std::none_of(last, list.end(), inCopy));
    // With P and Q in the copy, A B P Q C becomes A B C P Q. A copy with no item in the list gives
    // an empty run at the end, and nothing moves.
    std::rotate(first, last, list.end());
}

SceneObject* Scene::TakePrepared(const ObjectTemplate& objectTemplate, SceneObject* parent) {
    auto found = std::find_if(prepared_.begin(), prepared_.end(), [&](const PreparedCopy& copy) {
        return copy.source == &objectTemplate && copy.content == &objectTemplate.description() && copy.root;
    });
    if (found == prepared_.end()) return nullptr;
    SceneObject* copy = found->root.Get();
    prepared_.erase(found);
    MoveCopyToEnd(components_, *copy);
    MoveCopyToEnd(behaviours_, *copy);
    for (auto& list : ticked_) MoveCopyToEnd(list, *copy);
    tickListsChanged_ = tickOrderMoved_ = true;
    // Its behaviours are created as the copy comes on, in the order a build would create them.
    BeginBatch();
    copy->SetParent(parent, false);
    EndBatch();
    return copy;
}

}  // namespace engine
