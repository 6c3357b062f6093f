/*
 * Keeps a journal of the colliders that enter and leave the index of active components, and
 * compares it after each kind of change: enabling, switching objects on or off, moving, destroying
 * and unloading. ColliderWatcher signs up in its constructor and off in its destructor. The tests
 * read the journal right after a change, with no frame in between, so watchers have to be told
 * within the call that makes the change.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/physics/BoxCollider.h"

namespace {

using engine::BoxCollider;
using engine::Collider;
using engine::SceneObject;
using Journal = std::vector<std::string>;

// Writes "+name" when a collider joins the index and "-name" when it leaves, and checks that
// the index already says so when it is told.
class ColliderWatcher {
public:
    explicit ColliderWatcher(engine::Engine& engine) : engine_(engine) {
        engine.componentWatchers().Watch<Collider, &ColliderWatcher::Joined, &ColliderWatcher::Left>(*this);
    }
    ~ColliderWatcher() { engine_.componentWatchers().Unwatch(this); }
    // The watch is tied to this object's address; a copy would have none of its own.
    ColliderWatcher(const ColliderWatcher&) = delete;
    ColliderWatcher& operator=(const ColliderWatcher&) = delete;
    Journal journal;
    bool indexAgreed = true;

private:
    void Joined(Collider& collider) { Note('+', collider, true); }
    void Left(Collider& collider) { Note('-', collider, false); }
    // Reads the name and the scene through the collider, so both must still be there when a leave
    // is told, even on destroy or unload. One wrong answer keeps indexAgreed false for good.
    void Note(char sign, Collider& collider, bool listed) {
        journal.push_back(sign + collider.object().name());
        auto active = collider.object().scene().Active<Collider>();
        indexAgreed = indexAgreed && (std::find(active.begin(), active.end(), &collider) != active.end()) == listed;
    }
    engine::Engine& engine_;
};

class ComponentWatchersTest : public EngineTest {
protected:
    BoxCollider& Box(const std::string& name, SceneObject* parent = nullptr) {
        return scene().CreateObject(name, parent).CreateComponent<BoxCollider>();
    }
    void ReplaceScene() {
        auto next = std::make_unique<engine::Scene>(engine(), "next");
        next->BeginBatch();  // as a built scene arrives
        engine().ReplaceScene(std::move(next));
    }
};

// A derived type reaches the watchers of its registered base once per change, in the order the
// changes happen, whatever makes the change.
TEST_F(ComponentWatchersTest, TellsEachJoinAndLeaveOfADerivedTypeInOrder) {
    ColliderWatcher watcher(engine());
    BoxCollider& a = Box("a");
    SceneObject& group = scene().CreateObject("group");
    Box("b", &group);
    Box("c", &group);
    SceneObject& hidden = scene().CreateObject("hidden");
    hidden.SetActive(false);
    Box("d", &hidden);
    EXPECT_EQ(watcher.journal, (Journal{"+a", "+b", "+c"}));
    EXPECT_EQ(scene().Active<Collider>().size(), 3u);

    struct Step {
        const char* what;
        std::function<void()> change;
        Journal told;
    };
    // Each step starts from what the last one left, so their order matters. Once a has moved under
    // hidden, switching hidden on tells d first, then a, which joined that parent later. By the
    // unload the colliders of group and a are gone, and d alone is left to leave.
    const std::vector<Step> steps = {
        {"disable", [&] { a.SetEnabled(false); }, {"-a"}},
        {"disable again", [&] { a.SetEnabled(false); }, {}},
        {"enable", [&] { a.SetEnabled(true); }, {"+a"}},
        {"switch off the parent", [&] { group.SetActive(false); }, {"-b", "-c"}},
        {"switch on the parent", [&] { group.SetActive(true); }, {"+b", "+c"}},
        {"move under an inactive parent", [&] { a.object().SetParent(&hidden); }, {"-a"}},
        {"switch that parent on", [&] { hidden.SetActive(true); }, {"+d", "+a"}},
        {"destroy an object", [&] { scene().Destroy(group); }, {"-b", "-c"}},
        {"destroy a component", [&] { scene().Destroy(a); }, {"-a"}},
        {"unload the scene", [&] { ReplaceScene(); }, {"-d"}},
    };
    for (const Step& step : steps) {
        watcher.journal.clear();
        step.change();
        EXPECT_EQ(watcher.journal, step.told) << step.what;
    }
    EXPECT_TRUE(watcher.indexAgreed);
}

TEST_F(ComponentWatchersTest, AnEndedWatchHearsNothingMore) {
    ColliderWatcher kept(engine());
    {
        ColliderWatcher ended(engine());
        // The destructor calls Unwatch a second time, so ending a watch that has already ended
        // must do no harm.
        engine().componentWatchers().Unwatch(&ended);
        Box("a");
        EXPECT_TRUE(ended.journal.empty());
    }
    Box("b").SetEnabled(false);
    EXPECT_EQ(kept.journal, (Journal{"+a", "+b", "-b"}));
}

}  // namespace
