/*
 * Builds pools of template copies at start-up and then moves the copies between a passive and an
 * active list. InitializeBrain must run first, since lookups search the pools it fills. A spawn
 * goes through TakeObject, which finds the pool, picks or makes a copy and passes it to
 * PassiveToActive; the SpawnObject forms then place it. A single return is checked by
 * RequireActive and carried out by ActiveToPassive, which puts the copy back under this object and
 * resets its transform. A delayed return is a routine that ends in the immediate DestroyObject.
 */
#include "services/PoolBrain.h"

#include <algorithm>
#include <cmath>

#include "core/level/LevelBrain.h"
#include "engine/DataError.h"
#include "engine/Engine.h"
#include "engine/EulerAngles.h"
#include "engine/TypeRegistry.h"
#include "services/EnumValueName.h"
#include "services/IPoolable.h"
#include "services/MissingFieldError.h"
#include "services/MissingMemberError.h"

namespace Ostrale::Core::Pool {

namespace {

constexpr const char* kNotFound = "[PoolBrain] Target Pool cant find with name : ";
constexpr const char* kFull = "[PoolBrain] Target pool alredy reached full capacity : ";
constexpr const char* kNotActive = "[PoolBrain] Target Object is not in this pools active list : ";
constexpr const char* kWrongList = "[PoolBrain] TargetObject is not in this pool. : ";
constexpr const char* kNoLevelRoot = "[PoolBrain] There is no current level object to spawn under : ";

std::string Message(const char* text, Enum_PoolObject name) {
    return text + EnumValueName(name).str();
}

// The template root's own rotation and scale: its keys, or else those of the template it is
// an instance of. Templates are checked when they load, so the values are well formed.
void ReadPrefabPlacement(engine::ResourceStore& store, const engine::ObjectTemplate& prefab,
                         glm::quat& rotation, glm::vec3& scale) {
    bool haveRotation = false;
    bool haveScale = false;
    // Holds the nested template while `description` points into it.
    engine::TemplateRef nested;
    const engine::ObjectTemplate* description = &prefab;
    while (true) {
        // The outer template wins for each value separately: if it gives a scale but no rotation,
        // the scale is kept and only the rotation is looked for deeper in the chain.
        if (!haveRotation && description->rootEulerAngles()) {
            rotation = engine::EulerToQuat(*description->rootEulerAngles());
            haveRotation = true;
        }
        if (!haveScale && description->rootScale()) {
            scale = *description->rootScale();
            haveScale = true;
        }
        // When the chain ends without a key, the output keeps what the caller put there, which for
        // a new pool is no rotation and a scale of 1.
        if ((haveRotation && haveScale) || description->rootTemplatePath().empty()) return;
        nested = store.LoadTemplate(description->rootTemplatePath());
        description = nested.get();
    }
}

bool Contains(const std::vector<engine::ObjectHandle>& list, const engine::SceneObject* target) {
    // Empty handles are passed over before the address is compared, so a null target matches
    // nothing.
    return std::any_of(list.begin(), list.end(),
                       [target](const engine::ObjectHandle& h) { return h && h.Address() == target; });
}

// The target must be in `from`, because the search result is used without a test for the end;
// callers check with Contains first. Appending at the back and erasing in place keep the order
// first in, first out: with A and B passive, handing out A and returning it leaves B, A.
void MoveFirst(std::vector<engine::ObjectHandle>& from, std::vector<engine::ObjectHandle>& to,
               const engine::SceneObject& target) {
    auto it = std::find_if(from.begin(), from.end(),
                           [&](const engine::ObjectHandle& h) { return h.Address() == &target; });
    to.push_back(*it);
    from.erase(it);
}

}  // namespace

// Without this, dead handles would still count in TotalCount, and a limited pool of 5 whose copies
// all went with the level would stay full. TakeObject also relies on it when it dereferences the
// front passive handle without a test.
void PoolBrain::PoolObjectClass::ForgetDestroyed() {
    auto dead = [](const engine::ObjectHandle& h) { return !h; };
    std::erase_if(activeObjects, dead);
    std::erase_if(passiveObjects, dead);
}

void PoolBrain::InitializeBrain() {
    engine::ResourceStore& store = engine().resources();
    const auto datas = store.LoadAll<PoolObjectData>(LoadPath);
    // With no pool to serve, the brain switches its own object off and leaves `pools` as it was.
    if (datas.empty()) {
        object().SetActive(false);
        return;
    }
    // Every description is checked before any pool is built, so a bad one leaves no half.
    for (const auto& data : datas)
        if (!data->prefab)
            throw engine::DataError(store.DisplayName(data->resourcePath()), "", "prefab",
                                    "the pool '" + data->poolName + "' has no object template to copy");
    pools.reserve(pools.size() + datas.size());
    for (const auto& data : datas) {
        PoolObjectClass& pool = pools.emplace_back(data);
        ReadPrefabPlacement(store, *data->prefab, pool.prefabRotation, pool.prefabScale);
        if (data->spawnCount > 0) SpawnPoolObject(pool, data->spawnCount);
    }
}

// The limit is not consulted here: a spawnCount of 10 with a maxCount of 5 still makes ten copies,
// and the limit then only stops further growth.
void PoolBrain::SpawnPoolObject(PoolObjectClass& targetPoolObjectClass, int spawnCount) {
    for (int i = 0; i < spawnCount; ++i) {
        engine::SceneObject& copy = SpawnPoolObject(targetPoolObjectClass);
        copy.SetActive(false);
    }
}

engine::SceneObject& PoolBrain::SpawnPoolObject(PoolObjectClass& targetPoolObjectClass) {
    engine::SceneObject& copy = object().scene().Instantiate(*targetPoolObjectClass.data->prefab, &object());
    // A new copy enters the passive list even when it is about to be handed out, because
    // PassiveToActive accepts copies only from there.
    targetPoolObjectClass.passiveObjects.emplace_back(&copy);
    return copy;
}

// Compares text, not numbers, so a value without a registered name is looked for by its digits. If
// two pools share a name, the earlier one in `pools` is found.
PoolBrain::PoolObjectClass* PoolBrain::FindPool(Enum_PoolObject poolName) {
    const EnumValueName name(poolName);
    for (PoolObjectClass& pool : pools)
        if (pool.data->poolName == name.view()) return &pool;
    return nullptr;
}

// Public calls that name a pool come through here, so the lists they go on to read have just been
// cleared of dead handles.
PoolBrain::PoolObjectClass& PoolBrain::RequirePool(Enum_PoolObject poolName) {
    PoolObjectClass* pool = FindPool(poolName);
    if (!pool) throw MissingMemberError(Message(kNotFound, poolName));
    pool->ForgetDestroyed();
    return *pool;
}

engine::SceneObject& PoolBrain::RequireLevelRoot(Enum_PoolObject targetPoolName) const {
    engine::SceneObject* root = Level::LevelBrain::Require().currentLevelObject.Get();
    if (!root) throw std::runtime_error(Message(kNoLevelRoot, targetPoolName));
    return *root;
}

engine::SceneObject* PoolBrain::TakeObject(Enum_PoolObject targetPoolName) {
    PoolObjectClass& pool = RequirePool(targetPoolName);
    // The limit matters only when no passive copy is left, since reuse does not change the total.
    // With a maxCount of 3, three active and none passive, a limited pool throws; with two active
    // and one passive, the passive one is handed out.
    const bool grow = pool.passiveObjects.empty();
    if (grow && pool.IsFullCapacity()) throw MissingMemberError(Message(kFull, targetPoolName));
    // Resolved before a copy is made or moved, so that a missing level root leaves no
    // half-finished spawn behind.
    engine::SceneObject& levelRoot = RequireLevelRoot(targetPoolName);
    engine::SceneObject& target = grow ? SpawnPoolObject(pool) : *pool.passiveObjects.front();
    const engine::ObjectHandle handle(&target);
    PassiveToActive(pool, target, levelRoot);
    // OnSpawned may have destroyed it; nothing may be placed then.
    return handle.Get();
}

engine::SceneObject* PoolBrain::SpawnObject(Enum_PoolObject targetPoolName) {
    return TakeObject(targetPoolName);
}

engine::SceneObject* PoolBrain::SpawnObject(Enum_PoolObject targetPoolName, engine::SceneObject* parent) {
    engine::SceneObject* spawned = TakeObject(targetPoolName);
    if (spawned) spawned->SetParent(parent, true);
    return spawned;
}

engine::SceneObject* PoolBrain::SpawnObject(Enum_PoolObject targetPoolName, const glm::vec3& position) {
    engine::SceneObject* spawned = TakeObject(targetPoolName);
    if (spawned) spawned->SetPosition(position);
    return spawned;
}

engine::SceneObject* PoolBrain::SpawnObject(Enum_PoolObject targetPoolName, const glm::vec3& position,
                                            const glm::quat& rotation) {
    engine::SceneObject* spawned = TakeObject(targetPoolName);
    if (spawned) {
        spawned->SetPosition(position);
        spawned->SetRotation(rotation);
    }
    return spawned;
}

void PoolBrain::PassiveToActive(PoolObjectClass& _targetPoolObjectClass, engine::SceneObject& targetObject,
                                engine::SceneObject& levelRoot) {
    if (!Contains(_targetPoolObjectClass.passiveObjects, &targetObject))
        throw MissingMemberError(kWrongList + _targetPoolObjectClass.data->poolName);
    // The lists change before OnSpawned runs, so a behaviour that returns its own copy from there
    // finds it in the active list.
    MoveFirst(_targetPoolObjectClass.passiveObjects, _targetPoolObjectClass.activeObjects, targetObject);
    targetObject.SetParent(&levelRoot, true);
    targetObject.SetActive(true);
    if (auto* poolable = targetObject.FindComponent<IPoolable>()) poolable->OnSpawned();
}

void PoolBrain::ActiveToPassive(PoolObjectClass& _targetPoolObjectClass, engine::SceneObject& targetObject) {
    if (!Contains(_targetPoolObjectClass.activeObjects, &targetObject))
        throw MissingMemberError(kWrongList + _targetPoolObjectClass.data->poolName);
    // Moved before OnPooled runs, so a second return of the same copy from inside that call is
    // refused instead of repeated.
    MoveFirst(_targetPoolObjectClass.activeObjects, _targetPoolObjectClass.passiveObjects, targetObject);
    targetObject.SetParent(&object(), true);
    targetObject.SetLocalPosition(glm::vec3(0.0f));
    // The last user may have turned or scaled the copy; the next spawn must start from the
    // template's values.
    targetObject.SetRotation(_targetPoolObjectClass.prefabRotation);
    targetObject.SetLocalScale(_targetPoolObjectClass.prefabScale);
    // OnPooled may destroy the copy, so a handle taken beforehand tells whether it can still be
    // switched off.
    const engine::ObjectHandle handle(&targetObject);
    if (auto* poolable = targetObject.FindComponent<IPoolable>()) poolable->OnPooled();
    if (handle) targetObject.SetActive(false);
}

PoolBrain::PoolObjectClass& PoolBrain::RequireActive(Enum_PoolObject poolName,
                                                     engine::SceneObject* targetObject) {
    PoolObjectClass& pool = RequirePool(poolName);
    // Identity only: a caller's pointer to a destroyed copy matches no live entry.
    if (!Contains(pool.activeObjects, targetObject)) throw MissingFieldError(Message(kNotActive, poolName));
    return pool;
}

void PoolBrain::DestroyObject(Enum_PoolObject poolName, engine::SceneObject* targetObject) {
    PoolObjectClass& pool = RequireActive(poolName, targetObject);
    // RequireActive has already thrown for a null or unlisted pointer, so there is a live copy to
    // dereference.
    ActiveToPassive(pool, *targetObject);
}

void PoolBrain::DestroyObject(Enum_PoolObject poolName, engine::SceneObject* targetObject, float time) {
    // Checked now so that the caller gets the error at the call. The pool itself is not kept,
    // because the timer looks it up again by name.
    RequireActive(poolName, targetObject);
    StartRoutine(DestroyObjectTimer(poolName, engine::ObjectHandle(targetObject), time));
}

// The parameters are taken by value because the coroutine runs on after the call that started it
// has returned.
engine::Routine PoolBrain::DestroyObjectTimer(Enum_PoolObject poolName, engine::ObjectHandle targetObject,
                                              float time) {
    // A NaN delay would never come due and keep the copy out for good.
    co_await engine::WaitSeconds{std::isnan(time) ? 0.0f : time};
    // A copy that is no longer in the active list by now raises MissingFieldError from the
    // routine.
    DestroyObject(poolName, targetObject.Get());
}

void PoolBrain::ReturnAllActive(PoolObjectClass& pool) {
    // Starts from the front each round instead of keeping an iterator, which the erase and
    // OnPooled's own calls could invalidate. Each round takes one entry off, so three active
    // copies need three rounds if OnPooled spawns none.
    while (!pool.activeObjects.empty()) {
        if (engine::SceneObject* next = pool.activeObjects.front().Get())
            ActiveToPassive(pool, *next);
        else
            pool.activeObjects.erase(pool.activeObjects.begin());
    }
}

void PoolBrain::DestroyAllObjects() {
    // Dead handles need no clearing first, since ReturnAllActive drops those it meets.
    for (PoolObjectClass& pool : pools) ReturnAllActive(pool);
}

void PoolBrain::DestroyAllObjectsByPool(Enum_PoolObject poolName) {
    ReturnAllActive(RequirePool(poolName));
}

ENGINE_REFLECT(PoolBrain, "PoolBrain") {
    type.Operation("InitializeBrain", &PoolBrain::InitializeBrain)
        .Operation("DestroyAllObjects", &PoolBrain::DestroyAllObjects);
}

}  // namespace Ostrale::Core::Pool
