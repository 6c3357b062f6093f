#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "core/Singleton.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "services/Enum_PoolObject.h"
#include "services/PoolObjectData.h"

namespace Ostrale::Core::Pool {

// Keeps ready copies of object templates: SpawnObject hands one out under the current level
// root, DestroyObject gives it back. The pools never destroy a copy; "Destroy" here always
// means "return to the pool".
//
// The level manager destroys its level root, with every copy still handed out under it,
// without telling the pools. The lists hold handles, so such copies read as empty; they are
// dropped from both lists before a list is used, and a destroyed copy is never handed out.
class PoolBrain : public Ostrale::Helpers::Singleton<PoolBrain> {
public:
    // The run-time state of one pool. Every copy the pool made and that still exists stands
    // in exactly one of the two lists.
    class PoolObjectClass {
    public:
        explicit PoolObjectClass(std::shared_ptr<PoolObjectData> poolData) : data(std::move(poolData)) {}

        std::shared_ptr<PoolObjectData> data;
        std::vector<engine::ObjectHandle> activeObjects;
        std::vector<engine::ObjectHandle> passiveObjects;  // first in, first out

        int TotalCount() const { return static_cast<int>(activeObjects.size() + passiveObjects.size()); }
        bool IsFullCapacity() const { return data->isLimited && TotalCount() >= data->maxCount; }
        // Drops the copies that were destroyed with their parent, so the pool may grow again.
        void ForgetDestroyed();

    private:
        friend class PoolBrain;
        // The template root's own rotation and scale, which a returned copy gets back.
        glm::quat prefabRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 prefabScale{1.0f};
    };

    static constexpr const char* BasePath = "Assets/Resources/PoolObject/Datas/";
    static constexpr const char* LoadPath = "PoolObject/Datas/";

    std::vector<PoolObjectClass> pools;

    void InitializeBrain();

    // The copy that waited longest, or a new one while the pool may grow; the placement of a
    // form is applied after the copy's OnSpawned. Null only when OnSpawned destroyed the copy.
    engine::SceneObject* SpawnObject(Enum_PoolObject targetPoolName);
    engine::SceneObject* SpawnObject(Enum_PoolObject targetPoolName, engine::SceneObject* parent);
    engine::SceneObject* SpawnObject(Enum_PoolObject targetPoolName, const glm::vec3& position);
    engine::SceneObject* SpawnObject(Enum_PoolObject targetPoolName, const glm::vec3& position,
                                     const glm::quat& rotation);

    void DestroyObject(Enum_PoolObject poolName, engine::SceneObject* targetObject);
    void DestroyObject(Enum_PoolObject poolName, engine::SceneObject* targetObject, float time);
    void DestroyAllObjects();
    void DestroyAllObjectsByPool(Enum_PoolObject poolName);

private:
    void SpawnPoolObject(PoolObjectClass& targetPoolObjectClass, int spawnCount);
    engine::SceneObject& SpawnPoolObject(PoolObjectClass& targetPoolObjectClass);
    PoolObjectClass* FindPool(Enum_PoolObject poolName);
    PoolObjectClass& RequirePool(Enum_PoolObject poolName);
    engine::SceneObject* TakeObject(Enum_PoolObject targetPoolName);
    engine::SceneObject& RequireLevelRoot(Enum_PoolObject targetPoolName) const;
    void PassiveToActive(PoolObjectClass& _targetPoolObjectClass, engine::SceneObject& targetObject,
                         engine::SceneObject& levelRoot);
    void ActiveToPassive(PoolObjectClass& _targetPoolObjectClass, engine::SceneObject& targetObject);
    void ReturnAllActive(PoolObjectClass& pool);
    PoolObjectClass& RequireActive(Enum_PoolObject poolName, engine::SceneObject* targetObject);
    engine::Routine DestroyObjectTimer(Enum_PoolObject poolName, engine::ObjectHandle targetObject,
                                       float time);
};

}  // namespace Ostrale::Core::Pool
