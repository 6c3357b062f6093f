/*
 * Turns a digit's TrueType outline into a closed, extruded mesh one unit high and centred on the
 * origin. Build flattens the curves, scales the contours, and runs the GLU tessellator twice: once
 * to merge overlapping contours into a single outline, once to fill that outline with triangles.
 * The triangles become the front and back caps, and the outline becomes the walls between them.
 * The GLU callbacks share a Tessellation object through the polygon data pointer. The constructor
 * loads and checks the font bytes that Build later reads.
 */
#include "DigitMeshBuilder.h"

#include <GL/glu.h>
#include <stb_truetype.h>

#include <array>
#include <cmath>
#include <deque>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tools {

namespace {

using Contour = std::vector<glm::vec2>;
// Straight pieces per curve: five points in between plus the end point.
constexpr int kCurveSteps = 6;

// Returns the contours in font units, without repeating the first point at the end. Later code
// joins the last point to the first by itself. A glyph without an outline gives an empty list.
std::vector<Contour> GlyphContours(const stbtt_fontinfo& font, int codepoint) {
    stbtt_vertex* shape = nullptr;
    const int count = stbtt_GetCodepointShape(&font, codepoint, &shape);
    std::vector<Contour> contours;
    glm::vec2 at{0.0f};
    for (int i = 0; i < count; ++i) {
        const stbtt_vertex& v = shape[i];
        const glm::vec2 to(v.x, v.y);
        if (v.type == STBTT_vmove) {
            contours.emplace_back();
        } else if (v.type == STBTT_vcurve || v.type == STBTT_vcubic) {
            const glm::vec2 c0(v.cx, v.cy);
            const glm::vec2 c1(v.cx1, v.cy1);
            // Starts at 1 and stops before the end, because the start point is already stored and
            // the shared code below adds the end point. Halfway along a quadratic curve the
            // weights are 0.25, 0.5 and 0.25.
            for (int s = 1; s < kCurveSteps; ++s) {
                const float t = static_cast<float>(s) / kCurveSteps, u = 1.0f - t;
                contours.back().push_back(v.type == STBTT_vcurve
                                              ? u * u * at + 2.0f * u * t * c0 + t * t * to
                                              : u * u * u * at + 3.0f * u * u * t * c0 +
                                                    3.0f * u * t * t * c1 + t * t * t * to);
            }
        }
        // For a move the new contour is still empty, so this stores its start point. For lines and
        // curves it skips an end point equal to the last one, which would make an edge of zero
        // length.
        if (!contours.empty() && (contours.back().empty() || contours.back().back() != to))
            contours.back().push_back(to);
        at = to;
    }
    stbtt_FreeShape(&font, shape);
    // Fonts usually close a contour by returning to its start. That repeat would make the implied
    // closing edge zero long.
    for (Contour& c : contours)
        if (c.size() > 1 && c.front() == c.back()) c.pop_back();
    std::erase_if(contours, [](const Contour& c) { return c.size() < 3; });
    return contours;
}

// Scales the outline to one unit of height and centres it on the origin.
void Normalize(std::vector<Contour>& contours) {
    // Needs at least one contour with some height, as the height is the divisor below. For x from
    // 100 to 900 and y from 0 to 1400, the centre is (500, 700) and the point (100, 0) becomes
    // about (-0.286, -0.5).
    glm::vec2 lo{INFINITY}, hi{-INFINITY};
    for (const Contour& c : contours)
        for (const glm::vec2& p : c) lo = glm::min(lo, p), hi = glm::max(hi, p);
    const float scale = 1.0f / (hi.y - lo.y);
    const glm::vec2 center = (lo + hi) * 0.5f;
    for (Contour& c : contours)
        for (glm::vec2& p : c) p = (p - center) * scale;
}

// Nonzero winding, as TrueType fills.
bool Filled(const std::vector<Contour>& contours, glm::vec2 point) {
    int winding = 0;
    for (const Contour& c : contours)
        for (std::size_t i = 0; i < c.size(); ++i) {
            // Counts edges to the right of the point: upward ones add one, downward ones subtract
            // one. The y test includes one end and excludes the other, so a vertex level with the
            // point is not counted twice. In a counter-clockwise unit square, (0.5, 0.5) meets the
            // right edge with side 0.5 and gets a winding of 1.
            const glm::vec2 a = c[i], b = c[(i + 1) % c.size()];
            const float side = (b.x - a.x) * (point.y - a.y) - (point.x - a.x) * (b.y - a.y);
            if (a.y <= point.y && b.y > point.y && side > 0) ++winding;
            if (a.y > point.y && b.y <= point.y && side < 0) --winding;
        }
    return winding != 0;
}

// Points in the middle of a straight run carry no shape; without them walls and faces are
// leaner.
void DropStraightPoints(Contour& c) {
    // After an erase the next point sits at the same index, so i stays. At least three points are
    // kept.
    for (std::size_t i = 0; c.size() > 3 && i < c.size();) {
        const glm::vec2 prev = c[(i + c.size() - 1) % c.size()], next = c[(i + 1) % c.size()];
        const glm::vec2 a = c[i] - prev, b = next - c[i];
        // The positive dot product keeps spikes that double back on themselves. The cross product
        // is compared relative to both lengths, which bounds the sine of the turn whatever the
        // edge sizes.
        if (glm::dot(a, b) > 0.0f &&
            std::abs(a.x * b.y - a.y * b.x) <= 1e-7f * glm::length(a) * glm::length(b))
            c.erase(c.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

struct Tessellation {
    // Input points come first, in contour order, followed by those the tessellator creates at
    // crossings.
    std::vector<glm::vec2> points;
    std::deque<std::uint32_t> ids;  // stable addresses handed to the tessellator
    std::vector<std::uint32_t> triangles;
    std::vector<Contour> boundary;  // the outline pass's result
    bool outlineOnly = false;
    bool failed = false;
};

void OnVertex(void* vertex, void* data) {
    auto& t = *static_cast<Tessellation*>(data);
    const std::uint32_t id = *static_cast<std::uint32_t*>(vertex);
    if (t.outlineOnly)
        t.boundary.back().push_back(t.points[id]);
    else
        t.triangles.push_back(id);
}
// Called where edges cross or vertices coincide. The new point gets its own id, and the address of
// that id is what OnVertex receives later.
void OnCombine(GLdouble coords[3], void* [4], GLfloat[4], void** out, void* data) {
    auto& t = *static_cast<Tessellation*>(data);
    t.points.emplace_back(static_cast<float>(coords[0]), static_cast<float>(coords[1]));
    t.ids.push_back(static_cast<std::uint32_t>(t.points.size() - 1));
    *out = &t.ids.back();
}
void OnError(GLenum, void* data) {
    static_cast<Tessellation*>(data)->failed = true;
}
// With an edge-flag callback the tessellator emits separate triangles only.
void OnEdgeFlag(GLboolean, void*) {}
// In the outline pass each begin starts another closed loop. The triangle pass needs no marker, as
// the ids arrive in groups of three.
void OnBegin(GLenum, void* data) {
    auto& t = *static_cast<Tessellation*>(data);
    if (t.outlineOnly) t.boundary.emplace_back();
}

template <class F>
_GLUfuncptr Callback(F* f) {
    // GLU takes callbacks of differing signatures through one pointer type, so the compiler cannot
    // check that a function fits the slot it is registered for.
    return reinterpret_cast<_GLUfuncptr>(f);
}

// With `outlineOnly` the result is the filled region's outline, where overlapping contours
// (some glyphs are drawn from several) are merged and crossings become vertices.
Tessellation Tessellate(const std::vector<Contour>& contours, bool outlineOnly) {
    Tessellation t;
    t.outlineOnly = outlineOnly;
    // Filled completely before the first address is handed over, because growing the vector would
    // move its elements.
    std::vector<std::array<GLdouble, 3>> coords;
    for (const Contour& c : contours)
        for (const glm::vec2& p : c) {
            t.points.push_back(p);
            t.ids.push_back(static_cast<std::uint32_t>(t.points.size() - 1));
            coords.push_back({p.x, p.y, 0.0});
        }
    GLUtesselator* tess = gluNewTess();
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, Callback(OnBegin));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, Callback(OnVertex));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, Callback(OnCombine));
    gluTessCallback(tess, GLU_TESS_ERROR_DATA, Callback(OnError));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, Callback(OnEdgeFlag));
    // The same rule as Filled, so the caps and the wall directions agree on what is inside.
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    gluTessProperty(tess, GLU_TESS_BOUNDARY_ONLY, outlineOnly ? GL_TRUE : GL_FALSE);
    gluTessNormal(tess, 0, 0, 1);
    gluTessBeginPolygon(tess, &t);
    // Runs on across contours, matching the order in which points, ids and coords were filled.
    std::size_t next = 0;
    for (const Contour& c : contours) {
        gluTessBeginContour(tess);
        for (std::size_t i = 0; i < c.size(); ++i, ++next)
            gluTessVertex(tess, coords[next].data(), &t.ids[next]);
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
    return t;
}

// Gives twice the area, positive when a, b, c run counter-clockwise: (0,0), (1,0), (0,1) gives 1.
float SignedArea(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}

// True for a point strictly inside the segment, with the ends excluded so that a split makes
// progress. The distance from the line may be at most a millionth of the segment's length.
bool Between(glm::vec2 a, glm::vec2 b, glm::vec2 p) {
    const glm::vec2 ab = b - a, ap = p - a;
    const float along = glm::dot(ap, ab), length2 = glm::dot(ab, ab);
    if (along <= 1e-9f || along >= length2 - 1e-9f) return false;
    return std::abs(ab.x * ap.y - ab.y * ap.x) <= 1e-6f * length2;
}

// The tessellator may run a triangle edge straight past an outline vertex that lies on it.
// Such a triangle is split at the vertex, so that every face edge on the border matches one
// wall edge.
void SplitAtOutlineVertices(Tessellation& t) {
    // Used as a stack. Both halves of a split go back on it, so an edge with several vertices on
    // it is divided until none is left.
    std::vector<std::uint32_t> work = std::move(t.triangles), done;
    while (work.size() >= 3) {
        const std::uint32_t tri[3] = {work[work.size() - 3], work[work.size() - 2], work[work.size() - 1]};
        work.resize(work.size() - 3);
        bool split = false;
        for (int e = 0; e < 3 && !split; ++e) {
            const std::uint32_t a = tri[e], b = tri[(e + 1) % 3], c = tri[(e + 2) % 3];
            for (std::uint32_t p = 0; p < t.points.size() && !split; ++p) {
                if (p == a || p == b || p == c || !Between(t.points[a], t.points[b], t.points[p])) continue;
                // Triangle (0, 1, 2) with point 3 on edge 0-1 becomes (0, 3, 2) and (3, 1, 2),
                // which keep the original winding.
                work.insert(work.end(), {a, p, c, p, b, c});
                split = true;
            }
        }
        if (!split) done.insert(done.end(), tri, tri + 3);
    }
    t.triangles = std::move(done);
}

// A cap faces -z (the front, towards a camera looking along +z) or +z.
void AddCap(engine::MeshData& mesh, const Tessellation& t, float z, bool front) {
    const glm::vec3 normal{0.0f, 0.0f, front ? -1.0f : 1.0f};
    // Caps share one mesh, so the triangle ids are shifted past the vertices already there.
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (const glm::vec2& p : t.points) mesh.AddVertex({p, z}, normal);
    for (std::size_t i = 0; i + 2 < t.triangles.size(); i += 3) {
        std::uint32_t a = t.triangles[i], b = t.triangles[i + 1], c = t.triangles[i + 2];
        const float area = SignedArea(t.points[a], t.points[b], t.points[c]);
        // A flat triangle covers nothing and has no winding to correct.
        if (area == 0.0f) continue;
        // The front must run clockwise in x-y to face -z, the back counter-clockwise to face +z.
        if ((area > 0.0f) == front) std::swap(b, c);
        mesh.AddTriangle(base + a, base + b, base + c);
    }
}

void AddWalls(engine::MeshData& mesh, const std::vector<Contour>& contours, float z0, float z1) {
    for (const Contour& c : contours)
        for (std::size_t i = 0; i < c.size(); ++i) {
            const glm::vec2 p = c[i], q = c[(i + 1) % c.size()];
            // Every edge gets four vertices of its own, so the shading is flat and corners stay
            // sharp. This first guess is the perpendicular on the left of the edge: (0,0) to (1,0)
            // gives (0,1).
            glm::vec2 out = glm::normalize(glm::vec2(-(q.y - p.y), q.x - p.x));
            // Probes just beside the middle of the edge. If that spot is filled, the normal
            // pointed inwards. This works for outer contours and holes alike, whichever way they
            // run.
            if (Filled(contours, (p + q) * 0.5f + out * 1e-4f)) out = -out;
            const glm::vec3 normal{out, 0.0f};
            const auto a = mesh.AddVertex({p, z0}, normal);
            const auto b = mesh.AddVertex({q, z0}, normal);
            const auto cc = mesh.AddVertex({q, z1}, normal);
            const auto d = mesh.AddVertex({p, z1}, normal);
            // The winding follows the corrected normal: the corner order is kept when its cross
            // product already points outwards and reversed otherwise.
            const glm::vec3 facing = glm::cross(mesh.vertices[b].position - mesh.vertices[a].position,
                                                mesh.vertices[cc].position - mesh.vertices[a].position);
            if (glm::dot(facing, normal) > 0.0f) {
                mesh.AddTriangle(a, b, cc);
                mesh.AddTriangle(a, cc, d);
            } else {
                mesh.AddTriangle(a, cc, b);
                mesh.AddTriangle(a, d, cc);
            }
        }
}

}  // namespace

DigitMeshBuilder::DigitMeshBuilder(const std::string& fontFile, float depth)
    : fontFile_(fontFile), depth_(depth) {
    // A file that cannot be opened gives no bytes and ends in the same exception as an empty one.
    std::ifstream in(fontFile, std::ios::binary);
    font_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (font_.empty() || !stbtt_InitFont(&info, font_.data(), stbtt_GetFontOffsetForIndex(font_.data(), 0)))
        throw std::runtime_error("the digit font '" + fontFile + "' cannot be read");
}

engine::MeshData DigitMeshBuilder::Build(int digit) const {
    if (digit < 0 || digit > 9) throw std::out_of_range("there is no digit model " + std::to_string(digit));
    // Set up anew for each digit, because the structure points into the font bytes instead of
    // owning them. The constructor has already accepted these bytes.
    stbtt_fontinfo info;
    stbtt_InitFont(&info, font_.data(), stbtt_GetFontOffsetForIndex(font_.data(), 0));
    std::vector<Contour> contours = GlyphContours(info, '0' + digit);
    if (contours.empty()) throw std::runtime_error("the font '" + fontFile_ + "' has no outline for a digit");
    Normalize(contours);
    // Walls and faces are both built from the merged outline, so every face edge on the
    // border meets a wall edge and the body is closed.
    Tessellation outline = Tessellate(contours, true);
    contours = std::move(outline.boundary);
    // Done before the second pass, so that caps and walls start from the same reduced set of
    // points.
    for (Contour& c : contours) DropStraightPoints(c);
    std::erase_if(contours, [](const Contour& c) { return c.size() < 3; });
    Tessellation t = Tessellate(contours, false);
    SplitAtOutlineVertices(t);
    // Errors in the callbacks only set a flag, so both passes are judged here before any mesh is
    // built.
    if (outline.failed || t.failed || t.triangles.empty())
        throw std::runtime_error("the outline of digit " + std::to_string(digit) + " in '" + fontFile_ +
                                 "' cannot be triangulated");
    engine::MeshData mesh;
    AddCap(mesh, t, -depth_ * 0.5f, true);
    AddCap(mesh, t, depth_ * 0.5f, false);
    AddWalls(mesh, contours, -depth_ * 0.5f, depth_ * 0.5f);
    return mesh;
}

}  // namespace tools
