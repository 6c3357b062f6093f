/*
 * Reads glTF models and pictures into the engine's plain data, and throws AssetFileError naming
 * the file when one cannot be used. A model load takes the pictures first, then the meshes, then
 * walks the node hierarchy, because the parts made there refer to meshes and textures that must
 * already be in place. Vertices and node transforms are mirrored in x separately, and the two
 * agree only as long as both are. The two functions at the end run the same loads for their
 * errors, and hand back the message or an empty string.
 */
#include "engine/render/ModelData.h"

#include "engine/ResourceRoots.h"

#include <stb_image.h>
#include <tiny_gltf.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <memory>

namespace engine {

namespace {

// Being noreturn, it can end a branch that owes a value, as in the default case of
// AccessorReader::Index.
[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& why) {
    throw AssetFileError("'" + file.string() + "': " + why);
}

// A view of one accessor's elements as floats (positions, normals, uvs) or indices.
class AccessorReader {
public:
    // Follows accessor to buffer view to buffer, checking each index before using it, so that
    // Float and Index can read elements below count() without bounds checks of their own. The
    // reader keeps pointers into the model and to the path and `what`, so it must not outlive
    // them.
    AccessorReader(const tinygltf::Model& model, int index, const std::filesystem::path& file,
                   const char* what)
        : file_(&file), what_(what) {
        if (index < 0 || static_cast<std::size_t>(index) >= model.accessors.size())
            Fail(file, std::string("the ") + what + " accessor is missing");
        accessor_ = &model.accessors[static_cast<std::size_t>(index)];
        if (accessor_->bufferView < 0 || static_cast<std::size_t>(accessor_->bufferView) >= model.bufferViews.size())
            Fail(file, std::string("the ") + what + " accessor has no buffer view");
        const auto& view = model.bufferViews[static_cast<std::size_t>(accessor_->bufferView)];
        if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= model.buffers.size())
            Fail(file, std::string("the ") + what + " buffer view has no buffer");
        const auto& buffer = model.buffers[static_cast<std::size_t>(view.buffer)].data;
        const int components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor_->type));
        const int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(accessor_->componentType));
        if (components <= 0 || componentSize <= 0) Fail(file, std::string("the ") + what + " accessor has no known type");
        elementSize_ = static_cast<std::size_t>(components * componentSize);
        // A byteStride of 0 means packed elements, so the step is the element itself: 12 bytes for
        // a vec3 of floats.
        stride_ = view.byteStride ? view.byteStride : elementSize_;
        // Offsets, lengths and counts are the file's own 64-bit numbers: the bounds are checked by
        // subtracting from the buffer's size, as adding or multiplying them may wrap past it.
        const std::size_t size = buffer.size();
        const bool viewFits = view.byteOffset <= size && view.byteLength <= size - view.byteOffset;
        const bool startFits = viewFits && accessor_->byteOffset <= size - view.byteOffset;
        const std::size_t start = startFits ? view.byteOffset + accessor_->byteOffset : 0;
        // The last element needs only its own size, not a whole stride, so that size comes off
        // before the division. With size 100, start 40, 12-byte elements and a stride of 16, (100
        // - 40 - 12) / 16 is 3: count may be 4, and the last element ends exactly at byte 100. A
        // count of 0 is let through first, as count - 1 would wrap.
        const bool elementsFit =
            startFits && (accessor_->count == 0 ||
                          (elementSize_ <= size - start &&
                           (accessor_->count - 1) <= (size - start - elementSize_) / std::max<std::size_t>(stride_, 1)));
        if (!elementsFit) Fail(file, std::string("the ") + what + " accessor reaches past its buffer");
        data_ = buffer.data() + start;
    }
    std::size_t count() const { return accessor_->count; }
    // Has to come before Float, which copies sizeof(T) bytes whatever the accessor holds. The
    // constructor's bounds were worked out from the accessor's own element size, so they cover a T
    // only when the types match.
    void Expect(int type, const char* typeName) const {
        if (accessor_->type != type || accessor_->componentType != TINYGLTF_COMPONENT_TYPE_FLOAT)
            Fail(*file_, std::string("the ") + what_ + " accessor is not of float " + typeName);
    }
    template <class T>
    T Float(std::size_t i) const {
        T value;
        // Copied rather than read through a cast pointer, since the file's offsets need not be
        // aligned for a float.
        std::memcpy(glm::value_ptr(value), data_ + i * stride_, sizeof(T));
        return value;
    }
    // Widens the three unsigned widths to 32 bits. The component type is checked on each read, so
    // index accessors go without Expect.
    std::uint32_t Index(std::size_t i) const {
        const unsigned char* p = data_ + i * stride_;
        switch (accessor_->componentType) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return *p;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t v;
                std::memcpy(&v, p, sizeof v);
                return v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                std::uint32_t v;
                std::memcpy(&v, p, sizeof v);
                return v;
            }
            default:
                Fail(*file_, "the index accessor is not of unsigned integers");
        }
    }

private:
    const std::filesystem::path* file_;
    const char* what_;
    const tinygltf::Accessor* accessor_ = nullptr;
    const unsigned char* data_ = nullptr;
    std::size_t elementSize_ = 0;
    std::size_t stride_ = 0;
};

glm::mat4 NodeMatrix(const tinygltf::Node& node) {
    // glTF and glm both store matrices column by column, so the 16 numbers go over in order. A
    // node with a matrix has its separate translation, rotation and scale ignored.
    if (node.matrix.size() == 16) {
        glm::mat4 m;
        for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = static_cast<float>(node.matrix[static_cast<std::size_t>(i)]);
        return m;
    }
    // Each step multiplies on the right, giving T * R * S, so a vertex is scaled first and moved
    // last: with scale 2 and translation (5, 0, 0), the point (1, 0, 0) lands on (7, 0, 0). The
    // file keeps a quaternion as x, y, z, w while glm's constructor takes w first, hence element 3
    // in front.
    glm::mat4 m(1.0f);
    if (node.translation.size() == 3)
        m = glm::translate(m, glm::vec3(node.translation[0], node.translation[1], node.translation[2]));
    if (node.rotation.size() == 4)
        m *= glm::mat4_cast(glm::quat(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                                      static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2])));
    if (node.scale.size() == 3) m = glm::scale(m, glm::vec3(node.scale[0], node.scale[1], node.scale[2]));
    return m;
}

// glTF is right-handed; the engine's x points the other way. Mirroring x on both sides of a
// node transform keeps the hierarchy as it was authored, seen in a mirror.
const glm::mat4 kMirrorX = glm::scale(glm::mat4(1.0f), {-1.0f, 1.0f, 1.0f});

// Builds one mesh already in the engine's mirrored space. Positions come first and set the vertex
// count; the other attributes fill in the same vertices, and missing texture coordinates leave uv
// at its default.
MeshData ReadPrimitive(const tinygltf::Model& model, const tinygltf::Primitive& primitive,
                       const std::filesystem::path& file) {
    // A mode of -1 is one the file left out, which glTF takes as triangles.
    if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1)
        Fail(file, "a primitive is not made of triangles");
    const auto position = primitive.attributes.find("POSITION");
    if (position == primitive.attributes.end()) Fail(file, "a primitive has no POSITION");
    const AccessorReader positions(model, position->second, file, "POSITION");
    positions.Expect(TINYGLTF_TYPE_VEC3, "vec3");
    MeshData mesh;
    mesh.vertices.resize(positions.count());
    for (std::size_t i = 0; i < positions.count(); ++i) {
        const glm::vec3 p = positions.Float<glm::vec3>(i);
        mesh.vertices[i].position = {-p.x, p.y, p.z};
    }
    if (const auto normal = primitive.attributes.find("NORMAL"); normal != primitive.attributes.end()) {
        const AccessorReader normals(model, normal->second, file, "NORMAL");
        normals.Expect(TINYGLTF_TYPE_VEC3, "vec3");
        // The loop below writes one vertex per normal, so a longer list would run past the
        // vertices.
        if (normals.count() != positions.count()) Fail(file, "NORMAL and POSITION differ in count");
        for (std::size_t i = 0; i < normals.count(); ++i) {
            const glm::vec3 n = normals.Float<glm::vec3>(i);
            mesh.vertices[i].normal = {-n.x, n.y, n.z};
        }
    }
    if (const auto uv = primitive.attributes.find("TEXCOORD_0"); uv != primitive.attributes.end()) {
        const AccessorReader uvs(model, uv->second, file, "TEXCOORD_0");
        uvs.Expect(TINYGLTF_TYPE_VEC2, "vec2");
        if (uvs.count() != positions.count()) Fail(file, "TEXCOORD_0 and POSITION differ in count");
        // glTF's first row of a texture is its top; GL's is its bottom.
        for (std::size_t i = 0; i < uvs.count(); ++i) {
            const glm::vec2 t = uvs.Float<glm::vec2>(i);
            mesh.vertices[i].uv = {t.x, 1.0f - t.y};
        }
    }
    if (primitive.indices >= 0) {
        const AccessorReader indices(model, primitive.indices, file, "index");
        for (std::size_t i = 0; i < indices.count(); ++i) mesh.indices.push_back(indices.Index(i));
    } else {
        // Without indices the vertices are used in their stored order, three to a triangle, so
        // later steps need only one path.
        for (std::size_t i = 0; i < positions.count(); ++i) mesh.indices.push_back(static_cast<std::uint32_t>(i));
    }
    // Zero is a multiple of 3, so an empty list needs its own test.
    if (mesh.indices.size() % 3 != 0 || mesh.indices.empty()) Fail(file, "a primitive has no whole triangles");
    // Must stay ahead of the normal computation below, which uses these indices to reach into the
    // vertices unchecked.
    for (std::uint32_t index : mesh.indices)
        if (index >= mesh.vertices.size()) Fail(file, "an index points past the vertices");
    // The mirror turns every triangle inside out; swapping two corners turns it back.
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
    // Runs after the corner swap because the cross product's sign follows the winding. For corners
    // (0,0,0), (1,0,0), (0,1,0) the mirrored and swapped order is (0,0,0), (0,1,0), (-1,0,0),
    // whose normal is still +z.
    if (primitive.attributes.find("NORMAL") == primitive.attributes.end()) {
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            MeshVertex& a = mesh.vertices[mesh.indices[i]];
            MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
            MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
            const glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
            // A triangle without area has no direction, and normalizing it would divide by zero,
            // so its corners are left as they are. A vertex shared by several triangles keeps the
            // normal of the last one that has an area.
            if (glm::length(n) > 0.0f) a.normal = b.normal = c.normal = glm::normalize(n);
        }
    }
    return mesh;
}

}  // namespace

TextureData TextureData::Load(const std::filesystem::path& file, int channels) {
    int width = 0, height = 0, stored = 0;
    // The owner frees the decoder's memory even if the copy below throws.
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load(file.string().c_str(), &width, &height, &stored, channels), stbi_image_free);
    // The decoder gives no reason for some damaged files (a chunk whose length runs past the
    // file's end, say).
    if (!pixels) {
        const char* reason = stbi_failure_reason();
        Fail(file, std::string("the picture does not decode") + (reason ? std::string(" (") + reason + ")" : ""));
    }
    TextureData texture;
    texture.width = width;
    texture.height = height;
    texture.channels = channels;
    // The factors are widened before multiplying, so the byte count is not worked out in int. A 2
    // by 3 picture with 4 channels gives 24 bytes.
    texture.rgba.assign(pixels.get(), pixels.get() + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                                                         static_cast<std::size_t>(channels));
    return texture;
}

ModelData ModelData::Load(const std::filesystem::path& file) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string error, warning;
    // The extension alone picks the reader; the content is not looked at.
    const bool binary = file.extension() == ".glb";
    const bool ok = binary ? loader.LoadBinaryFromFile(&model, &error, &warning, file.string())
                           : loader.LoadASCIIFromFile(&model, &error, &warning, file.string());
    // The reader ends its messages with a line break; the message is one line.
    while (!error.empty() && std::isspace(static_cast<unsigned char>(error.back()))) error.pop_back();
    if (!ok) Fail(file, "not a readable glTF 2.0 model" + (error.empty() ? std::string() : " (" + error + ")"));

    ModelData out;
    // One texture is made per image, in the same order, and a bad image ends the load instead of
    // being skipped. An image's index is therefore also its index in out.textures, which textureOf
    // relies on.
    for (const tinygltf::Image& image : model.images) {
        if (image.image.empty() || image.width <= 0 || image.height <= 0)
            Fail(file, "the picture '" + image.name + "' does not decode");
        TextureData texture;
        texture.width = image.width;
        texture.height = image.height;
        if (image.component == 4 && image.bits == 8) {
            texture.rgba = image.image;
        } else {
            Fail(file, "the picture '" + image.name + "' is not 8-bit RGBA");
        }
        out.textures.push_back(std::move(texture));
    }
    // Primitive meshes by (mesh, primitive), made once however many nodes use them.
    std::vector<std::vector<int>> meshOf(model.meshes.size());
    // Meshes of two and one primitives give meshOf {{0, 1}, {2}}. Later primitives get a suffix:
    // "Ship", then "Ship#1", or "mesh3" and "mesh3#1" for an unnamed mesh at index 3.
    for (std::size_t m = 0; m < model.meshes.size(); ++m)
        for (std::size_t p = 0; p < model.meshes[m].primitives.size(); ++p) {
            meshOf[m].push_back(static_cast<int>(out.meshes.size()));
            out.meshes.push_back(ReadPrimitive(model, model.meshes[m].primitives[p], file));
            const std::string& name = model.meshes[m].name;
            out.meshNames.push_back((name.empty() ? "mesh" + std::to_string(m) : name) +
                                    (p ? "#" + std::to_string(p) : std::string()));
        }

    // Goes from material to glTF texture to image: if the material names texture 2 and that
    // texture's source is 0, the result is 0. It gives -1 when the material has no base colour
    // texture.
    const auto textureOf = [&](const tinygltf::Material& material) {
        const int t = material.pbrMetallicRoughness.baseColorTexture.index;
        if (t < 0) return -1;
        if (static_cast<std::size_t>(t) >= model.textures.size()) Fail(file, "a material names a missing texture");
        const int source = model.textures[static_cast<std::size_t>(t)].source;
        if (source < 0 || static_cast<std::size_t>(source) >= out.textures.size())
            Fail(file, "a texture names a missing picture");
        return source;
    };
    int depth = 0;
    // Walks a node and its children depth first, adding one part per primitive at each node with a
    // mesh. It is a std::function because a lambda cannot call itself by name.
    const std::function<void(int, const glm::mat4&)> visit = [&](int index, const glm::mat4& parent) {
        if (index < 0 || static_cast<std::size_t>(index) >= model.nodes.size()) Fail(file, "a node index is out of range");
        // Counts the nodes on the current path, not all those visited, so wide models are
        // unaffected. A loop among the children would otherwise recurse without end; here it fails
        // on the 65th level.
        if (++depth > 64) Fail(file, "the node hierarchy is deeper than 64 or loops");
        const tinygltf::Node& node = model.nodes[static_cast<std::size_t>(index)];
        const glm::mat4 world = parent * NodeMatrix(node);
        if (node.mesh >= 0) {
            if (static_cast<std::size_t>(node.mesh) >= model.meshes.size()) Fail(file, "a node names a missing mesh");
            const auto& primitives = model.meshes[static_cast<std::size_t>(node.mesh)].primitives;
            for (std::size_t p = 0; p < primitives.size(); ++p) {
                ModelPart part;
                part.mesh = out.meshNames[static_cast<std::size_t>(meshOf[static_cast<std::size_t>(node.mesh)][p])];
                // The vertices are already mirrored, so the right-hand mirror undoes that, the
                // node's transform applies as authored, and the left-hand one mirrors the result.
                // For a move of +5 in x, a vertex authored at 1 is stored as -1 and ends at -6,
                // the mirror image of 6.
                part.transform = kMirrorX * world * kMirrorX;
                // A primitive without a material keeps the part's default colour and texture.
                if (const int m = primitives[p].material; m >= 0) {
                    if (static_cast<std::size_t>(m) >= model.materials.size()) Fail(file, "a primitive names a missing material");
                    const auto& material = model.materials[static_cast<std::size_t>(m)];
                    const auto& f = material.pbrMetallicRoughness.baseColorFactor;
                    if (f.size() == 4)
                        part.baseColor = {static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]),
                                          static_cast<float>(f[3])};
                    part.texture = textureOf(material);
                }
                out.parts.push_back(part);
            }
        }
        for (int child : node.children) visit(child, world);
        // Matches the increment above so that siblings start from the same depth. A failure skips
        // it, which does no harm as the whole load is abandoned.
        --depth;
    };
    // A file that names no default scene gets its first one.
    const int sceneIndex = model.defaultScene >= 0 ? model.defaultScene : 0;
    if (static_cast<std::size_t>(sceneIndex) < model.scenes.size()) {
        for (int root : model.scenes[static_cast<std::size_t>(sceneIndex)].nodes) visit(root, glm::mat4(1.0f));
    } else {
        // No scene: every node that is nobody's child is a root.
        std::vector<bool> child(model.nodes.size(), false);
        for (const tinygltf::Node& node : model.nodes)
            for (int c : node.children)
                if (c >= 0 && static_cast<std::size_t>(c) < child.size()) child[static_cast<std::size_t>(c)] = true;
        // Nodes that only form a loop are all somebody's child, so none is visited and the check
        // for parts below reports the model.
        for (std::size_t n = 0; n < model.nodes.size(); ++n)
            if (!child[n]) visit(static_cast<int>(n), glm::mat4(1.0f));
    }
    if (out.parts.empty()) Fail(file, "the model draws nothing (no node with a mesh)");
    return out;
}

// A path the roots refuse (a ".." component, say) is a problem of its own.
std::string PictureFileProblem(const ResourceRoots& roots, const std::string& resourcePath, glm::ivec2* size) {
    // Exceptions from the lookup and the decoder both become the returned text, and an empty
    // string means the picture loads.
    try {
        const auto file = roots.Find(resourcePath, ".png");
        if (!file) return "there is no picture '" + resourcePath + ".png'" + roots.NearMiss(resourcePath, ".png");
        const TextureData picture = TextureData::Load(*file);
        // Written only after a full decode, so a caller's size stays untouched when there is a
        // problem.
        if (size) *size = {picture.width, picture.height};
    } catch (const std::exception& error) {
        return error.what();
    }
    return {};
}

std::string ModelFileProblem(const ResourceRoots& roots, const std::string& resourcePath) {
    try {
        auto file = roots.Find(resourcePath, ".glb");
        // A .glb wins when both files exist, and the hints below are tried in the same order.
        if (!file) file = roots.Find(resourcePath, ".gltf");
        if (!file) {
            std::string hint = roots.NearMiss(resourcePath, ".glb");
            if (hint.empty()) hint = roots.NearMiss(resourcePath, ".gltf");
            return "there is no model '" + resourcePath + "' (.glb or .gltf)" + hint;
        }
        // The result is thrown away; the load is run for the errors it raises.
        ModelData::Load(*file);
    } catch (const std::exception& error) {
        return error.what();
    }
    return {};
}

}  // namespace engine
