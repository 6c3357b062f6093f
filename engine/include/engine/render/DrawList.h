#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

// The passes of a frame, in the order a back end draws them. Opaque bodies go first, front to
// back, writing depth, so that the sky after them (at the far plane) and everything covered
// fails the depth test before its pixels are shaded: software GL is bound by fill. The blob
// shadows darken the ground next (flat soft discs, not writing depth). Transparent
// bodies and the texts in the world blend over both, back to front together, without writing
// depth, then the particles; the UI covers the lot. (Text batches carry their own pass tag
// though they sort with the see-through bodies.)
enum class DrawPass : std::uint8_t { Opaque, Sky, Shadows, Transparent, Particles, Text, Ui };

// What one drawn copy of a mesh sends to the GPU.
struct MeshInstance {
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    glm::vec4 emissionAndLit{0.0f, 0.0f, 0.0f, 1.0f};  // w: 1 lit, 0 unlit
};

// One draw call. For meshes: `count` instances of `mesh` with `texture` (-1: none) from
// `first` in the list's instances. For texts: `count` vertices from `first` in the text
// vertices. For particles and shadows: `count` of them from `first`. For the UI: `count` quads from `first` in the UI quads, over `texture` (-1: the
// glyph atlas). The sky has neither.
// A mesh or UI batch may be drawn by one of the game's programs (`program`, -1: the engine's
// own); a body program's batch then sets `slotCount` material slots from `firstSlot` in the
// list's slot writes before it draws.
struct DrawBatch {
    DrawPass pass = DrawPass::Opaque;
    int mesh = -1;
    int texture = -1;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    int program = -1;
    std::uint32_t firstSlot = 0;
    std::uint32_t slotCount = 0;
};

// One material property for a program, by the slot number its material resolved when it
// loaded: `value` for numbers and colours, `texture` (a picture's id, -1: none) for textures.
struct SlotWrite {
    int slot = 0;
    int texture = -1;
    glm::vec4 value{0.0f};
};

// The skybox as a gradient by the height of the view ray.
struct SkyGradient {
    glm::vec4 top{0.0f};
    glm::vec4 horizon{0.0f};
    glm::vec4 bottom{0.0f};
    float exponent = 1.0f;
};

// One live particle as a quad turned to the camera, in world space.
struct ParticleInstance {
    glm::vec3 position{0.0f};
    float size = 1.0f;
    glm::vec4 color{1.0f};
};

// A corner of a glyph of text in the world, in world space.
struct TextVertex {
    glm::vec3 position{0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
    glm::vec4 outline{0.0f};  // rgb, and w: how far outside the edge it reaches, in field units
};

// How a UI quad is filled; Effect is a game program's (its batch names the program).
enum class UiFill : std::uint8_t { Plain, Effect, Radial, Round };

// One rectangle of the UI in canvas pixels (y up): a glyph, a tinted rectangle, a picture.
struct UiQuad {
    glm::vec2 min{0.0f}, max{0.0f};
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};
    glm::vec4 color{1.0f};
    glm::vec4 background{0.0f};  // an effect's second colour
    glm::vec3 extra{0.0f};       // an effect's own inputs
    UiFill fill = UiFill::Plain;
    float amount = 1.0f;         // radial and effect fills
};

// A box of a frame's pixels, y up as GL counts them, from `min` to `max` (not included).
struct ScreenBox {
    glm::ivec2 min{0};
    glm::ivec2 max{0};

    bool empty() const { return max.x <= min.x || max.y <= min.y; }
    long long area() const {
        return empty() ? 0 : static_cast<long long>(max.x - min.x) * (max.y - min.y);
    }
};

// Everything one frame draws, built by the front end from the scene and handed to a back end.
// The vectors keep their capacity from frame to frame, so a steady scene allocates nothing.
struct DrawList {
    bool hasCamera = false;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    glm::vec3 cameraRight{1.0f, 0.0f, 0.0f};
    glm::vec3 cameraUp{0.0f, 1.0f, 0.0f};
    glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool hasSky = false;
    SkyGradient sky;
    glm::vec3 lightDirection{0.0f, -1.0f, 0.0f};
    // Hemisphere ambient: what faces up gets `ambient` lifted towards the sky's colour, what
    // faces down gets it dimmed towards the ground's.
    glm::vec3 ambient{0.4f};
    glm::vec3 skyAmbient{0.5f};
    glm::vec3 groundAmbient{0.3f};
    // Distance fog towards the sky's horizon (or the clear colour), from `fogStart` to
    // `fogEnd` along the view.
    glm::vec3 fogColor{0.0f};
    float fogStart = 0.0f;
    float fogEnd = 0.0f;
    glm::ivec2 viewportSize{0};
    glm::vec2 canvasSize{0.0f};
    // Two clocks for the programs that animate: the UI's effects run on unscaled time, so a
    // paused panel's liquid bar still moves; bodies in the world run on the scene's scaled
    // time, so they stand still with the rest of the world when the game is paused.
    float time = 0.0f;
    float worldTime = 0.0f;
    // Of the glyph atlas's field, for sharp edges: -1 when no font is loaded.
    int fontTexture = -1;

    std::vector<MeshInstance> instances;  // in batch order
    std::vector<ParticleInstance> particles;
    std::vector<ParticleInstance> shadows;  // flat on the ground: size is the diameter
    std::vector<TextVertex> textVertices; // six a glyph
    std::vector<UiQuad> uiQuads;          // in paint order
    std::vector<SlotWrite> slotWrites;    // each body program material's, once a frame
    std::vector<DrawBatch> batches;       // in pass order, then as the pass sorts them

    // Meshes culled this frame, for tests and the frame report.
    std::uint32_t culled = 0;

    void Clear() {
        hasCamera = hasSky = false;
        instances.clear();
        particles.clear();
        shadows.clear();
        textVertices.clear();
        uiQuads.clear();
        slotWrites.clear();
        batches.clear();
        culled = 0;
    }
};

}  // namespace engine
