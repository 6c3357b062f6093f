/*
 * Gathers named meshes and packs them into one glTF model that shares a single byte buffer.
 * AddMesh only queues an entry; Write converts the queue in the order it was added, appending
 * positions, normals, texture coordinates and indices, each behind its own view and accessor.
 * Write starts from a fresh model and leaves the queue as it is, so a later call writes the
 * earlier meshes again along with newer ones.
 */
#include "ModelWriter.h"

#include <tiny_gltf.h>

#include <cstring>
#include <stdexcept>

namespace tools {

namespace {

// `count` is in elements, not bytes. The values are copied as they lie in memory, so T must be
// trivially copyable and free of padding, and `data` must not point into `bytes`, which may move
// when it grows.
template <class T>
void Append(std::vector<unsigned char>& bytes, const T* data, std::size_t count) {
    const std::size_t at = bytes.size();
    bytes.resize(at + count * sizeof(T));
    std::memcpy(bytes.data() + at, data, count * sizeof(T));
}

int AddView(tinygltf::Model& model, std::size_t offset, std::size_t length, int target) {
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = offset;
    view.byteLength = length;
    view.target = target;
    model.bufferViews.push_back(view);
    return static_cast<int>(model.bufferViews.size() - 1);
}

int AddAccessor(tinygltf::Model& model, int view, int componentType, int type, std::size_t count) {
    tinygltf::Accessor accessor;
    accessor.bufferView = view;
    accessor.componentType = componentType;
    accessor.type = type;
    accessor.count = count;
    model.accessors.push_back(accessor);
    return static_cast<int>(model.accessors.size() - 1);
}

}  // namespace

void ModelWriter::AddMesh(const std::string& name, const engine::MeshData& mesh, const glm::vec4& baseColor) {
    entries_.push_back({name, mesh, baseColor});
}

void ModelWriter::Write(const std::string& file) const {
    tinygltf::Model model;
    model.asset.version = "2.0";
    model.asset.generator = "digit-runner tools";
    model.buffers.emplace_back();
    // This reference holds only while no second buffer is added to the model.
    std::vector<unsigned char>& bytes = model.buffers[0].data;
    tinygltf::Scene scene;
    for (const Entry& e : entries_) {
        std::vector<glm::vec3> positions, normals;
        std::vector<glm::vec2> uvs;
        for (const engine::MeshVertex& v : e.mesh.vertices) {
            positions.push_back({-v.position.x, v.position.y, v.position.z});
            // A mirror is its own inverse transpose, so normals take the same sign change as
            // positions.
            normals.push_back({-v.normal.x, v.normal.y, v.normal.z});
            uvs.push_back(v.uv);
        }
        std::vector<std::uint32_t> indices;
        // Triangle 0, 1, 2 goes out as 0, 2, 1. An incomplete last triangle is dropped: 7 indices
        // give 6.
        for (std::size_t i = 0; i + 2 < e.mesh.indices.size(); i += 3)
            indices.insert(indices.end(), {e.mesh.indices[i], e.mesh.indices[i + 2], e.mesh.indices[i + 1]});

        tinygltf::Primitive primitive;
        primitive.mode = TINYGLTF_MODE_TRIANGLES;
        const auto attribute = [&](const auto& values, int type) {
            // The offset must be read before appending. For a first mesh of 24 vertices, positions
            // start at 0, normals at 288, texture coordinates at 576 and indices at 768; 4-byte
            // components keep each start aligned.
            const std::size_t offset = bytes.size();
            Append(bytes, values.data(), values.size());
            return AddAccessor(model, AddView(model, offset, bytes.size() - offset, TINYGLTF_TARGET_ARRAY_BUFFER),
                               TINYGLTF_COMPONENT_TYPE_FLOAT, type, values.size());
        };
        primitive.attributes["POSITION"] = attribute(positions, TINYGLTF_TYPE_VEC3);
        const engine::Bounds b = e.mesh.bounds();
        // back() is still the position accessor here, so this must come before the normals are
        // added. Negating x swaps its limits: -1..3 becomes -3..1.
        model.accessors.back().minValues = {-b.max.x, b.min.y, b.min.z};
        model.accessors.back().maxValues = {-b.min.x, b.max.y, b.max.z};
        primitive.attributes["NORMAL"] = attribute(normals, TINYGLTF_TYPE_VEC3);
        primitive.attributes["TEXCOORD_0"] = attribute(uvs, TINYGLTF_TYPE_VEC2);
        const std::size_t offset = bytes.size();
        Append(bytes, indices.data(), indices.size());
        primitive.indices =
            AddAccessor(model, AddView(model, offset, bytes.size() - offset, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER),
                        TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR, indices.size());

        tinygltf::Material material;
        material.name = e.name;
        material.pbrMetallicRoughness.baseColorFactor = {e.color.r, e.color.g, e.color.b, e.color.a};
        model.materials.push_back(material);
        primitive.material = static_cast<int>(model.materials.size() - 1);

        tinygltf::Mesh mesh;
        mesh.name = e.name;
        mesh.primitives.push_back(primitive);
        model.meshes.push_back(mesh);
        tinygltf::Node node;
        node.name = e.name;
        node.mesh = static_cast<int>(model.meshes.size() - 1);
        model.nodes.push_back(node);
        scene.nodes.push_back(static_cast<int>(model.nodes.size() - 1));
    }
    model.scenes.push_back(scene);
    model.defaultScene = 0;
    tinygltf::TinyGLTF writer;
    // The flags embed images and buffers, turn pretty printing off and choose the binary
    // container.
    if (!writer.WriteGltfSceneToFile(&model, file, true, true, false, true))
        throw std::runtime_error("cannot write the model file '" + file + "'");
}

}  // namespace tools
