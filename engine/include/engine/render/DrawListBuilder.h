#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/particles/Particle.h"
#include "engine/render/FontData.h"

namespace engine {

class BlobShadow;
class Engine;
class Image;
class Material;
class Shader;
class MeshDrawer;
class MeshRegistry;
class ModelDrawer;
class ParticleEmitter;
class Scene;
class SceneObject;
class Text;
class WorldText;
struct TypeInfo;

// The renderer's front end: turns the loaded scene into a frame's draw list.
//
// The bodies come from the scene's component index (the enabled mesh and model drawers,
// texts in the world, blob shadows and particle emitters on active objects), each with the
// world matrix its object keeps until it or an ancestor moves, so nothing is walked and a
// still body costs no matrix work: its world box is kept with the object's world stamp, and
// culling it is one test of that box against the view. The UI is painted in hierarchy order,
// so it alone is walked: the subtree of each outermost active canvas, canvases by draw order.
// An emitter under a canvas lives in canvas pixels: its particles are painted with the UI, in
// hierarchy order, as round dots. Bodies whose box lies wholly outside the main camera's view
// are culled. Each kept body gets a sort key (pass, mesh, texture, depth): opaque ones group
// by mesh and texture and run front to back inside each group, so one draw call serves every
// copy of a mesh whatever its colour; see-through ones run back to front. Every buffer keeps
// its capacity, so a steady scene builds its list without allocating, and room is made ahead
// for every element, emitter and text the scene holds, shown yet or not: a screen's first
// showing (the reward's panel and its coins) allocates nothing either. Texts in the world sort
// among the see-through bodies by depth, so a label behind a pane of glass is drawn before the
// glass.
//
// A body or image whose material names one of the game's programs is drawn by it: the
// program is made from its file on first use, and each frame the material's slot values go
// into the list once, however many bodies share the material, for the back end to set by
// number.
//
// Files are read when something first names them (pictures of sprites and particles, model
// files, program sources); one that cannot be read is reported once and drawn as nothing (a
// program's materials are drawn plain).
class DrawListBuilder {
public:
    DrawListBuilder(Engine& engine, MeshRegistry& meshes);

    // The glyph atlas of UI and world texts; without one, texts are not drawn.
    void SetFont(const FontData* font, int texture);
    void Build(glm::ivec2 viewportSize, DrawList& out);

    // The texture of a picture file (a resource path without ".png"), read on first use; -1
    // (and one warning naming it) when it cannot be.
    int LoadTexture(std::string_view resourcePath, const SceneObject* user);
    // The same for a model file (".glb" or ".gltf").
    int LoadModel(std::string_view resourcePath, const SceneObject* user);
    // The program of one of the game's shaders, made from its file on first use; -1 (and one
    // error naming the file and the reason, the driver's message among them) when it cannot
    // be, and its materials are then drawn as the engine's own would draw them.
    int LoadProgram(const Shader& shader, const SceneObject* user);

private:
    struct Item {
        std::uint64_t key;
        std::uint32_t instance;
        int mesh;
        int texture;
        int program = -1;
        std::uint32_t firstSlot = 0;
        std::uint32_t slotCount = 0;
    };
    // A material's game program, resolved once per registry; -1 for the engine's own.
    int ProgramOf(const Material& material, const SceneObject& user);
    // Where the material's slot values are in this frame's list, written on its first use.
    std::uint32_t SlotsOf(const Material& material, const SceneObject& user, DrawList& out);

    // Room in the list and in the builder's own buffers for everything the scene holds, active
    // or not, made when something was attached since the last look.
    void MakeRoom(const Scene& scene, DrawList& out);
    // The picture of every sprite loaded, read when data was loaded since the last look (with a
    // scene or level): a panel's first showing in play (the pause card) then reads no file.
    // Those that cannot be read are left to be named, with their object, where they are drawn.
    void LoadSpritePictures();
    void SetUpView(glm::ivec2 viewportSize, DrawList& out);
    void SortItems();
    void VisitUi(const SceneObject& object, int canvasOrder);
    void AddMesh(const MeshDrawer& drawer, DrawList& out);
    void AddModel(const ModelDrawer& drawer, DrawList& out);
    void AddBody(const Item& look, const MeshInstance& instance, const Bounds& local, DrawList& out);
    void AddVisibleBody(const Item& look, const MeshInstance& instance, const glm::vec3& center);
    void AddShadow(const BlobShadow& shadow, DrawList& out);
    void AddWorldText(const WorldText& text, DrawList& out);
    void AddParticles(const ParticleEmitter& emitter, DrawList& out);
    // The emitter's picture, resolved once per name and registry; -1 for soft dots.
    int TextureOf(const ParticleEmitter& emitter);
    void AddCanvasParticles(const ParticleEmitter& emitter, DrawList& out);
    template <class T>
    void MakeParticleRoom(const ParticleEmitter& emitter, std::vector<T>& drawn);
    void AddImage(const Image& image, DrawList& out);
    void AddText(const Text& text, DrawList& out);
    void PushUi(const UiQuad& quad, int texture, DrawList& out, int program = -1);
    int Resolve(const MeshDrawer& drawer);
    bool Visible(const glm::vec3& center, const glm::vec3& extents) const;
    void WarnOnce(const std::string& what, const std::string& message);

    Engine* engine_;
    MeshRegistry* meshes_;
    // The UI's types, known by their registered type as the UI walk meets them: one pointer
    // compare per component instead of a chain of casts. None of them has subclasses.
    struct {
        const TypeInfo *particles, *canvas, *image, *text;
    } types_;
    const FontData* font_ = nullptr;
    int fontTexture_ = -1;
    std::uint64_t frameStamp_ = 0;
    std::uint64_t roomStamp_ = 0;  // the scene's attach stamp when room was last made
    std::size_t picturesForAssets_ = 0;  // the data assets loaded when sprite pictures were read
    glm::vec4 planes_[6];
    glm::vec3 eye_{0.0f};
    glm::vec3 forward_{0.0f, 0.0f, 1.0f};
    glm::vec3 cameraRight_{1.0f, 0.0f, 0.0f};
    glm::vec3 cameraUp_{0.0f, 1.0f, 0.0f};
    std::vector<Item> items_;
    std::vector<Item> sortScratch_;
    std::vector<MeshInstance> unsorted_;
    // Each world text's vertices, which its item in the sort refers to.
    struct TextRange {
        std::uint32_t first, count;
    };
    std::vector<TextRange> textRanges_;
    std::vector<GlyphQuad> glyphs_;
    std::vector<Particle> particleScratch_;
    // Runs of this frame's world particles that share a picture, in emitter order.
    struct ParticleRun {
        int texture;
        std::uint32_t first, count;
    };
    std::vector<ParticleRun> particleRuns_;
    // UI elements in the order they are met, painted by canvas order and then that order.
    struct UiItem {
        int canvasOrder;
        int sequence;
        const Image* image;
        const Text* text;
        const ParticleEmitter* particles;
    };
    std::vector<UiItem> uiItems_;
    // This frame's emitters under a canvas, which the world's particles leave out.
    std::vector<const ParticleEmitter*> canvasEmitters_;
    std::set<std::string, std::less<>> warned_;
    std::set<std::string, std::less<>> unreadable_;
};

}  // namespace engine
