#include <fstream>

#include "EngineFixture.h"
#include "engine/ResourceStore.h"
#include "engine/Scene.h"

using engine::SceneObject;

// A copy prepared ahead and taken later must be indistinguishable from one built when it is
// taken: the same callbacks in the same order, ticking after what was made before it, placed
// under its parent as the template says.
TEST_F(EngineTest, APreparedCopyIsTakenAsIfItWereBuiltThen) {
    auto pair = engine().resources().LoadTemplate("Templates/Pair");
    ASSERT_TRUE(pair);
    std::vector<std::string> journals[2];
    for (const bool prepared : {false, true}) {
        SCOPED_TRACE(prepared ? "prepared" : "built");
        SceneObject& parent = scene().CreateObject("Parent");
        parent.SetPosition({10, 0, 0});
        SceneObject& before = AddRecorder("before").object();
        const std::size_t roots = scene().roots().size();
        if (prepared) {
            scene().Prepare(*pair, 2, &parent);
            EXPECT_EQ(scene().PreparedCount(*pair), 2u);
            // Waiting copies are out of every search and have run no callback.
            EXPECT_EQ(scene().FindByName("Inner"), nullptr);
            EXPECT_EQ(scene().roots().size(), roots);
            EXPECT_EQ(scene().Active<Recorder>().size(), 1u);
        }
        SceneObject& after = AddRecorder("after").object();
        journal().clear();
        SceneObject& copy = scene().Instantiate(*pair, &parent);
        EXPECT_EQ(copy.parent(), &parent);
        EXPECT_EQ(copy.localPosition(), glm::vec3(1, 2, 3));
        EXPECT_EQ(copy.position(), glm::vec3(11, 2, 3));
        EXPECT_EQ(copy.FindComponent<Linker>()->target.Get(), copy.FindChild("Inner"));
        EXPECT_EQ(scene().FindByName("Inner"), copy.FindChild("Inner"));
        Steps(2);
        // The copy ticks last, as one built after the others.
        EXPECT_EQ((std::vector<std::string>(journal().end() - 3, journal().end())),
                  (std::vector<std::string>{"before:late", "after:late", "inner:late"}));
        scene().Destroy(copy);
        Steps(1);
        // Physics ticks left out: how many fall in a frame depends on the clock's phase, which
        // the second pass starts from where the first left it.
        std::erase_if(journal(), [](const std::string& entry) { return entry.ends_with(":physics"); });
        journals[prepared] = journal();
        if (prepared) {
            EXPECT_EQ(scene().PreparedCount(*pair), 1u);
        }
        for (SceneObject* object : {&before, &after, &parent}) scene().Destroy(*object);
        Steps(1);
    }
    EXPECT_EQ(journals[1], journals[0]);
    EXPECT_EQ(journals[0].front(), "inner:create");
}

TEST_F(EngineTest, APreparedCopyIsHandedOutOnceAndAReloadedTemplateIsPreparedAgain) {
    const std::filesystem::path root = home_ / "overlay";
    const std::filesystem::path file = root / "Templates" / "Tagged.json";
    std::filesystem::create_directories(file.parent_path());
    auto write = [&](const std::string& tag) {
        std::ofstream(file) << R"({"root": {"name": "Tagged", "tag": ")" << tag << R"("}})";
    };
    write("Old");
    engine().resources().roots().AddRoot(root);
    auto tagged = engine().resources().LoadTemplate("Templates/Tagged");
    ASSERT_TRUE(tagged);

    scene().Prepare(*tagged, 1);
    SceneObject& first = scene().Instantiate(*tagged);
    SceneObject& second = scene().Instantiate(*tagged);  // none waits: built
    EXPECT_NE(&first, &second);
    EXPECT_EQ(scene().PreparedCount(*tagged), 0u);
    engine::ObjectHandle taken(&first);
    scene().Destroy(first);
    EXPECT_FALSE(taken);

    scene().Prepare(*tagged, 1);
    write("New");
    ASSERT_EQ(engine().resources().Reload("Templates/Tagged"), "");
    EXPECT_EQ(scene().PreparedCount(*tagged), 0u) << "the waiting copy is of the old version";
    EXPECT_EQ(scene().Instantiate(*tagged).tag(), "New");
    scene().Prepare(*tagged, 1);
    EXPECT_EQ(scene().PreparedCount(*tagged), 1u);
    EXPECT_EQ(scene().Instantiate(*tagged).tag(), "New");
}

// Takes a copy from inside its own frame tick, once.
class Taker : public engine::Behaviour {
public:
    std::shared_ptr<const engine::ObjectTemplate> what;
    void OnFrame() override {
        if (what) object().scene().Instantiate(*std::exchange(what, nullptr));
    }
};

TEST_F(EngineTest, TakingAPreparedCopyDuringATickSkipsNoOtherBehavioursTick) {
    auto pair = engine().resources().LoadTemplate("Templates/Pair");
    ASSERT_TRUE(pair);
    scene().Prepare(*pair, 1);  // listed before the taker: its run moves past the taker
    Taker& taker = scene().CreateObject("taker").CreateComponent<Taker>();
    Recorder& next = AddRecorder("next");
    Recorder& last = AddRecorder("last");
    Steps(1);
    taker.what = pair;
    Steps(1);
    EXPECT_EQ(next.frames, 2);
    EXPECT_EQ(last.frames, 2);
    EXPECT_EQ(scene().PreparedCount(*pair), 0u);
}
