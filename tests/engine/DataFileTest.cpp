#include <gtest/gtest.h>
#include <fstream>

#include "EngineFixture.h"
#include "engine/DataError.h"
#include "engine/TypeRegistry.h"

using engine::SceneObject;

enum class TestKind { First, Second };
ENGINE_ENUM_NAMES(TestKind, "First", "Second");

class TestNumbers : public engine::DataAsset {
public:
    std::vector<int> values;
    std::string name;
    // The default differs from the Second that Assets/Numbers gives, so a kind that was never read
    // would show in the test.
    TestKind kind = TestKind::First;
};

ENGINE_REFLECT(TestNumbers, "TestNumbers") {
    ENGINE_FIELDS(type, values, name, kind);
}

// References inside a list and inside records of a list, which the store compiles to slots of
// the file's objects along with the plain ones.
struct ProbeLink {
    // A file writes this as an object id, or as an id with a path that leads to an object below
    // it.
    engine::Handle<SceneObject> to;
    int weight = 0;
};
ENGINE_REFLECT(ProbeLink, "ProbeLink") { ENGINE_FIELDS(type, to, weight); }

class ReferenceProbe : public engine::Behaviour {
public:
    std::vector<engine::Handle<SceneObject>> targets;
    std::vector<ProbeLink> links;
};
ENGINE_REFLECT(ReferenceProbe, "ReferenceProbe") { ENGINE_FIELDS(type, targets, links); }

TEST_F(EngineTest, ATemplateCopyRefersToItsOwnObjects) {
    auto pair = engine().resources().LoadTemplate("Templates/Pair");
    ASSERT_TRUE(pair);
    SceneObject& a = scene().Instantiate(*pair, {5, 0, 0}, glm::quat(1, 0, 0, 0));
    SceneObject& b = scene().Instantiate(*pair);
    // With two copies of one template, a reference that led into the other copy or back to the
    // template would differ from the copy's own Inner.
    for (SceneObject* copy : {&a, &b}) {
        auto* linker = copy->FindComponent<Linker>();
        ASSERT_NE(linker, nullptr);
        EXPECT_EQ(linker->target.Get(), copy->FindChild("Inner"));
        EXPECT_EQ(&linker->recorder->object(), copy->FindChild("Inner"));
        EXPECT_EQ(linker->numbers, (std::vector<int>{1, 2}));
        EXPECT_EQ(copy->tag(), "Number");
    }
    // A position given to Instantiate replaces the template's own, (1, 2, 3), which the copy made
    // without one keeps.
    EXPECT_EQ(a.position(), glm::vec3(5, 0, 0));
    EXPECT_EQ(b.position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(engine().resources().LoadTemplate("Templates/Pair"), pair);  // loaded once
}

TEST_F(EngineTest, ANestedTemplateTakesItsOverridesAndPlacement) {
    auto holder = engine().resources().LoadTemplate("Templates/Holder");
    ASSERT_TRUE(holder);
    SceneObject& root = scene().Instantiate(*holder);
    SceneObject* pair = root.FindChild("PairCopy");
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->localPosition(), glm::vec3(0, 0, 10));
    EXPECT_EQ(pair->FindComponent<Linker>()->number, 9);
    EXPECT_EQ(pair->FindChild("Inner")->FindComponent<Recorder>()->label, "overridden");
    // The outer template's own reference reaches an object inside the nested copy.
    EXPECT_EQ(root.FindComponent<Linker>()->target.Get(), pair->FindChild("Inner"));
    // Creation ran after every field was set.
    EXPECT_EQ(journal(), std::vector<std::string>{"overridden:create"});
}

// A copy is built by the places its first build found, so each copy's override and reference
// paths must lead into that copy, and a reload that moves the target within the nested
// template must be followed: here a sibling comes before the overridden "Inner".
TEST_F(EngineTest, EveryCopyOfANestedTemplateFindsItsOwnTargetsAlsoAfterAReload) {
    const std::filesystem::path root = home_ / "overlay";
    const std::filesystem::path pairFile = root / "Templates" / "Pair.json";
    std::filesystem::create_directories(pairFile.parent_path());
    const std::string inner = R"({"id": 2, "name": "Inner", "components": [{"type": "Recorder", "fields": {"label": "inner"}}]})";
    const std::string before = R"({"name": "Before", "components": [{"type": "Linker"}, {"type": "Recorder", "fields": {"label": "before"}}]})";
    const auto pair = [&](const std::string& children) {
        return R"({"root": {"id": 1, "name": "Pair", "components": [{"type": "Linker", "fields": {"target": 2}}],
                  "children": [)" + children + "]}}";
    };
    std::ofstream(pairFile) << pair(inner);
    engine().resources().roots().AddRoot(root);
    const auto holder = engine().resources().LoadTemplate("Templates/Holder");
    ASSERT_TRUE(holder);

    for (const std::string& children : {std::string(), before + ", " + inner}) {
        if (!children.empty()) {
            std::ofstream(pairFile) << pair(children);
            ASSERT_EQ(engine().resources().Reload("Templates/Pair"), "");
        }
        for (int copy = 0; copy < 2; ++copy) {
            SCOPED_TRACE((children.empty() ? "as loaded, copy " : "reloaded, copy ") + std::to_string(copy));
            SceneObject& made = scene().Instantiate(*holder);
            SceneObject* pairCopy = made.FindChild("PairCopy");
            ASSERT_NE(pairCopy, nullptr);
            SceneObject* innerCopy = pairCopy->FindChild("Inner");
            ASSERT_NE(innerCopy, nullptr);
            EXPECT_EQ(made.FindComponent<Linker>()->target.Get(), innerCopy);
            EXPECT_EQ(pairCopy->FindComponent<Linker>()->number, 9);
            EXPECT_EQ(innerCopy->FindComponent<Recorder>()->label, "overridden");
            if (SceneObject* sibling = pairCopy->FindChild("Before")) {
                EXPECT_EQ(sibling->FindComponent<Recorder>()->label, "before");
                EXPECT_EQ(sibling->FindComponent<Linker>()->number, 0);
            }
        }
    }
}

TEST_F(EngineTest, ASceneFileReplacesTheSceneAndCreatesActiveObjectsOnly) {
    std::string loaded;
    engine().onSceneLoaded = [&](const std::string& name) { loaded = name; };
    AddRecorder("old");
    engine().LoadScene("Smoke");
    EXPECT_EQ(loaded, "Smoke");
    // The old scene is taken down before the new objects are created, so old:destroyed stands
    // before First:create.
    EXPECT_EQ(journal(), (std::vector<std::string>{"old:create", "old:destroyed", "First:create", "overridden:create"}));
    SceneObject* second = scene().FindByPath("Second");
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->activeInHierarchy());
    // An inactive object still has its fields set and its references resolved.
    EXPECT_EQ(second->FindComponent<Linker>()->target.Get(), scene().FindByPath("First"));
    EXPECT_NE(scene().FindByPath("Holder/PairCopy/Inner"), nullptr);
}

// Names a template, as a level names its content.
class ContentRef : public engine::DataAsset {
public:
    engine::TemplateRef content;
};
ENGINE_REFLECT(ContentRef, "ContentRef") { ENGINE_FIELDS(type, content); }

// A template a field names is found when the field is read and read only on first use, where
// its first copy is its check: a malformed one is refused there, every time, with the message
// loading it would give, and nothing of it stays.
TEST_F(EngineTest, ATemplateAFieldNamesIsReadAndCheckedOnFirstUse) {
    engine::ResourceStore& store = engine().resources();
    const struct {
        const char* asset;
        const char* file;
        const char* object;
        const char* field;
        const char* problem;
    } refused[] = {
        {"Refers/BrokenContent", "Broken/WrongType.json", "A", "number", "expected a whole number"},
        {"Refers/LoopContent", "Broken/Loop.json", "A/children[0]", "template", "contains itself"},
        // The first copy is the check of the templates it nests, loaded on the way; when it
        // fails, they go back to waiting with it, the good one too.
        {"Refers/NestsBrokenContent", "Broken/WrongType.json", "A", "number", "expected a whole number"},
        {"Refers/NestsLoopContent", "Broken/Loop.json", "A/children[0]", "template", "contains itself"},
        {"Refers/FailsAfterPairContent", "Broken/FailsAfterPair.json", "Bad", "number", "expected a whole number"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.asset);
        const auto broken = store.Load<ContentRef>(c.asset);
        ASSERT_TRUE(broken && broken->content);
        EXPECT_FALSE(broken->content->loaded());
        // A copy built now, then one made ahead.
        for (int use = 0; use < 2; ++use) {
            try {
                if (use == 0) scene().Instantiate(*broken->content);
                else scene().Prepare(*broken->content, 1);
                ADD_FAILURE() << "a malformed template was copied";
            } catch (const engine::DataError& error) {
                EXPECT_NE(error.file().find(c.file), std::string::npos) << error.what();
                EXPECT_EQ(error.objectName(), c.object) << error.what();
                EXPECT_EQ(error.field(), c.field) << error.what();
                EXPECT_NE(error.problem().find(c.problem), std::string::npos) << error.what();
            }
            EXPECT_TRUE(scene().roots().empty());
            EXPECT_FALSE(broken->content->loaded());
        }
    }
    EXPECT_EQ(store.WaitingTemplates(),
              (std::vector<std::string>{"Broken/FailsAfterPair", "Broken/Loop", "Broken/NestsLoop",
                                        "Broken/NestsWrongType", "Broken/WrongType", "Templates/Pair"}));
    EXPECT_THROW(store.LoadTemplate("Broken/WrongType"), engine::DataError);

    const auto good = store.Load<ContentRef>("Refers/GoodContent");
    ASSERT_TRUE(good && good->content);
    SceneObject& copy = scene().Instantiate(*good->content, {0, 0, 5}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(copy.tag(), "Number");
    EXPECT_EQ(copy.position(), glm::vec3(0, 0, 5));
    EXPECT_EQ(copy.FindComponent<Linker>()->target.Get(), copy.FindChild("Inner"));
    EXPECT_TRUE(good->content->loaded());
    // The same template for every reference and for a load by path.
    EXPECT_EQ(store.LoadTemplate("Templates/Pair"), good->content);

    try {
        store.Load<ContentRef>("Refers/MissingContent");
        ADD_FAILURE() << "a reference to no file loaded";
    } catch (const engine::DataError& error) {
        EXPECT_EQ(error.field(), "content") << error.what();
        EXPECT_NE(error.problem().find("Templates/Nowhere"), std::string::npos) << error.what();
    }
}

TEST_F(EngineTest, DataAssetsLoadOnceWithEnumsByName) {
    auto numbers = engine().resources().Load<TestNumbers>("Assets/Numbers");
    ASSERT_TRUE(numbers);
    EXPECT_EQ(numbers->values, (std::vector<int>{3, 1, 4}));
    EXPECT_EQ(numbers->kind, TestKind::Second);
    EXPECT_EQ(engine().resources().Load<TestNumbers>("Assets/Numbers"), numbers);
    // A missing asset gives null, whereas a path that leaves the root throws.
    EXPECT_EQ(engine().resources().Load<TestNumbers>("Assets/Missing"), nullptr);
    EXPECT_EQ(engine().resources().LoadAll<TestNumbers>("Assets").size(), 1u);
}

TEST_F(EngineTest, BadFilesNameTheFileTheObjectAndTheField) {
    struct Case {
        const char* path;
        const char* object;
        const char* field;
        const char* problem;
    };
    const Case cases[] = {
        {"Broken/UnknownType", "A", "components[0].type", "unknown component type 'Nope'"},
        {"Broken/UnknownField", "A", "components[0].fields.numbr", "unknown field of Linker"},
        {"Broken/WrongType", "A", "number", "expected a whole number, found a string"},
        {"Broken/Dangling", "A", "target", "refers to object id 7, which this file does not have"},
        {"Broken/TooBig", "A", "number", "does not fit a 32-bit integer"},
        {"Broken/FourNumbers", "A", "position", "expected a list of 3 numbers, found a list of 4"},
        {"Broken/MissingComponent", "B", "recorder", "has no component of the needed type"},
        {"Broken/BadJson", "", "", "is not valid JSON: line 2, column 1: syntax error while parsing array"},
        {"Broken/Loop", "A/children[0]", "template", "contains itself"},
        // A copied object keeps its original's name: a path to the name could mean either.
        {"Broken/OverridesEitherA", "TwoAs", "overrides[0].path",
         "two objects of the template are called 'A', so the path 'A' could mean either"},
        {"Broken/RefersToEitherA", "R", "target", "refers to 'A' below object id 1, where two objects are called 'A'"},
    };
    for (const Case& c : cases) {
        try {
            engine().resources().LoadTemplate(c.path);
            ADD_FAILURE() << c.path << " loaded";
        } catch (const engine::DataError& error) {
            EXPECT_NE(error.file().find(std::string(c.path) + ".json"), std::string::npos) << error.what();
            EXPECT_EQ(error.objectName(), c.object) << error.what();
            EXPECT_EQ(error.field(), c.field) << error.what();
            EXPECT_NE(error.problem().find(c.problem), std::string::npos) << error.what();
        }
        // Nothing of a failed file is kept or left in the scene.
        EXPECT_TRUE(scene().roots().empty());
    }
}

// The reader takes strict JSON in UTF-8 and nothing else; whole numbers that fit 64 bits stay
// whole, others are doubles.
TEST_F(EngineTest, TheReaderTakesStrictJsonOnly) {
    const struct {
        const char* text;
        const char* name;  // the root's name once read, or empty when refused
    } cases[] = {
        {"\xEF\xBB\xBF{\"root\": {\"name\": \"bom\"}}", "bom"},
        {R"({"root": {"name": "caf\u00e9 \ud83d\ude00 \"\\\/\t"}})", "caf\xC3\xA9 \xF0\x9F\x98\x80 \"\\/\t"},
        {"{\"root\": {\"name\": \"\xE2\x82\xAC\"}}", "\xE2\x82\xAC"},
        {"{\"root\":\n  {\"name\": 01}}", ""},
        {R"({"root": {"name": "a",}})", ""},
        {R"({"root": {"children": [1,]}})", ""},
        {R"({"root": {"rotation": [1.]}})", ""},
        {R"({"root": {"name": "\ud83d"}})", ""},
        {R"({"root": {"name": "\x"}})", ""},
        {"{\"root\": {\"name\": \"\xC0\xAF\"}}", ""},
        {"{\"root\": {\"name\": \"\xED\xA0\x80\"}}", ""},
        {"{\"root\": {\"name\": \"a\tb\"}}", ""},
        {R"({"root": {"name": tru}})", ""},
        {R"({"root": {"name": "a"}} x)", ""},
        {R"({"root": {"name": "a")", ""},
        // Space between tokens is read as the file has it: it parts two numbers or a literal,
        // it stays inside strings, and a byte order mark after it is refused.
        {R"({"root": {"name": "n", "scale": [1 2, 3]}})", ""},
        {R"({"root": {"name": "t", "active": tru e}})", ""},
        {" \xEF\xBB\xBF{\"root\": {\"name\": \"late\"}}", ""},
        {"\t{ \"root\" :\r\n {\"name\" : \"  spaced  \\\"quoted\\\"  words \\\\\" }\n}\n", "  spaced  \"quoted\"  words \\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            const engine::TemplateRef made = engine().resources().CompileTemplate("text", c.text);
            EXPECT_EQ(made->rootName(), c.name);
        } catch (const engine::DataError& error) {
            EXPECT_STREQ(c.name, "") << error.what();
            EXPECT_NE(error.problem().find("is not valid JSON"), std::string::npos) << error.what();
        }
    }
    // A syntax error is placed at its line and column in the file as written.
    try {
        engine().resources().CompileTemplate("lines", "{\"root\": {\n  \"name\": \"a\",\n    \"scale\": [1,  2  3]\n}}");
        ADD_FAILURE() << "a list without its comma was read";
    } catch (const engine::DataError& error) {
        EXPECT_NE(error.problem().find("line 3, column 22"), std::string::npos) << error.what();
    }
    // Numbers at the edges of 64 bits and of a double.
    const engine::TemplateRef numbers = engine().resources().CompileTemplate(
        "numbers", R"({"root": {"rotation": [1.5e2, 1e-400, -0], "scale": [18446744073709551616, -9223372036854775809, 2]}})");
    EXPECT_EQ(*numbers->rootEulerAngles(), glm::vec3(150.0f, 0.0f, 0.0f));
    EXPECT_EQ(*numbers->rootScale(), glm::vec3(18446744073709551616.0f, -9223372036854775809.0f, 2.0f));
}

// What the syntax allows but a double cannot hold is refused naming the innermost object
// whose name was read and the path below it, through lists, objects and closed siblings.
TEST_F(EngineTest, ANumberBeyondADoubleNamesItsObjectAndField) {
    const struct {
        const char* text;
        const char* object;
        const char* field;
    } cases[] = {
        {R"({"root": {"name": "A", "tag": "t", "position": [0, 1e999, 0]}})", "A", "position[1]"},
        {R"({"root": {"name": "A", "children": [{"name": "B", "scale": [1, 2]}, {"name": "C", "rotation": [1e999]}]}})",
         "C", "rotation[0]"},
        {R"({"root": {"name": "A", "children": [{"name": "B"}], "position": [-1e999]}})", "A", "position[0]"},
        {R"({"root": {"name": "A", "components": [{"type": "Linker", "fields": {"numbers": [1], "number": 1e999}}]}})",
         "A", "components[0].fields.number"},
        {R"({"root": {"id": 1e999}})", "", "root.id"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            engine().resources().CompileTemplate("text", c.text);
            ADD_FAILURE() << "refused nothing";
        } catch (const engine::DataError& error) {
            EXPECT_EQ(error.objectName(), c.object) << error.what();
            EXPECT_EQ(error.field(), c.field) << error.what();
            EXPECT_NE(error.problem().find("beyond the range of a double"), std::string::npos) << error.what();
        }
    }
}

// As the parser has always read a key given twice: the value given last counts, in the
// components' fields and in values inside them alike.
TEST_F(EngineTest, AKeyGivenTwiceKeepsTheValueGivenLast) {
    // The text is compiled directly, without a file. A repeated list replaces the earlier one and
    // does not add to it: [1] and then [3, 4] gives {3, 4}, not {1, 3, 4}.
    const engine::TemplateRef made = engine().resources().CompileTemplate(
        "Twice.json", R"({"root": {"name": "A", "name": "B", "components": [{"type": "Linker",
            "fields": {"number": 1, "numbers": [1], "number": 2, "numbers": [3, 4]}}]}})");
    SceneObject& copy = scene().Instantiate(*made);
    EXPECT_EQ(copy.name(), "B");
    EXPECT_EQ(copy.FindComponent<Linker>()->number, 2);
    EXPECT_EQ(copy.FindComponent<Linker>()->numbers, (std::vector<int>{3, 4}));
}

TEST_F(EngineTest, ReferencesInListsAndRecordsLeadToTheCopysOwnObjects) {
    const engine::TemplateRef made = engine().resources().CompileTemplate("Refs.json", R"({"root": {"id": 1,
        "name": "Root", "components": [{"type": "ReferenceProbe", "fields": {"targets": [3, null, 1],
        "links": [{"to": 2, "weight": 4}, {"to": {"id": 4, "path": "Inner"}}]}}],
        "children": [{"id": 2, "name": "Two"}, {"id": 3, "name": "Three"},
                     {"id": 4, "template": "Templates/Pair", "name": "Nested"}]}})");
    // Ids 3, null and 1 become Three, nothing and the root itself. The last link starts at object
    // 4, the nested template, and its path goes on to Inner, which has no id in this file. The
    // second round would show references still bound to the first copy.
    for (int copy = 0; copy < 2; ++copy) {
        SceneObject& root = scene().Instantiate(*made);
        const auto& probe = *root.FindComponent<ReferenceProbe>();
        ASSERT_EQ(probe.targets.size(), 3u);
        EXPECT_EQ(probe.targets[0].Get(), root.FindChild("Three"));
        EXPECT_EQ(probe.targets[1].Get(), nullptr);
        EXPECT_EQ(probe.targets[2].Get(), &root);
        ASSERT_EQ(probe.links.size(), 2u);
        EXPECT_EQ(probe.links[0].to.Get(), root.FindChild("Two"));
        EXPECT_EQ(probe.links[0].weight, 4);
        EXPECT_EQ(probe.links[1].to.Get(), root.FindChild("Nested/Inner"));
    }

    struct Case {
        const char* fields;
        const char* field;
        const char* problem;
    };
    // The field carries the index of the bad element, counted from 0, and the member inside a
    // record, as in "links[1].to". A bad path is blamed on the whole reference, "targets[0]". All
    // of these come out of CompileTemplate, before a copy is made.
    const Case cases[] = {
        {R"("targets": [1, 9])", "targets[1]", "refers to object id 9, which this file does not have"},
        {R"("links": [{"to": 1}, {"weight": 2, "to": 8}])", "links[1].to", "refers to object id 8"},
        {R"("targets": ["One"])", "targets[0]", "expected an object id or null, found a string"},
        {R"("targets": [{"id": 1, "path": 5}])", "targets[0]", "the 'path' of a reference must be a string"},
        {R"("targets": [{"id": 1, "path": "Nowhere"}])", "targets[0]",
         "refers to 'Nowhere' below object id 1, which does not exist"},
    };
    for (const Case& c : cases) {
        const std::string text = std::string(R"({"root": {"id": 1, "name": "Root", "components": [)") +
                                 R"({"type": "ReferenceProbe", "fields": {)" + c.fields + "}}]}}";
        try {
            engine().resources().CompileTemplate("Refs.json", text);
            ADD_FAILURE() << c.fields << " compiled";
        } catch (const engine::DataError& error) {
            EXPECT_EQ(error.objectName(), "Root") << error.what();
            EXPECT_EQ(error.field(), c.field) << error.what();
            EXPECT_NE(error.problem().find(c.problem), std::string::npos) << error.what();
        }
    }
}

TEST_F(EngineTest, ResourcePathsMayNotLeaveTheirRoot) {
    // A way up, an absolute path, and one that goes down one folder and up two, which ends above
    // the root. Each is refused for templates and for assets alike.
    for (const char* path : {"../outside", "/etc/passwd", "Templates/../../x"}) {
        EXPECT_THROW(engine().resources().LoadTemplate(path), engine::DataError) << path;
        EXPECT_THROW(engine().resources().Load<TestNumbers>(path), engine::DataError) << path;
    }
}

TEST_F(EngineTest, OperationsAreCalledByNameWithTheirArgument) {
    Recorder& r = AddRecorder("r");
    EXPECT_TRUE(engine::CallOperation(r, "Ping", {}));
    // An unknown name gives false and throws nothing; an exception from the operation itself, as
    // in the next line, passes through to the caller.
    EXPECT_FALSE(engine::CallOperation(r, "Pong", {}));
    EXPECT_THROW(engine::CallOperation(r, "Fail", {}), std::runtime_error);
    // Ping's entry is still the last one, so the two calls after it wrote nothing to the journal.
    EXPECT_EQ(journal().back(), "r:ping");
    EXPECT_EQ(std::get<int>(engine::ParseArgument(engine::ArgumentKind::Int, "-12")), -12);
    EXPECT_THROW(engine::ParseArgument(engine::ArgumentKind::Bool, "yes"), std::invalid_argument);
}

// Hot reload: a template changed on disk replaces the loaded one in place, unless the new
// version is broken or breaks a template that nests it; then the last good one stays.
TEST_F(EngineTest, ReloadSwapsATemplateInPlaceOrKeepsTheLastGoodOne) {
    const std::filesystem::path root = home_ / "overlay";
    const std::filesystem::path pairFile = root / "Templates" / "Pair.json";
    std::filesystem::create_directories(pairFile.parent_path());
    auto writePair = [&](const std::string& text) { std::ofstream(pairFile) << text; };
    const std::string pair = R"({"root": {"id": 1, "name": "Pair", "tag": "%",
        "components": [{"type": "Linker", "fields": {"target": 2, "recorder": 2}}],
        "children": [{"id": 2, "name": "Inner", "components": [{"type": "Recorder"}]}]}})";
    auto withTag = [&](const std::string& tag) { return std::string(pair).replace(pair.find('%'), 1, tag); };
    writePair(withTag("Old"));
    engine().resources().roots().AddRoot(root);
    auto loaded = engine().resources().LoadTemplate("Templates/Pair");
    ASSERT_TRUE(engine().resources().LoadTemplate("Templates/Holder"));  // nests the pair, overrides "Inner"
    // A malformed template waiting for its first use is no loaded template that could break,
    // and reloading it leaves it to that use.
    const auto waiting = engine().resources().Load<ContentRef>("Refers/BrokenContent");
    EXPECT_EQ(engine().resources().Reload("Broken/WrongType"), "");
    EXPECT_FALSE(waiting->content->loaded());

    const struct {
        std::string text;
        std::string error;  // empty: the reload succeeds
        std::string tag;    // of a copy made afterwards
    } steps[] = {
        {"{\"root\": ", "Pair.json: is not valid JSON", "Old"},
        {std::string(pair).replace(pair.find("Inner"), 5, "Renamed").replace(pair.find('%'), 1, "Gone"),
         "Holder.json: object 'PairCopy': field 'overrides[1].path': the template has no object at 'Inner'", "Old"},
        {withTag("New"), "", "New"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.text);
        writePair(step.text);
        const std::string error = engine().resources().Reload("Templates/Pair");
        if (step.error.empty()) EXPECT_EQ(error, "");
        else EXPECT_NE(error.find(step.error), std::string::npos) << error;
        EXPECT_EQ(engine().resources().LoadTemplate("Templates/Pair"), loaded);
        EXPECT_EQ(scene().Instantiate(*loaded).tag(), step.tag);
    }
}
