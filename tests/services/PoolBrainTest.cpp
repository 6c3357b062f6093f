/*
 * Checks how the pool service hands out copies, takes them back and reports misuse. Build starts
 * an engine on a case folder, makes the service, a level brain and a level root, and then has the
 * service read its pools. A spawned copy moves from a pool's passive list to its active list and
 * hangs under the level root or a given parent; a return moves it back under the service. The
 * tests follow this through the two lists, the placement of the copies and the errors raised.
 * Errors from timed returns come up during Steps and land in errors_.
 */
#include <gmock/gmock.h>

#include <functional>
#include <glm/gtc/quaternion.hpp>

#include "PoolableProbe.h"
#include "ServicesFixture.h"
#include "core/level/LevelBrain.h"
#include "engine/DataError.h"
#include "engine/EulerAngles.h"
#include "services/MissingFieldError.h"
#include "services/PoolBrain.h"

using Ostrale::Core::MissingFieldError;
using Ostrale::Core::MissingMemberError;
using Ostrale::Core::Level::LevelBrain;
using Ostrale::Core::Pool::Enum_PoolObject;
using Ostrale::Core::Pool::PoolBrain;
using ::testing::ElementsAre;

namespace {

// Pools of the "pools" case, by the names their data gives them.
constexpr Enum_PoolObject kGrowing = Enum_PoolObject::MoneyText;  // empty, unlimited
constexpr Enum_PoolObject kNoRoom = Enum_PoolObject::zero;        // limited to 0
// A value cast from a number goes by its digits in the data and in messages, so this pool is
// called "2", while the two above are "MoneyText" and "zero".
const auto kPrewarmed = static_cast<Enum_PoolObject>(2);          // 5 made, limited to 3
const auto kPoolable = static_cast<Enum_PoolObject>(3);           // carries PoolableProbe
const auto kDuplicate = static_cast<Enum_PoolObject>(5);          // two pools of one name
const auto kVariant = static_cast<Enum_PoolObject>(6);            // template of a template
const auto kMissing = static_cast<Enum_PoolObject>(42);

// These texts are compared whole with what the service raises, so their spelling must stay the
// same as the service's. The pool's name is appended to them.
const std::string kNotFound = "[PoolBrain] Target Pool cant find with name : ";
const std::string kFull = "[PoolBrain] Target pool alredy reached full capacity : ";
const std::string kNotActive = "[PoolBrain] Target Object is not in this pools active list : ";

// E is named by the caller and F is deduced. An exception of another type passes through and fails
// the test, and a call that raises nothing gives a text that matches none of the expected
// messages.
template <class E, class F>
std::string MessageOf(F&& call) {
    try {
        call();
    } catch (const E& error) {
        return error.what();
    }
    return "(nothing raised)";
}

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class PoolBrainTest : public ServicesTest {
protected:
    // The pool service sits off the origin and turned, so that local and world placement differ.
    void Build(const std::string& caseFolder) {
        // The engine has to exist before scene() can be used.
        StartEngine(caseFolder);
        // The probe's notes live in a static list that outlasts a test, so those of an earlier
        // test in the same process must go. Clearing before the pools are built keeps any note
        // made during prewarming.
        PoolableProbe::Calls().clear();
        engine::SceneObject& services = scene().CreateObject("PoolBrain");
        services.SetPosition({10.0f, 0.0f, 0.0f});
        services.SetEulerAngles({0.0f, 45.0f, 0.0f});
        pool_ = &services.CreateComponent<PoolBrain>();
        levelBrain_ = &scene().CreateObject("LevelBrain").CreateComponent<LevelBrain>();
        NewLevelRoot();
        // Comes last, when the resources are in place and the service has its position and turn,
        // since prewarmed copies are made under it here.
        pool_->InitializeBrain();
    }
    // Can be called again after a level is destroyed, to give the level brain a new root. The
    // offset of 50 along z makes a copy placed relative to the root differ from one placed in the
    // world.
    engine::SceneObject& NewLevelRoot() {
        engine::SceneObject& root = scene().CreateObject("Level");
        root.SetPosition({0.0f, 0.0f, 50.0f});
        levelBrain_->currentLevelObject = &root;
        return root;
    }
    // The index is the pool's place in the loaded list, not its enum value: 0 is kGrowing, 1
    // kNoRoom, 2 kPrewarmed, 3 kPoolable, and 4 and 5 are the two pools named "5".
    PoolBrain::PoolObjectClass& Record(std::size_t index) { return pool_->pools.at(index); }
    // Turns handles into plain pointers, so that the matchers compare both the identity and the
    // order of the copies.
    static std::vector<engine::SceneObject*> Objects(const std::vector<engine::ObjectHandle>& list) {
        std::vector<engine::SceneObject*> out;
        for (const auto& handle : list) out.push_back(handle.Get());
        return out;
    }

    // Both stay null until Build has run; a test that starts the engine itself has to keep its own
    // reference.
    PoolBrain* pool_ = nullptr;
    LevelBrain* levelBrain_ = nullptr;
};

TEST_F(PoolBrainTest, WithoutPoolDataTheServiceSwitchesOffAndFindsNoPool) {
    Build("");
    EXPECT_FALSE(pool_->object().activeSelf());
    EXPECT_TRUE(pool_->pools.empty());
    // The service is switched off by now but can still be called, and it answers with an ordinary
    // not-found error.
    EXPECT_EQ(MessageOf<MissingMemberError>([&] { pool_->SpawnObject(Enum_PoolObject::MoneyText); }),
              kNotFound + "MoneyText");
}

TEST_F(PoolBrainTest, EveryOperationOnAnUnknownPoolRaisesTheNotFoundError) {
    Build("pools");
    // A copy that really is out is used as argument, so the pool's name is the one thing wrong in
    // the calls below.
    engine::SceneObject* copy = pool_->SpawnObject(kGrowing);
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"spawn", [&] { pool_->SpawnObject(kMissing); }},
        {"spawn under parent", [&] { pool_->SpawnObject(kMissing, copy); }},
        {"spawn at", [&] { pool_->SpawnObject(kMissing, glm::vec3(1.0f)); }},
        {"spawn at turned", [&] { pool_->SpawnObject(kMissing, glm::vec3(1.0f), glm::quat(1, 0, 0, 0)); }},
        {"return", [&] { pool_->DestroyObject(kMissing, copy); }},
        {"return later", [&] { pool_->DestroyObject(kMissing, copy, 1.0f); }},
        {"return all of pool", [&] { pool_->DestroyAllObjectsByPool(kMissing); }},
    };
    for (const auto& [name, call] : calls)
        EXPECT_EQ(MessageOf<MissingMemberError>(call), kNotFound + "42") << name;
    // The failed returns must leave the copy active in the pool it came from.
    EXPECT_THAT(Objects(Record(0).activeObjects), ElementsAre(copy));
}

TEST_F(PoolBrainTest, AnEmptyUnlimitedPoolMakesACopyForEachCallWhileTheOthersAreOut) {
    Build("pools");
    engine::SceneObject* first = pool_->SpawnObject(kGrowing);
    engine::SceneObject* second = pool_->SpawnObject(kGrowing);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    for (engine::SceneObject* copy : {first, second}) {
        EXPECT_TRUE(copy->activeSelf());
        EXPECT_EQ(copy->parent(), levelBrain_->currentLevelObject.Get());
    }
    EXPECT_EQ(Record(0).TotalCount(), 2);
    EXPECT_TRUE(Record(0).passiveObjects.empty());
}

TEST_F(PoolBrainTest, LimitedPoolsRaiseTheFullCapacityErrorWithoutChangingTheirLists) {
    Build("pools");
    // With a limit of 0 and no copy waiting, even the first call fails.
    EXPECT_EQ(MessageOf<MissingMemberError>([&] { pool_->SpawnObject(kNoRoom); }), kFull + "zero");
    EXPECT_EQ(Record(1).TotalCount(), 0);

    // Prewarming ignores maxCount: five copies wait, inactive, under the service.
    PoolBrain::PoolObjectClass& prewarmed = Record(2);
    ASSERT_EQ(prewarmed.passiveObjects.size(), 5u);
    for (const auto& copy : prewarmed.passiveObjects) {
        EXPECT_FALSE(copy->activeSelf());
        EXPECT_EQ(copy->parent(), &pool_->object());
    }
    // The limit of 3 holds back the making of new copies, not the use of waiting ones. All five go
    // out, and the sixth call would need a new copy with five already there, so it fails.
    for (int i = 0; i < 5; ++i) EXPECT_NE(pool_->SpawnObject(kPrewarmed), nullptr);
    EXPECT_EQ(MessageOf<MissingMemberError>([&] { pool_->SpawnObject(kPrewarmed); }), kFull + "2");
    EXPECT_EQ(prewarmed.activeObjects.size(), 5u);
    EXPECT_TRUE(prewarmed.passiveObjects.empty());
}

TEST_F(PoolBrainTest, ReturnedCopiesAreHandedOutAgainFirstInFirstOut) {
    Build("pools");
    engine::SceneObject* a = pool_->SpawnObject(kGrowing);
    engine::SceneObject* b = pool_->SpawnObject(kGrowing);
    // The passive list becomes a, b and is served from the front. Serving the latest return first
    // would give b before a.
    pool_->DestroyObject(kGrowing, a);
    pool_->DestroyObject(kGrowing, b);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(a->parent(), &pool_->object());
    EXPECT_EQ(pool_->SpawnObject(kGrowing), a);
    EXPECT_EQ(pool_->SpawnObject(kGrowing), b);
    EXPECT_EQ(Record(0).TotalCount(), 2);
}

TEST_F(PoolBrainTest, GivingBackWhatIsNotOutRaisesTheNotActiveError) {
    Build("pools");
    engine::SceneObject* copy = pool_->SpawnObject(kGrowing);
    engine::SceneObject* other = pool_->SpawnObject(kPrewarmed);
    // The copy is now waiting, so the first two calls below are second returns of it.
    pool_->DestroyObject(kGrowing, copy);
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"twice", [&] { pool_->DestroyObject(kGrowing, copy); }},
        {"twice, later", [&] { pool_->DestroyObject(kGrowing, copy, 1.0f); }},
        {"another pool's copy", [&] { pool_->DestroyObject(kGrowing, other); }},
        {"nothing", [&] { pool_->DestroyObject(kGrowing, nullptr); }},
    };
    for (const auto& [name, call] : calls)
        EXPECT_EQ(MessageOf<MissingFieldError>(call), kNotActive + "MoneyText") << name;
    // The copy is listed once: a refused second return must not add it again, or two callers could
    // be given the same object.
    EXPECT_THAT(Objects(Record(0).passiveObjects), ElementsAre(copy));
}

TEST_F(PoolBrainTest, ATimedReturnWaitsScaledTimeAndChecksAgainWhenItsTimeComes) {
    Build("pools");
    engine::SceneObject* later = pool_->SpawnObject(kGrowing);
    engine::SceneObject* byHand = pool_->SpawnObject(kGrowing);
    pool_->DestroyObject(kGrowing, later, 0.5f);
    pool_->DestroyObject(kGrowing, byHand, 0.5f);
    // This return happens at once and leaves the timed one for the same copy pending.
    pool_->DestroyObject(kGrowing, byHand);

    // Ten steps of 0.1 add up to 1 second, twice the delay, but count for nothing while the time
    // scale is 0.
    engine().time().SetTimeScale(0.0f);
    Steps(10);
    EXPECT_TRUE(later->activeSelf());
    engine().time().SetTimeScale(1.0f);
    // Six steps make 0.6 seconds, one step beyond the delay of 0.5.
    Steps(6);
    EXPECT_FALSE(later->activeSelf());
    // The copy returned by hand joined the list first. Its timed return then finds it no longer
    // active, which gives the single error below.
    EXPECT_THAT(Objects(Record(0).passiveObjects), ElementsAre(byHand, later));
    EXPECT_THAT(errors_, ElementsAre(kNotActive + "MoneyText"));
}

TEST_F(PoolBrainTest, ReturningAllGoesPoolByPoolAppendingEachInItsFormerActiveOrder) {
    Build("pools");
    std::vector<engine::SceneObject*> growing, prewarmed;
    for (int i = 0; i < 3; ++i) growing.push_back(pool_->SpawnObject(kGrowing));
    for (int i = 0; i < 2; ++i) prewarmed.push_back(pool_->SpawnObject(kPrewarmed));
    // Has to be taken after the spawns and before the return: two of the five prewarmed copies are
    // out, so three are listed here, and the two are expected behind them.
    std::vector<engine::SceneObject*> waiting = Objects(Record(2).passiveObjects);

    pool_->DestroyAllObjects();
    EXPECT_EQ(Objects(Record(0).passiveObjects), growing);
    waiting.insert(waiting.end(), prewarmed.begin(), prewarmed.end());
    EXPECT_EQ(Objects(Record(2).passiveObjects), waiting);
    for (std::size_t i : {0u, 2u}) EXPECT_TRUE(Record(i).activeObjects.empty());

    growing.push_back(pool_->SpawnObject(kGrowing));
    pool_->DestroyAllObjectsByPool(kGrowing);
    EXPECT_TRUE(Record(0).activeObjects.empty());
}

TEST_F(PoolBrainTest, OnlyTheFirstPoolOfADuplicatedNameIsUsed) {
    Build("pools");
    // Makes sure that the data really holds two pools of one name, without which the rest would
    // show nothing.
    ASSERT_EQ(Record(4).data->poolName, "5");
    ASSERT_EQ(Record(5).data->poolName, "5");
    EXPECT_NE(pool_->SpawnObject(kDuplicate), nullptr);
    // The first pool is used up after one copy. The call fails although the second pool has two
    // copies waiting, so there is no falling back to it.
    EXPECT_EQ(MessageOf<MissingMemberError>([&] { pool_->SpawnObject(kDuplicate); }), kFull + "5");
    EXPECT_EQ(Record(5).passiveObjects.size(), 2u);
    EXPECT_TRUE(Record(5).activeObjects.empty());
}

TEST_F(PoolBrainTest, SpawnFormsPlaceTheCopyAndAReturnedCopyGetsTheTemplatePlacementBack) {
    Build("pools");
    engine::SceneObject& holder = scene().CreateObject("Holder");
    holder.SetPosition({0.0f, 5.0f, 0.0f});
    const glm::quat turned = engine::EulerToQuat({0.0f, 0.0f, 30.0f});

    // Starts under a parent other than the level root, so that the next spawn of the same copy has
    // to move it there.
    engine::SceneObject* underParent = pool_->SpawnObject(kVariant, &holder);
    EXPECT_EQ(underParent->parent(), &holder);
    pool_->DestroyObject(kVariant, underParent);

    engine::SceneObject* placed = pool_->SpawnObject(kVariant, glm::vec3(4.0f, 0.0f, 0.0f), turned);
    EXPECT_EQ(placed, underParent);
    EXPECT_EQ(placed->parent(), levelBrain_->currentLevelObject.Get());
    // The point is meant in the world: taken relative to the level root it would read (4, 0, 50).
    ExpectNear(placed->position(), {4.0f, 0.0f, 0.0f});
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(glm::abs(glm::dot(placed->rotation(), turned)), 1.0f, 1e-5f);

    // Scale and position are spoiled on purpose, so that the values checked below can come only
    // from the return.
    placed->SetLocalScale(glm::vec3(9.0f));
    placed->SetPosition({-7.0f, 1.0f, 2.0f});
    pool_->DestroyObject(kVariant, placed);
    // The variant keeps the rotation of the template it copies and sets its own scale.
    ExpectNear(placed->localPosition(), glm::vec3(0.0f));
    ExpectNear(placed->localScale(), glm::vec3(3.0f));
    // The rotation is compared in the world, unlike position and scale. Under a service turned by
    // 45 degrees about y, a local turn of 90 would read 135 here.
    EXPECT_NEAR(glm::abs(glm::dot(placed->rotation(), engine::EulerToQuat({0.0f, 90.0f, 0.0f}))), 1.0f,
                1e-5f);
    EXPECT_FALSE(placed->activeSelf());

    engine::SceneObject* atPoint = pool_->SpawnObject(kVariant, glm::vec3(0.0f, 0.0f, 8.0f));
    ExpectNear(atPoint->position(), {0.0f, 0.0f, 8.0f});
}

TEST_F(PoolBrainTest, PoolCallbacksReachOnlyTheRootAndSpawnedComesBeforePlacement) {
    Build("pools");
    // Read while the copy still waits, because the spawn moves it.
    const glm::vec3 waitingAt = Record(3).passiveObjects.front()->position();
    engine::SceneObject* copy = pool_->SpawnObject(kPoolable, glm::vec3(5.0f, 0.0f, 0.0f));
    copy->SetPosition({6.0f, 0.0f, 0.0f});
    pool_->DestroyObject(kPoolable, copy);

    const auto& calls = PoolableProbe::Calls();
    // One note for the spawn and one for the return. Build clears the list before the pools are
    // made, so this also shows that prewarming calls neither callback.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].what, "spawned");
    EXPECT_EQ(calls[0].object, "Poolable");
    EXPECT_TRUE(calls[0].active);
    // The callback still sees the waiting place and not (5, 0, 0), so code in OnSpawned cannot
    // rely on the requested position.
    ExpectNear(calls[0].position, waitingAt);
    EXPECT_EQ(calls[1].what, "pooled");
    // On a return the callback runs before the copy is switched off.
    EXPECT_TRUE(calls[1].active);
    EXPECT_FALSE(copy->activeSelf());
}

TEST_F(PoolBrainTest, CopiesDestroyedWithTheLevelAreDroppedAndNeverHandedOut) {
    Build("pools");
    engine::SceneObject* keptOut = pool_->SpawnObject(kGrowing);
    engine::SceneObject* timed = pool_->SpawnObject(kGrowing);
    pool_->DestroyObject(kGrowing, timed, 0.2f);
    // Empties the passive list, so that all five copies hang under the level and go with it.
    for (int i = 0; i < 5; ++i) pool_->SpawnObject(kPrewarmed);
    // A plain pointer cannot tell that its object is gone, but the handle can.
    engine::ObjectHandle keptOutHandle(keptOut);

    scene().Destroy(*levelBrain_->currentLevelObject, true);
    EXPECT_FALSE(keptOutHandle);
    NewLevelRoot();

    // The limited pool lost its copies with the level, so it may make new ones.
    for (int i = 0; i < 3; ++i) {
        engine::SceneObject* fresh = pool_->SpawnObject(kPrewarmed);
        ASSERT_NE(fresh, nullptr);
        EXPECT_FALSE(fresh->destroyed());
    }
    // Three new copies fill the limit of 3; the five lost ones no longer count.
    EXPECT_EQ(MessageOf<MissingMemberError>([&] { pool_->SpawnObject(kPrewarmed); }), kFull + "2");

    pool_->DestroyAllObjects();
    EXPECT_EQ(Record(2).passiveObjects.size(), 3u);
    EXPECT_EQ(Record(0).TotalCount(), 0);
    engine::SceneObject* next = pool_->SpawnObject(kGrowing);
    EXPECT_FALSE(next->destroyed());
    EXPECT_NE(next, keptOut);
    // Four steps make 0.4 seconds, past the 0.2 of the timed return. Its copy went with the level,
    // so it ends in a not-active error.
    Steps(4);
    EXPECT_THAT(errors_, ElementsAre(kNotActive + "MoneyText"));
}

TEST_F(PoolBrainTest, SpawningWithoutALevelRootRaisesBeforeAnyListChanges) {
    Build("pools");
    levelBrain_->currentLevelObject.Reset();
    // This pool has copies waiting, while the growing one below would have to make one. Both ways
    // must check for the level root before they touch a list.
    EXPECT_EQ(MessageOf<std::runtime_error>([&] { pool_->SpawnObject(kPrewarmed); }),
              "[PoolBrain] There is no current level object to spawn under : 2");
    EXPECT_EQ(MessageOf<std::runtime_error>([&] { pool_->SpawnObject(kGrowing); }),
              "[PoolBrain] There is no current level object to spawn under : MoneyText");
    EXPECT_EQ(Record(2).passiveObjects.size(), 5u);
    EXPECT_EQ(Record(0).TotalCount(), 0);
}

TEST_F(PoolBrainTest, APoolDescriptionWithoutTemplateFailsBeforeAnyPoolIsBuilt) {
    // Build is not used because it would call InitializeBrain outside the try block.
    StartEngine("noprefab");
    PoolBrain& pool = scene().CreateObject("PoolBrain").CreateComponent<PoolBrain>();
    try {
        pool.InitializeBrain();
        // Reached when nothing was raised; FAIL also leaves the test.
        FAIL() << "no error";
    } catch (const engine::DataError& error) {
        EXPECT_THAT(error.file(), ::testing::HasSubstr("02_NoPrefab"));
        EXPECT_EQ(error.field(), "prefab");
    }
    EXPECT_TRUE(pool.pools.empty());
    EXPECT_TRUE(pool.object().children().empty());
}

}  // namespace
