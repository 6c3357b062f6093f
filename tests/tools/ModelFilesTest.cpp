/*
 * Checks model loading from two sides. One test writes a cube to a temporary glb and loads it
 * again, comparing vertices, winding and colour. The others load prepared files from the test
 * data: one with nested nodes for its transforms, the rest to see that each is refused with an
 * error naming the file and the reason.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ModelWriter.h"
#include "TestDirectory.h"
#include "engine/render/BasicMeshes.h"
#include "engine/render/ModelData.h"

namespace {

const std::filesystem::path kModels = std::filesystem::path(DR_TEST_DATA_DIR) / "engine/Models";

// Crosses two edges of the triangle to get its unit normal, so the sign follows the index order:
// swapping two indices turns the result round. A triangle without area gives NaN, which fails the
// comparison below instead of slipping through.
glm::vec3 Facing(const engine::MeshData& mesh, std::size_t triangle) {
    const auto& v = mesh.vertices;
    const auto& i = mesh.indices;
    const glm::vec3 a = v[i[triangle * 3]].position, b = v[i[triangle * 3 + 1]].position,
                    c = v[i[triangle * 3 + 2]].position;
    return glm::normalize(glm::cross(b - a, c - a));
}

// What the baking tools write, the game reads back in the same axes, facing the same way.
TEST(ModelFilesTest, AWrittenModelReadsBackInEngineAxes) {
    const auto dir = TestDirectory("model-files");
    std::filesystem::create_directories(dir);
    const auto file = dir / "Cube.glb";
    engine::MeshData cube = engine::BasicMeshes::Cube();
    // Off centre along x, a mirror applied on only one side of the round trip shows as a changed
    // sign in the positions.
    for (auto& v : cube.vertices) v.position += glm::vec3(2, 0, 0);
    tools::ModelWriter writer;
    writer.AddMesh("moved_cube", cube, {0.2f, 0.4f, 0.6f, 1.0f});
    writer.Write(file.string());

    const engine::ModelData model = engine::ModelData::Load(file);
    ASSERT_EQ(model.meshes.size(), 1u);
    EXPECT_EQ(model.meshNames[0], "moved_cube");
    const engine::MeshData& read = model.meshes[0];
    ASSERT_EQ(read.vertices.size(), cube.vertices.size());
    ASSERT_EQ(read.indices.size(), cube.indices.size());
    for (std::size_t i = 0; i < cube.vertices.size(); ++i) {
        // Compared exactly: flipping an axis and flipping it back must not round anything.
        EXPECT_EQ(read.vertices[i].position, cube.vertices[i].position) << "vertex " << i;
        EXPECT_EQ(read.vertices[i].normal, cube.vertices[i].normal) << "vertex " << i;
    }
    // Mirroring one axis reverses the winding. Equal vertices cannot show that, but a reversed
    // triangle gives a dot product near -1 here.
    for (std::size_t t = 0; t < cube.triangleCount(); ++t)
        EXPECT_GT(glm::dot(Facing(read, t), Facing(cube, t)), 0.99f) << "triangle " << t << " turned inside out";
    ASSERT_EQ(model.parts.size(), 1u);
    EXPECT_EQ(model.parts[0].baseColor, glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
    std::filesystem::remove_all(dir);
}

TEST(ModelFilesTest, NodeTransformsFoldDownTheHierarchyIntoEngineAxes) {
    const engine::ModelData model = engine::ModelData::Load(kModels / "Nested.gltf");
    ASSERT_EQ(model.parts.size(), 1u);
    // Column 3 of a glm matrix holds the translation.
    EXPECT_EQ(glm::vec3(model.parts[0].transform[3]), glm::vec3(-1, 2, 0)) << "x is mirrored, the child's offset added";
    EXPECT_EQ(model.parts[0].baseColor, glm::vec4(1, 0.5f, 0, 1));
    EXPECT_EQ(model.meshes[0].vertices[1].position, glm::vec3(-1, 0, 0));
}

TEST(ModelFilesTest, FilesThatCannotBeDrawnAreRefusedNamingTheFile) {
    const struct {
        const char* file;
        const char* reason;
    } cases[] = {
        {"NotAModel.glb", "not a readable glTF 2.0 model"},
        {"Missing.gltf", "not a readable glTF 2.0 model"},
        {"NoMesh.gltf", "draws nothing"},
        {"PastItsBuffer.gltf", "past"},
        // 4 * (count - 1) + 4 wraps to 4 bytes in 64 bits: a check done in that arithmetic passes.
        {"IndexCountWraps.gltf", "past"},
    };
    for (const auto& c : cases) {
        try {
            // The loaded model is dropped, since only the throw matters. ADD_FAILURE does not
            // return, so the remaining cases still run.
            engine::ModelData::Load(kModels / c.file);
            ADD_FAILURE() << c.file << " loaded";
        } catch (const engine::AssetFileError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(c.file), std::string::npos) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        }
    }
    try {
        engine::TextureData::Load(kModels / "Broken.png");
        ADD_FAILURE() << "a broken picture loaded";
    } catch (const engine::AssetFileError& error) {
        // The quote after the file name ties the reason directly to that name in the message.
        EXPECT_NE(std::string(error.what()).find("Broken.png': the picture does not decode"), std::string::npos)
            << error.what();
    }
}

}  // namespace
