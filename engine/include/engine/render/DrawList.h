#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Component;

// The passes of a frame, in the order a back end draws them. Opaque bodies go first, front to
// back, writing depth, so that the sky after them (at the far plane) and everything covered
// fails the depth test before its pixels are shaded: software GL is bound by fill. Transparent
// bodies blend over both, back to front, without writing depth; the UI covers the lot.
enum class DrawPass : std::uint8_t { Opaque, Sky, Transparent, Ui };

// What one drawn copy of a mesh sends to the GPU.
struct MeshInstance {
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    glm::vec4 emissionAndLit{0.0f, 0.0f, 0.0f, 1.0f};  // w: 1 lit, 0 unlit
};

// One draw call: `count` instances of one mesh, starting at `first` in the list's instances.
// A sky batch has no mesh (-1) and no instances.
struct DrawBatch {
    DrawPass pass = DrawPass::Opaque;
    int mesh = -1;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

// The skybox as a gradient by the height of the view ray.
struct SkyGradient {
    glm::vec4 top{0.0f};
    glm::vec4 horizon{0.0f};
    glm::vec4 bottom{0.0f};
    float exponent = 1.0f;
};

// One UI element, in the order the UI is painted: canvases by draw order, then hierarchy order.
struct UiItem {
    enum class Kind : std::uint8_t { Image, Text };
    int canvasOrder = 0;
    int sequence = 0;
    Kind kind = Kind::Image;
    const Component* component = nullptr;
};

// Everything one frame draws, built by the front end from the scene and handed to a back end.
// The vectors keep their capacity from frame to frame, so a steady scene allocates nothing.
struct DrawList {
    bool hasCamera = false;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool hasSky = false;
    SkyGradient sky;
    glm::vec3 lightDirection{0.0f, -1.0f, 0.0f};
    glm::vec3 ambient{0.4f};
    glm::ivec2 viewportSize{0};
    glm::vec2 canvasSize{0.0f};
    float time = 0.0f;

    std::vector<MeshInstance> instances;  // in batch order
    std::vector<DrawBatch> batches;       // in pass order, then as the pass sorts them
    std::vector<UiItem> ui;               // in paint order

    // Meshes culled this frame, for tests and the frame report.
    std::uint32_t culled = 0;

    void Clear() {
        hasCamera = hasSky = false;
        instances.clear();
        batches.clear();
        ui.clear();
        culled = 0;
    }
};

}  // namespace engine
