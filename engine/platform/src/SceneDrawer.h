#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "GlApi.h"
#include "engine/platform/GlslDialect.h"
#include "MeshLibrary.h"
#include "ShaderProgram.h"
#include "TextureLibrary.h"
#include "UiDrawer.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"

namespace engine::platform {

// The 3D part of a frame: the draw list's mesh batches, one instanced draw each (the
// material's colour and lighting travel with each instance, so different materials on one
// mesh share the draw), the sky gradient where the list places it, and the texts in the
// world, sharp at any distance from their glyphs' distance field, and the live particles as
// soft round quads turned to the camera, all of them in one instanced draw.
// How a frame's depth buffer starts.
enum class DepthStart : int {
    Clear,         // a whole frame: cleared by the drawer
    Cleared,       // the caller has cleared it
    ClearedBySky,  // a part under a scissor: the sky, drawn first at the far plane, sets it
};

class SceneDrawer {
public:
    // Texts in the world are drawn with the UI's program (UiDrawer::UseForWorldText).
    SceneDrawer(GlslDialect dialect, const TextureLibrary& textures, const ProgramCache& programs, UiDrawer& ui);
    SceneDrawer(const SceneDrawer&) = delete;
    SceneDrawer& operator=(const SceneDrawer&) = delete;
    ~SceneDrawer();

    void AddMesh(int id, const MeshData& mesh) { meshes_.Add(id, mesh); }
    // A game program for bodies; empty when made, else the compiler's message.
    std::string AddProgram(int id, const ProgramSource& program);
    // Clears to the camera's colour; with no camera only that is drawn.
    void Draw(const DrawList& list, DepthStart depth = DepthStart::Clear);
    // Makes the engine's programs that no frame has needed yet and that the program cache does
    // not hold (each is otherwise made by the first frame that draws with it), so that a frame
    // after a screen with no world, such as the boot screen, does not wait for the driver's
    // compiler.
    void MakePrograms();

private:
    // The engine's mesh program or a game program for bodies: the uniforms every one has,
    // and each material slot's uniform and texture unit, by slot number.
    struct BodyProgram {
        std::unique_ptr<ShaderProgram> program;
        GLint viewProjection, lightDirection, skyAmbient, groundAmbient, cameraPosition, fogColor, fog, time, texture;
        std::vector<GLint> slotUniforms;
        std::vector<ShaderPropertyKind> slotKinds;
        std::vector<int> slotUnits;
        std::uint64_t frame = 0;  // the frame whose uniforms it has
    };
    BodyProgram MakeBodyProgram(const char* name, const std::string& fragment, const char* vertex) const;
    // The engine's own body program, over a picture or not.
    BodyProgram& MeshProgram(bool textured);
    ShaderProgram& SkyProgram();
    // Soft round dots, or pictures.
    struct ParticleProgramSlot {
        std::unique_ptr<ShaderProgram> program;
        GLint viewProjection = -1, right = -1, up = -1;
    };
    ParticleProgramSlot& ParticleProgram(bool pictured);
    // Makes it current, with this frame's view, light and fog.
    void Use(BodyProgram& program, const DrawList& list);
    void DrawSky(const DrawList& list);
    void DrawMeshes(const DrawList& list, const DrawBatch& batch);
    void DrawTexts(const DrawList& list, const DrawBatch& batch);
    // Particles turn to the camera; shadows lie flat on the ground, the same quads turned.
    void DrawParticles(const std::vector<ParticleInstance>& quads, const DrawList& list, const DrawBatch& batch,
                       bool flat);

    GLuint instanceBuffer_ = 0;
    std::size_t instanceCapacity_ = 0;
    GLuint skyVertexArray_ = 0;
    GLuint skyIndexBuffer_ = 0;
    GLuint textVertexArray_ = 0;
    GLuint textBuffer_ = 0;
    std::size_t textCapacity_ = 0;
    bool textUploaded_ = false;  // this frame's text vertices are in the buffer
    GLuint particleVertexArray_ = 0;
    GLuint particleBuffer_ = 0;
    std::size_t particleCapacity_ = 0;
    const std::vector<ParticleInstance>* quadsUploaded_ = nullptr;  // this frame's, in the buffer
    const TextureLibrary* textures_;
    MeshLibrary meshes_;
    // Before the programs: they are made from it.
    GlslDialect dialect_;
    const ProgramCache* cache_;
    UiDrawer* ui_;
    BodyProgram meshProgram_;
    BodyProgram texturedMeshProgram_;
    std::vector<BodyProgram> bodyPrograms_;  // by id; without a program where the id is no body program's
    BodyProgram* current_ = nullptr;
    std::uint64_t frame_ = 0;
    // Made on first use (or by MakePrograms): start-up pays the driver's shader compiler only
    // for what the first frame draws. The mesh programs are meshProgram_ and
    // texturedMeshProgram_.
    std::unique_ptr<ShaderProgram> skyProgram_;
    ParticleProgramSlot particlePrograms_[2];
    struct {
        GLint inverseViewProjection, cameraPosition, top, horizon, bottom, exponent, split;
    } skyUniforms_;
};

}  // namespace engine::platform
