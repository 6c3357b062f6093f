/*
 * Builds digit meshes from a real font and checks them as geometry: closed, one unit high,
 * centred, with the glyph's holes left open. OpenEdges judges closedness from the triangle
 * winding, and FrontCovers tests whether a point lies under a front triangle. The last test
 * applies the same edge check to the engine's basic cube and checks the winding of its plane.
 */
#include "DigitMeshBuilder.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <tuple>

#include "engine/render/BasicMeshes.h"

namespace {

using tools::DigitMeshBuilder;
using engine::MeshData;

// The tests need this file in place, and the points probed for holes depend on its glyph shapes.
const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Edges that no triangle on the other side runs back along: none for a closed, consistently
// wound body.
int OpenEdges(const MeshData& mesh) {
    using Key = std::tuple<long, long, long>;
    // Corners are matched by position, not index, because faces with different normals keep
    // separate vertices at the same spot. Scaling by 1e4 before rounding absorbs tiny float
    // differences: 0.15 becomes 1500.
    const auto key = [&](std::uint32_t i) {
        const glm::vec3 p = mesh.vertices[i].position * 1e4f;
        return Key{std::lround(p.x), std::lround(p.y), std::lround(p.z)};
    };
    std::map<std::pair<Key, Key>, int> directed;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
        for (int e = 0; e < 3; ++e)
            ++directed[{key(mesh.indices[t + e]), key(mesh.indices[t + (e + 1) % 3])}];
    int open = 0;
    // Neighbours with the same winding run along their shared edge in opposite directions, so each
    // direction must occur equally often. A lone triangle gives 3 open edges.
    for (const auto& [edge, count] : directed) {
        auto back = directed.find({edge.second, edge.first});
        open += back == directed.end() || back->second != count;
    }
    return open;
}

// Whether any triangle facing -z covers the point.
bool FrontCovers(const MeshData& mesh, glm::vec2 point) {
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const auto& a = mesh.vertices[mesh.indices[t]];
        // Just the first corner's normal is read, which is enough when a triangle's corners share
        // one normal.
        if (a.normal.z > -0.5f) continue;
        const glm::vec2 p[3] = {glm::vec2(a.position), glm::vec2(mesh.vertices[mesh.indices[t + 1]].position),
                                glm::vec2(mesh.vertices[mesh.indices[t + 2]].position)};
        float sign[3];
        for (int i = 0; i < 3; ++i) {
            const glm::vec2 e = p[(i + 1) % 3] - p[i], d = point - p[i];
            // The 2D cross product is positive when the point lies left of the edge, negative when
            // right, and zero on its line.
            sign[i] = e.x * d.y - e.y * d.x;
        }
        // Accepting either sign makes the winding irrelevant, and counting zero keeps a point on
        // an edge two triangles share covered.
        if ((sign[0] >= 0 && sign[1] >= 0 && sign[2] >= 0) || (sign[0] <= 0 && sign[1] <= 0 && sign[2] <= 0))
            return true;
    }
    return false;
}

TEST(DigitMeshBuilderTest, EveryDigitIsAClosedBodyOfUnitHeight) {
    const DigitMeshBuilder builder(kFont, 0.3f);
    for (int digit = 0; digit <= 9; ++digit) {
        SCOPED_TRACE("digit " + std::to_string(digit));
        const MeshData mesh = builder.Build(digit);
        ASSERT_GT(mesh.triangleCount(), 20u);
        // The bounds start inside out so that the first vertex replaces both.
        glm::vec3 lo{1e9f}, hi{-1e9f};
        for (const auto& v : mesh.vertices) lo = glm::min(lo, v.position), hi = glm::max(hi, v.position);
        EXPECT_NEAR(hi.y - lo.y, 1.0f, 1e-4f);
        // A sum of zero means the extremes lie equally far from the origin, here at -0.5 and 0.5.
        EXPECT_NEAR(lo.y + hi.y, 0.0f, 1e-4f);
        EXPECT_NEAR(lo.x + hi.x, 0.0f, 1e-4f);
        EXPECT_GT(hi.x - lo.x, 0.3f);
        EXPECT_NEAR(lo.z, -0.15f, 1e-5f);
        EXPECT_NEAR(hi.z, 0.15f, 1e-5f);
        EXPECT_EQ(OpenEdges(mesh), 0);
    }
}

TEST(DigitMeshBuilderTest, FacesKeepTheGlyphsHoles) {
    const DigitMeshBuilder builder(kFont);
    // The points rely on Build centring each digit: y runs from -0.5 to 0.5, so 0.25 is halfway
    // between the middle and the top.
    const struct {
        int digit;
        glm::vec2 point;
        bool covered;
    } cases[] = {
        {0, {0.0f, 0.0f}, false},   // the counter of 0
        {8, {0.0f, 0.25f}, false},  // the upper bowl of 8
        {8, {0.0f, 0.0f}, true},    // where the bowls meet
        {1, {0.0f, 0.0f}, true},    // the stem of 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("digit " + std::to_string(c.digit));
        EXPECT_EQ(FrontCovers(builder.Build(c.digit), c.point), c.covered);
    }
}

TEST(DigitMeshBuilderTest, RefusesWhatIsNotADigitOrAFont) {
    const DigitMeshBuilder builder(kFont);
    EXPECT_THROW(builder.Build(10), std::out_of_range);
    EXPECT_THROW(builder.Build(-1), std::out_of_range);
    EXPECT_THROW(DigitMeshBuilder("/nonexistent/font.ttf"), std::runtime_error);
}

TEST(BasicMeshesTest, CubeIsClosedAndPlaneFacesUp) {
    EXPECT_EQ(OpenEdges(engine::BasicMeshes::Cube()), 0);
    const MeshData plane = engine::BasicMeshes::Plane();
    for (std::size_t t = 0; t < plane.indices.size(); t += 3) {
        const glm::vec3 a = plane.vertices[plane.indices[t]].position,
                        b = plane.vertices[plane.indices[t + 1]].position,
                        c = plane.vertices[plane.indices[t + 2]].position;
        // The cross product takes the facing from the index order, so a plane with correct stored
        // normals but reversed winding still fails.
        EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f);
    }
}

}  // namespace
