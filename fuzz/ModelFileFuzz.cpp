// A model file as the renderer reads one that a data file names: glTF 2.0 text, or a .glb
// binary when the input starts with its magic. Offsets, lengths and counts in the file are any
// 64-bit numbers; a file that cannot be drawn must end in an AssetFileError naming it, and a
// read past a buffer, a crash, a hang or a memory blow-up is a finding.
#include <cstdlib>
#include <cstring>

#include "FuzzFiles.h"
#include "engine/render/ModelData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const bool binary = size >= 4 && std::memcmp(data, "glTF", 4) == 0;
    const std::filesystem::path file = fuzz::WriteInput(binary ? "model.glb" : "model.gltf", data, size);
    try {
        const engine::ModelData model = engine::ModelData::Load(file);
        // Every part draws a mesh the model holds, and every index stays within its vertices.
        for (const engine::ModelPart& part : model.parts) {
            bool found = false;
            for (const std::string& name : model.meshNames) found = found || name == part.mesh;
            if (!found || part.texture >= static_cast<int>(model.textures.size())) std::abort();
        }
        for (const engine::MeshData& mesh : model.meshes)
            for (const std::uint32_t index : mesh.indices)
                if (index >= mesh.vertices.size()) std::abort();
    } catch (const engine::AssetFileError&) {
        // Refused, naming the file: what a bad model should get.
    }
    return 0;
}
