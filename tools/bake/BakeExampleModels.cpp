// Writes one example model of each kind the game draws from files (a gate frame, the finish
// gate, a glove, a coin, a star) into a folder, as glTF files made of simple solids. They
// show the model pipeline end to end and stand in until the art for each kind is made.
//   bake-example-models OUT_DIR
#include <cmath>
#include <cstdio>
#include <exception>
#include <glm/gtc/constants.hpp>
#include <string>

#include "ModelWriter.h"
#include "engine/render/BasicMeshes.h"

namespace {

using engine::MeshData;

// A box of `size` around `center`, from the unit cube.
MeshData Box(glm::vec3 center, glm::vec3 size) {
    MeshData box = engine::BasicMeshes::Cube();
    for (auto& v : box.vertices) v.position = center + v.position * size;
    return box;
}

void Append(MeshData& into, const MeshData& part) {
    const auto base = static_cast<std::uint32_t>(into.vertices.size());
    into.vertices.insert(into.vertices.end(), part.vertices.begin(), part.vertices.end());
    for (std::uint32_t i : part.indices) into.indices.push_back(base + i);
}

// A closed prism of `outline` (counter-clockwise seen from -z, a convex or star-shaped fan
// around its first point's centre) extruded `depth` along z.
MeshData Prism(const std::vector<glm::vec2>& outline, float depth) {
    MeshData mesh;
    const float front = -depth * 0.5f, back = depth * 0.5f;
    const auto cap = [&](float z, glm::vec3 normal, bool flip) {
        const auto center = mesh.AddVertex({0, 0, z}, normal, {0.5f, 0.5f});
        std::vector<std::uint32_t> ring;
        for (const glm::vec2& p : outline) ring.push_back(mesh.AddVertex({p, z}, normal, p * 0.5f + 0.5f));
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const auto a = ring[i], b = ring[(i + 1) % ring.size()];
            if (flip) mesh.AddTriangle(center, b, a);
            else mesh.AddTriangle(center, a, b);
        }
    };
    cap(front, {0, 0, -1}, true);
    cap(back, {0, 0, 1}, false);
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const glm::vec2 p = outline[i], q = outline[(i + 1) % outline.size()];
        const glm::vec2 edge = q - p;
        const glm::vec3 normal = glm::normalize(glm::vec3(edge.y, -edge.x, 0));
        const auto a = mesh.AddVertex({p, front}, normal), b = mesh.AddVertex({q, front}, normal);
        const auto c = mesh.AddVertex({q, back}, normal), d = mesh.AddVertex({p, back}, normal);
        mesh.AddTriangle(a, c, b);
        mesh.AddTriangle(a, d, c);
    }
    return mesh;
}

std::vector<glm::vec2> Circle(float radius, int sides) {
    std::vector<glm::vec2> points;
    for (int i = 0; i < sides; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(sides);
        points.push_back({std::cos(a) * radius, std::sin(a) * radius});
    }
    return points;
}

std::vector<glm::vec2> Star(float outer, float inner) {
    std::vector<glm::vec2> points;
    for (int i = 0; i < 10; ++i) {
        const float a = glm::half_pi<float>() + glm::two_pi<float>() * static_cast<float>(i) / 10.0f;
        const float r = i % 2 ? inner : outer;
        points.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    return points;
}

// Two posts and a lintel, 3 units wide and 3 tall, standing on the origin.
MeshData Frame(float width, float height, float thickness) {
    MeshData frame;
    Append(frame, Box({-width * 0.5f, height * 0.5f, 0}, {thickness, height, thickness}));
    Append(frame, Box({width * 0.5f, height * 0.5f, 0}, {thickness, height, thickness}));
    Append(frame, Box({0, height - thickness * 0.5f, 0}, {width + thickness, thickness, thickness}));
    return frame;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bake-example-models OUT_DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    try {
        {
            tools::ModelWriter gate;
            gate.AddMesh("frame", Frame(3.0f, 3.0f, 0.2f), {0.95f, 0.95f, 1.0f, 1.0f});
            // The see-through panel a gate's colour shows on.
            gate.AddMesh("panel", Box({0, 1.45f, 0}, {2.8f, 2.9f, 0.05f}), {0.3f, 0.6f, 1.0f, 0.45f});
            gate.Write(dir + "/Gate.glb");
        }
        {
            tools::ModelWriter finish;
            finish.AddMesh("frame", Frame(6.0f, 4.0f, 0.4f), {0.15f, 0.15f, 0.18f, 1.0f});
            MeshData checks;
            for (int i = 0; i < 12; ++i)
                for (int row = 0; row < 2; ++row)
                    if ((i + row) % 2 == 0)
                        Append(checks, Box({-2.75f + 0.5f * static_cast<float>(i), 3.55f - 0.25f * static_cast<float>(row), -0.21f},
                                           {0.5f, 0.25f, 0.02f}));
            finish.AddMesh("checks", checks, {1.0f, 1.0f, 1.0f, 1.0f});
            finish.Write(dir + "/FinishGate.glb");
        }
        {
            tools::ModelWriter glove;
            MeshData fist = Box({0, 0, 0}, {0.5f, 0.45f, 0.45f});
            Append(fist, Box({0.3f, 0.05f, 0}, {0.15f, 0.3f, 0.3f}));  // the thumb
            glove.AddMesh("fist", fist, {0.9f, 0.1f, 0.1f, 1.0f});
            glove.AddMesh("cuff", Box({-0.35f, 0, 0}, {0.2f, 0.4f, 0.4f}), {1.0f, 1.0f, 1.0f, 1.0f});
            glove.Write(dir + "/Glove.glb");
        }
        {
            tools::ModelWriter coin;
            coin.AddMesh("coin", Prism(Circle(0.5f, 24), 0.12f), {1.0f, 0.8f, 0.15f, 1.0f});
            coin.Write(dir + "/Coin.glb");
        }
        {
            tools::ModelWriter star;
            star.AddMesh("star", Prism(Star(0.5f, 0.22f), 0.15f), {1.0f, 0.85f, 0.1f, 1.0f});
            star.Write(dir + "/Star.glb");
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bake-example-models: %s\n", error.what());
        return 1;
    }
    return 0;
}
