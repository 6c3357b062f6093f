#pragma once

#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/MeshData.h"
#include "engine/render/ModelData.h"
#include "engine/render/Shader.h"

namespace engine {

// One of the game's programs as a back end makes it: the GLSL of its file (see GameProgram),
// what it draws, and the name and kind of each material slot, in slot order, which a body
// program reads as uniforms of those names.
struct ProgramSource {
    std::string file;  // for messages
    ShaderRole role = ShaderRole::Body;
    std::string source;
    struct Slot {
        std::string name;
        ShaderPropertyKind kind = ShaderPropertyKind::Float;
    };
    std::vector<Slot> slots;
};

// What draws a frame's draw list: GL 3.3 or GLES 3.0 in a window or a browser, or a recorder in
// tests. A back end knows meshes, pictures and programs by the ids the mesh registry gives
// them, and nothing of the game: no scene objects, no resource names, no shader names.
class RenderBackend {
public:
    RenderBackend() = default;
    RenderBackend(const RenderBackend&) = delete;
    RenderBackend& operator=(const RenderBackend&) = delete;
    virtual ~RenderBackend() = default;

    // Ids are handed out from 0 upwards, each once.
    virtual void AddMesh(int id, const MeshData& mesh) = 0;
    virtual void AddTexture(int id, const TextureData& texture) = 0;
    // Empty when the program is made; else why not (the driver's message), and batches never
    // name that id.
    virtual std::string AddProgram(int id, const ProgramSource& program) = 0;
    virtual void Draw(const DrawList& list) = 0;

    // Partial redraws, for a frame that differs from the last one drawn in a small part of the
    // screen (an idle menu's few turning stars). While frames are kept, the back end keeps a
    // picture of each frame it draws; DrawPart then draws `list` inside `part` alone, over the
    // picture of the last frame, and the caller vouches that every pixel outside `part` is the
    // same in both. DrawPart is false, and draws nothing, when there is no such picture (frames
    // not kept, none drawn whole since, or of another size): the caller draws the whole frame.
    // A back end that keeps no pictures draws every frame whole.
    virtual void KeepFrames(bool keep) { (void)keep; }
    virtual bool DrawPart(const DrawList& list, const ScreenBox& part) {
        (void)list;
        (void)part;
        return false;
    }
};

}  // namespace engine
