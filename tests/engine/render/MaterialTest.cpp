/*
 * Checks how a material gets its values from a data file, resolves property names against its
 * shader's slots, and reports files it cannot accept. Before each test the fixture adds a data
 * root and one extra shader, and the tests then load through the resource system or build a
 * Material in code. Loading a path again yields the same shared object, so tests that change a
 * loaded material do it on an instance and check that the shared one kept its values.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/DataError.h"
#include "engine/EngineFixture.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderLibrary.h"

namespace {

using engine::Material;

class MaterialTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine().resources().roots().AddRoot(std::filesystem::path(DR_TEST_DATA_DIR) / "engine" / "render");
        using engine::ShaderPropertyKind;
        // Registered before any load, because a material file naming an unknown shader is
        // rejected. The order of the properties matters: _Speed takes slot 0 and _Pattern slot 1,
        // which the first test reads by number.
        engine().System<engine::ShaderLibrary>().Add(engine::Shader(
            "Test/Glow", engine::ShaderRole::Body,
            {{"_Speed", ShaderPropertyKind::Float, {2, 0, 0, 0}, {}},
             {"_Pattern", ShaderPropertyKind::Texture, glm::vec4(0.0f), {}}},
            true, "Shaders/Glow"));
    }
};

// What a file gives lands in the slot its name resolves to; the rest keep the defaults.
TEST_F(MaterialTest, NamesResolveToTheShadersSlotsWhenTheFileLoads) {
    auto glow = engine().resources().Load<Material>("Materials/Glow");
    // Fatal on null, since the next lines dereference the pointer.
    ASSERT_NE(glow, nullptr);
    // The shader's default for _Speed is 2, so 4 can only have come from the file.
    EXPECT_EQ(glow->slot(0).x, 4.0f);
    EXPECT_EQ(glow->slotTexture(1), "Textures/TwoRows");
    auto bar = engine().resources().Load<Material>("Materials/Bar");
    const engine::Shader& shader = bar->shader();
    EXPECT_EQ(bar->slot(shader.SlotOf("_Amount")).x, 0.4f);
    EXPECT_EQ(bar->slot(shader.SlotOf("_InsideNoiseScale")).x, 25.0f);
    // The changed instance is dropped at once; the shared material must still read 0.4.
    bar->CreateInstance()->SetFloat("_Amount", 0.7f);
    EXPECT_EQ(bar->slot(shader.SlotOf("_Amount")).x, 0.4f);
}

TEST_F(MaterialTest, LoadedValuesThenShaderDefaultsThenZero) {
    auto bar = engine().resources().Load<Material>("Materials/Bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->shader().name(), "Shader Graphs/Bar");
    EXPECT_FLOAT_EQ(bar->GetFloat("_Amount"), 0.4f);
    EXPECT_EQ(bar->GetColor("_Color"), glm::vec4(1, 0.5f, 0, 1)) << "a colour of three numbers is opaque";
    EXPECT_EQ(bar->GetVector("_PixelSize"), glm::vec4(300, 100, 0, 0));
    EXPECT_FLOAT_EQ(bar->GetFloat("_InsideNoiseScale"), 25.0f) << "the shader's default";
    EXPECT_FALSE(bar->HasProperty("_Nothing"));
    // A name the shader lacks reads as zero instead of failing, so only HasProperty tells it apart
    // from a property whose value is 0.
    EXPECT_EQ(bar->GetFloat("_Nothing"), 0.0f);
}

TEST_F(MaterialTest, BadMaterialFilesNameTheFieldAndTheProblem) {
    struct Case {
        const char* path;
        const char* field;
        const char* problem;
    };
    // The field must match exactly, while the problem is only a fragment to be found in the
    // message, so the rest of the wording may change.
    const Case cases[] = {
        {"Materials/UnknownShader", "shader", "no shader is named 'Shader Graphs/Barr'"},
        {"Materials/UnknownProperty", "properties._Amont", "has no property of that name"},
        {"Materials/FloatAsList", "properties._Rotation", "the property is a float"},
        {"Materials/ColorAsNumber", "properties._Color", "vector or colour"},
        {"Materials/PatternAsNumber", "properties._Pattern", "the property is a texture"},
        {"Materials/SpeedAsPicture", "properties._Speed", "not a picture"},
    };
    for (const Case& c : cases) {
        try {
            engine().resources().Load<Material>(c.path);
            // Reached only if Load did not throw. The failure is not fatal, so the remaining cases
            // still run.
            ADD_FAILURE() << c.path << " loaded";
        } catch (const engine::DataError& error) {
            EXPECT_EQ(error.field(), c.field) << c.path;
            EXPECT_NE(error.problem().find(c.problem), std::string::npos) << error.what();
            // Matched as a substring because error.file() may hold more than the path; the case
            // paths carry no extension, so it is added here.
            EXPECT_NE(error.file().find(std::string(c.path) + ".json"), std::string::npos) << error.what();
        }
    }
}

TEST_F(MaterialTest, AnInstanceChangesWithoutTouchingTheSharedMaterial) {
    auto shared = engine().resources().Load<Material>("Materials/Bar");
    auto own = shared->CreateInstance();
    own->SetFloat("_Amount", 0.9f);
    own->SetVector("_Ratio", {0.949f, 0.316f, 0, 0});
    own->SetColor("_BackgroundColor", {0, 0, 1, 1});
    EXPECT_FLOAT_EQ(own->GetFloat("_Amount"), 0.9f);
    EXPECT_EQ(own->GetVector("_Ratio"), glm::vec4(0.949f, 0.316f, 0, 0));
    EXPECT_EQ(own->GetColor("_BackgroundColor"), glm::vec4(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(shared->GetFloat("_Amount"), 0.4f);
    EXPECT_EQ(shared->GetVector("_Ratio"), glm::vec4(1, 1, 0, 0));
    // Compares pointers: a second load gives back the very object the instance was made from.
    EXPECT_EQ(engine().resources().Load<Material>("Materials/Bar"), shared);
}

TEST_F(MaterialTest, TheEnginesShadersAreFoundByNameForMaterialsMadeInCode) {
    const engine::Shader* bar = engine().System<engine::ShaderLibrary>().Find("Shader Graphs/Bar");
    ASSERT_NE(bar, nullptr);
    // Lookup is case-sensitive, and a miss gives null.
    EXPECT_EQ(engine().System<engine::ShaderLibrary>().Find("Shader Graphs/bar"), nullptr);
    Material made(*bar);
    // Nothing has been set yet, so this is the shader's own default.
    EXPECT_FLOAT_EQ(made.GetFloat("_InsideNoiseRoundFactor"), 50.0f);
    made.SetFloat("_Amount", 0.3f);
    made.SetFloat("_Amount", 0.6f);
    EXPECT_FLOAT_EQ(made.GetFloat("_Amount"), 0.6f);
    EXPECT_EQ(Material().shader().name(), "Standard");
}

}  // namespace
