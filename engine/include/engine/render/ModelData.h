#pragma once

#include <filesystem>
#include <glm/glm.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/render/MeshData.h"

namespace engine {

// A model, texture or font file that cannot be read; the message names the file and the fault.
class AssetFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Pixels as 8-bit rows, top row first: RGBA, or one grey channel (a glyph atlas's field).
struct TextureData {
    int width = 0;
    int height = 0;
    int channels = 4;
    std::vector<unsigned char> rgba;

    // A PNG (or JPEG) file as RGBA (channels 4) or one grey channel (channels 1); raises
    // AssetFileError naming the file when it does not decode.
    static TextureData Load(const std::filesystem::path& file, int channels = 4);
};

// One drawn piece of a model: a primitive's triangles, where its node puts it in the model,
// and its material's base colour and texture (an index into the model's textures, or -1).
struct ModelPart {
    std::string mesh;  // the mesh's name, unique within the model
    glm::mat4 transform{1.0f};
    glm::vec4 baseColor{1.0f};
    int texture = -1;
};

// What a glTF 2.0 file (.gltf or .glb) holds that the renderer draws: every primitive of every
// node of its default scene, with the node hierarchy's transforms folded in, in engine axes.
struct ModelData {
    std::vector<std::string> meshNames;
    std::vector<MeshData> meshes;  // by the index of their name
    std::vector<ModelPart> parts;
    std::vector<TextureData> textures;

    // Raises AssetFileError naming the file when it cannot be read or holds what the renderer
    // cannot draw (no triangles, a missing accessor, an attribute of the wrong type).
    static ModelData Load(const std::filesystem::path& file);
};

class ResourceRoots;

// For --validate: what keeps the renderer from drawing the picture (a PNG) or the model (.glb or
// .gltf) at a resource path under the roots, in words that follow its path; empty when it can.
// The window says the same when it first draws it, and draws without it.
// `size`, when given, receives the picture's width and height in pixels when it reads.
std::string PictureFileProblem(const ResourceRoots& roots, const std::string& resourcePath,
                               glm::ivec2* size = nullptr);
std::string ModelFileProblem(const ResourceRoots& roots, const std::string& resourcePath);

}  // namespace engine
