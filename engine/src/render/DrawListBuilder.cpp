#include "engine/render/DrawListBuilder.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <fstream>
#include <sstream>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/MeshRegistry.h"
#include "engine/render/ModelDrawer.h"
#include "engine/render/Material.h"
#include "engine/render/SceneLook.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"

namespace engine {

namespace {

constexpr float kStandInOpacity = 0.35f;
const glm::vec3 kLightDirection = glm::normalize(glm::vec3(0.3f, -1.0f, 0.6f));

// Positive floats order as their bit patterns do; what lies behind the eye counts as 0.
std::uint32_t DepthBits(float depth) {
    // For example 1.0f is 0x3F800000 and 2.0f is 0x40000000, so comparing the integers puts the
    // nearer one first.
    return std::bit_cast<std::uint32_t>(std::max(depth, 0.0f));
}

// What else than the mesh splits a draw, in 10 bits: the picture and, for a game program's
// material, where its slots are this frame. The bits only group items; batches compare the
// items themselves, so two looks that share bits cost a draw, never a wrong one.
std::uint64_t LookBits(int texture, int program, std::uint32_t firstSlot) {
    // The + 1 keeps a program whose slots begin at 0 apart from no program at all, as texture + 1
    // does for texture -1. Texture 2 with slots from 4 gives 3 ^ 485 = 486.
    const std::uint32_t slots = program >= 0 ? firstSlot + 1 : 0;
    return static_cast<std::uint64_t>((static_cast<std::uint32_t>(texture + 1) ^ (slots * 97u)) & 0x3FFu);
}

// pass (8 bits) | mesh (14) | look (10) | depth (32)
std::uint64_t OpaqueKey(int mesh, std::uint64_t look, float depth) {
    // Mesh and look stand above depth, so items that can share a draw end up side by side and only
    // within such a group do near ones come first. Mesh ids that agree in their low 14 bits may
    // interleave, which costs extra batches but never mixes meshes, since Build compares the full
    // ids.
    return (static_cast<std::uint64_t>(DrawPass::Opaque) << 56) |
           (static_cast<std::uint64_t>(mesh & 0x3FFF) << 42) | (look << 32) | DepthBits(depth);
}

// Far ones first; mesh and look only break ties, so equal depths still share a draw.
std::uint64_t TransparentKey(int mesh, std::uint64_t look, float depth) {
    // The complement is taken in 32 bits, before widening, so it can't spill into the pass byte.
    // Depth 2 becomes 0xBFFFFFFF and depth 1 becomes 0xC07FFFFF, so the farther one sorts first.
    return (static_cast<std::uint64_t>(DrawPass::Transparent) << 56) |
           (static_cast<std::uint64_t>(~DepthBits(depth)) << 24) |
           (static_cast<std::uint64_t>(mesh & 0x3FFF) << 10) | look;
}

// Told apart by every build of every builder, so a material's note of where this frame's slot
// values went is never taken for another frame's or another renderer's.
std::atomic<std::uint64_t> lastFrameStamp{0};

// Texts in the world sort among the see-through bodies by depth, under a mesh id of their own.
constexpr int kTextMesh = -2;
// The largest value the key's 14 mesh bits hold, so at equal depth a text comes after bodies with
// smaller mesh bits. The item itself carries kTextMesh, which is how Build recognises it.
constexpr int kTextKeyMesh = 0x3FFF;

// Works for both key layouts because each keeps the pass in its top byte.
DrawPass PassOf(std::uint64_t key) {
    return static_cast<DrawPass>(key >> 56);
}

// The element's rectangle on screen: its object's world position is its pivot in pixels.
bool ScreenRectOf(const SceneObject& object, glm::vec2& min, glm::vec2& max) {
    const auto* rect = object.FindComponent<UIRect>();
    if (!rect) return false;
    // With size 200 x 100, pivot (0.5, 0.5) and position (400, 300), min is (300, 250) and max is
    // (500, 350). An object without a UIRect has already returned false with min and max
    // untouched.
    const glm::vec2 size = rect->size() * glm::vec2(object.lossyScale());
    min = glm::vec2(object.position()) - rect->pivot * size;
    max = min + size;
    return true;
}

// Whether a canvas lies inside another one's subtree, which paints it: canvases are few and
// shallow, so asking each frame costs a few steps up.
bool UnderAnotherCanvas(const SceneObject& object, const TypeInfo* canvas) {
    // The walk starts at the parent, so a canvas doesn't find itself. A disabled or destroyed
    // canvas above doesn't count, and the inner one is then visited as a root of its own.
    for (const SceneObject* up = object.parent(); up; up = up->parent())
        for (const auto& owned : up->components())
            if (owned->typeInfo() == canvas && owned->enabled() && !owned->destroyed()) return true;
    return false;
}

}  // namespace

DrawListBuilder::DrawListBuilder(Engine& engine, MeshRegistry& meshes) : engine_(&engine), meshes_(&meshes) {
    // The type infos are looked up once here so that VisitUi can tell components apart by
    // comparing pointers.
    auto& registry = TypeRegistry::Global();
    types_ = {registry.Find(typeid(ParticleEmitter)), registry.Find(typeid(Canvas)), registry.Find(typeid(Image)),
              registry.Find(typeid(Text))};
}

void DrawListBuilder::SetFont(const FontData* font, int texture) {
    // Only the address is kept, so the font must stay alive for as long as Build may use it. With
    // no font, texts are skipped and the texture becomes -1 whatever was passed.
    font_ = font;
    fontTexture_ = font ? texture : -1;
}

void DrawListBuilder::Build(glm::ivec2 viewportSize, DrawList& out) {
    out.Clear();
    frameStamp_ = ++lastFrameStamp;
    items_.clear();
    unsorted_.clear();
    textRanges_.clear();
    uiItems_.clear();
    canvasEmitters_.clear();
    particleRuns_.clear();
    SetUpView(viewportSize, out);
    const Scene& scene = engine_->scene();
    if (scene.attachStamp() != roomStamp_) MakeRoom(scene, out);
    if (engine_->resources().loadedAssetCount() != picturesForAssets_) LoadSpritePictures();
    // The UI first, so the world's particles know which emitters live on a canvas.
    for (const Canvas* canvas : scene.Active<Canvas>())
        if (!UnderAnotherCanvas(canvas->object(), types_.canvas)) VisitUi(canvas->object(), canvas->drawOrder);
    if (out.hasCamera) {
        for (const MeshDrawer* drawer : scene.Active<MeshDrawer>()) AddMesh(*drawer, out);
        for (const ModelDrawer* drawer : scene.Active<ModelDrawer>()) AddModel(*drawer, out);
        for (const WorldText* text : scene.Active<WorldText>()) AddWorldText(*text, out);
        for (const BlobShadow* shadow : scene.Active<BlobShadow>()) AddShadow(*shadow, out);
        for (const ParticleEmitter* emitter : scene.Active<ParticleEmitter>())
            if (std::find(canvasEmitters_.begin(), canvasEmitters_.end(), emitter) == canvasEmitters_.end())
                AddParticles(*emitter, out);
    }

    SortItems();
    bool skyPlaced = false;
    const auto placeSky = [&] {
        if (out.hasSky && !skyPlaced) out.batches.push_back({DrawPass::Sky, -1, -1, 0, 0});
        skyPlaced = true;
    };
    const auto placeShadows = [&] {
        placeSky();
        if (!out.shadows.empty() && (out.batches.empty() || out.batches.back().pass != DrawPass::Shadows) &&
            (out.batches.empty() || out.batches.back().pass < DrawPass::Shadows))
            out.batches.push_back({DrawPass::Shadows, -1, -1, 0, static_cast<std::uint32_t>(out.shadows.size())});
    };
    for (const Item& item : items_) {
        const DrawPass pass = PassOf(item.key);
        if (pass != DrawPass::Opaque) placeShadows();
        if (item.mesh == kTextMesh) {
            const TextRange& range = textRanges_[item.instance];
            DrawBatch* text = out.batches.empty() ? nullptr : &out.batches.back();
            if (text && text->pass == DrawPass::Text && text->first + text->count == range.first)
                text->count += range.count;
            else
                out.batches.push_back({DrawPass::Text, -1, fontTexture_, range.first, range.count});
            continue;
        }
        const DrawBatch* last = out.batches.empty() ? nullptr : &out.batches.back();
        if (!last || last->pass != pass || last->mesh != item.mesh || last->texture != item.texture ||
            last->program != item.program || last->firstSlot != item.firstSlot)
            out.batches.push_back({pass, item.mesh, item.texture, static_cast<std::uint32_t>(out.instances.size()), 0,
                                   item.program, item.firstSlot, item.slotCount});
        out.instances.push_back(unsorted_[item.instance]);
        ++out.batches.back().count;
    }
    placeShadows();
    for (const ParticleRun& run : particleRuns_)
        out.batches.push_back({DrawPass::Particles, -1, run.texture, run.first, run.count});

    std::sort(uiItems_.begin(), uiItems_.end(), [](const UiItem& a, const UiItem& b) {
        return a.canvasOrder != b.canvasOrder ? a.canvasOrder < b.canvasOrder : a.sequence < b.sequence;
    });
    for (const UiItem& item : uiItems_) {
        if (item.image) AddImage(*item.image, out);
        if (item.text) AddText(*item.text, out);
        if (item.particles) AddCanvasParticles(*item.particles, out);
    }
}

// The most a frame can draw of the UI and of particles, were everything the scene holds shown
// at once: its images, its texts' glyphs, and each emitter's whole limit, in canvas pixels or
// in the world by where it lives. A text's room is that of its longest likely content rather
// than of what it says now, as numbers count up in play; a longer one grows the list once.
void DrawListBuilder::MakeRoom(const Scene& scene, DrawList& out) {
    constexpr std::size_t kTextRoom = 32;
    roomStamp_ = scene.attachStamp();
    std::size_t elements = 0, uiQuads = 0, particles = 0, emitters = 0, largestLimit = 0;
    for (const Component* c : scene.components()) {
        const TypeInfo* type = c->typeInfo();
        if (c->destroyed() || !type) continue;
        if (type == types_.image) {
            ++elements;
            ++uiQuads;
        } else if (type == types_.text) {
            ++elements;
            uiQuads += std::max(static_cast<const Text*>(c)->text.size(), kTextRoom);
        } else if (type == types_.particles) {
            const auto limit = static_cast<std::size_t>(std::max(static_cast<const ParticleEmitter*>(c)->particleLimit, 0));
            largestLimit = std::max(largestLimit, limit);
            ++emitters;
            bool onCanvas = false;
            for (const SceneObject* up = &c->object(); up && !onCanvas; up = up->parent())
                onCanvas = up->FindComponent<Canvas>() != nullptr;
            if (onCanvas) {
                ++elements;
                uiQuads += limit;
            } else {
                particles += limit;
            }
        }
    }
    uiItems_.reserve(elements);
    canvasEmitters_.reserve(emitters);
    if (particleScratch_.size() < largestLimit) particleScratch_.resize(largestLimit);
    out.uiQuads.reserve(uiQuads);
    out.particles.reserve(particles);
}

void DrawListBuilder::LoadSpritePictures() {
    picturesForAssets_ = engine_->resources().loadedAssetCount();
    engine_->resources().ForEachLoaded<Sprite>([this](const Sprite& sprite) {
        if (sprite.texture.empty() || meshes_->FindTexture(sprite.texture) >= 0 || unreadable_.contains(sprite.texture))
            return;
        try {
            if (const auto file = engine_->resources().roots().Find(sprite.texture, ".png"))
                meshes_->AddTexture(sprite.texture, TextureData::Load(*file));
        } catch (const std::exception&) {
            // Named with the object that shows it, when it is drawn.
        }
    });
}

// A stable radix sort on the 64-bit keys, a byte at a time from the lowest, skipping bytes all
// keys share (the pass, most mesh bits): linear in the bodies where a comparison sort was a
// third of the list's cost. Equal keys keep the order they were met in.
void DrawListBuilder::SortItems() {
    const std::size_t n = items_.size();
    if (n < 2) return;
    // As large as the items have room for: it grows only when they did, not with every body
    // that comes into view in play.
    if (sortScratch_.size() < n) sortScratch_.resize(items_.capacity());
    Item* from = items_.data();
    Item* to = sortScratch_.data();
    std::uint64_t differ = 0;
    for (std::size_t i = 1; i < n; ++i) differ |= from[i].key ^ from[0].key;
    for (int shift = 0; shift < 64; shift += 8) {
        if (((differ >> shift) & 0xFF) == 0) continue;
        std::size_t count[257] = {};
        for (std::size_t i = 0; i < n; ++i) ++count[((from[i].key >> shift) & 0xFF) + 1];
        for (int b = 0; b < 256; ++b) count[b + 1] += count[b];
        for (std::size_t i = 0; i < n; ++i) to[count[(from[i].key >> shift) & 0xFF]++] = from[i];
        std::swap(from, to);
    }
    if (from != items_.data()) std::copy(from, from + n, items_.data());
}

void DrawListBuilder::SetUpView(glm::ivec2 viewportSize, DrawList& out) {
    const auto& look = engine_->System<SceneLook>();
    out.viewportSize = viewportSize;
    out.canvasSize = engine_->System<Input>().screenSize();
    out.time = static_cast<float>(engine_->time().unscaledTime());
    out.worldTime = static_cast<float>(engine_->time().time());
    out.lightDirection = kLightDirection;
    out.ambient = glm::vec3(look.ambientColor());
    out.fontTexture = fontTexture_;

    const auto* cameras = engine_->FindSystem<CameraSystem>();
    const Camera* camera = cameras ? cameras->mainCamera() : nullptr;
    if (!camera) return;
    const float aspect = viewportSize.y > 0
                             ? static_cast<float>(viewportSize.x) / static_cast<float>(viewportSize.y)
                             : 1.0f;
    const SceneObject& eye = camera->object();
    eye_ = eye.position();
    const glm::quat turn = eye.rotation();
    forward_ = turn * glm::vec3(0, 0, 1);
    cameraRight_ = turn * glm::vec3(1, 0, 0);
    cameraUp_ = turn * glm::vec3(0, 1, 0);
    // The engine looks along +z; GL's eye space looks along -z, hence the mirror.
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), eye_) * glm::mat4_cast(turn);
    out.hasCamera = true;
    out.view = glm::scale(glm::mat4(1.0f), {1.0f, 1.0f, -1.0f}) * glm::inverse(pose);
    out.projection = camera->Projection(aspect);
    out.cameraPosition = eye_;
    // Fog begins at half the distance a track is seen over and is whole at the far clip,
    // so far bodies melt into the sky instead of being cut off.
    out.fogStart = std::min(60.0f, camera->farClip * 0.5f);
    out.fogEnd = std::max(out.fogStart + 1.0f, std::min(camera->farClip, 220.0f));
    out.cameraRight = cameraRight_;
    out.cameraUp = cameraUp_;
    out.clearColor = camera->clearColor;
    out.fogColor = glm::vec3(camera->clearColor);
    if (const Material* sky = look.skybox().get(); sky && sky->shader().role() == ShaderRole::Sky) {
        // The sky's slots, in the order the engine declares "Sky Gradient"'s properties.
        out.hasSky = true;
        out.sky = {sky->slot(0), sky->slot(1), sky->slot(2), sky->slot(3).x};
        out.fogColor = glm::vec3(out.sky.horizon);
    }
    out.skyAmbient = glm::mix(out.ambient, out.fogColor, 0.35f) * 1.15f;
    out.groundAmbient = out.ambient * 0.7f;
    // The six planes of the view volume, pointing inwards, from the rows of the clip matrix.
    const glm::mat4 m = glm::transpose(out.projection * out.view);
    planes_[0] = m[3] + m[0];
    planes_[1] = m[3] - m[0];
    planes_[2] = m[3] + m[1];
    planes_[3] = m[3] - m[1];
    planes_[4] = m[3] + m[2];
    planes_[5] = m[3] - m[2];
    // What lies wholly beyond the fog's end would show the fog's colour and nothing else, so
    // the view ends there rather than at the far clip: on a long track that is most of what
    // lies ahead, each piece of it a draw of a few pixels.
    planes_[5] = glm::vec4(-forward_, glm::dot(forward_, eye_) + out.fogEnd);
}

// Gathers parents before children and siblings in order, so later ones are painted over earlier
// ones. An inactive or destroyed object takes its whole subtree with it. The root canvas's order
// is handed down unchanged, so a canvas nested in the subtree doesn't bring in its own drawOrder.
void DrawListBuilder::VisitUi(const SceneObject& object, int canvasOrder) {
    if (!object.activeInHierarchy() || object.destroyed()) return;
    for (const auto& owned : object.components()) {
        const Component* c = owned.get();
        if (c->destroyed() || !c->enabled()) continue;
        // Types are matched exactly, which is what permits the static_casts below; a component of
        // a derived type would not match.
        const TypeInfo* type = c->typeInfo();
        if (!type) continue;
        const int sequence = static_cast<int>(uiItems_.size());
        if (type == types_.image) {
            uiItems_.push_back({canvasOrder, sequence, static_cast<const Image*>(c), nullptr, nullptr});
        } else if (type == types_.text) {
            uiItems_.push_back({canvasOrder, sequence, nullptr, static_cast<const Text*>(c), nullptr});
        } else if (type == types_.particles) {
            const auto* emitter = static_cast<const ParticleEmitter*>(c);
            uiItems_.push_back({canvasOrder, sequence, nullptr, nullptr, emitter});
            // Noted even when the emitter has no live particles, so the world pass always leaves
            // it alone.
            canvasEmitters_.push_back(emitter);
        }
    }
    for (const SceneObject* child : object.children()) VisitUi(*child, canvasOrder);
}

void DrawListBuilder::AddShadow(const BlobShadow& shadow, DrawList& out) {
    // Only the object's x and z are used; its height and scale don't affect the disc, which lies
    // at groundHeight.
    const glm::mat4& world = shadow.object().LocalToWorld();
    // A hair above the ground, so the disc never fights the surface it lies on.
    const glm::vec3 at(world[3].x, shadow.groundHeight + 0.02f, world[3].z);
    // The second field is the disc's full width, so radius 0.5 gives 1. A shadow out of view is
    // dropped without being counted in out.culled.
    if (Visible(at, glm::vec3(shadow.radius, 0.0f, shadow.radius)))
        out.shadows.push_back({at, shadow.radius * 2.0f, {0.0f, 0.0f, 0.0f, shadow.opacity}});
}

void DrawListBuilder::WarnOnce(const std::string& what, const std::string& message) {
    // insert reports true only the first time a key is added, so the message is logged once for
    // each `what`, not once a frame.
    if (warned_.insert(what).second) engine_->log().Warning(message);
}

int DrawListBuilder::Resolve(const MeshDrawer& drawer) {
    auto& resolved = drawer.resolved_;
    if (resolved.Holds(meshes_->serial(), drawer.mesh)) return resolved.id;
    resolved.Keep(meshes_->serial(), drawer.mesh, meshes_->Find(drawer.mesh));
    if (resolved.id < 0)
        WarnOnce("mesh " + drawer.mesh, "[Renderer] no mesh named '" + drawer.mesh + "' (object '" +
                                            drawer.object().Path() + "'); a box of its bounds is drawn instead");
    return resolved.id;
}

int DrawListBuilder::LoadTexture(std::string_view resourcePath, const SceneObject* user) {
    // Gives the texture's id or -1. What is registered is asked first, then the list of failures,
    // so a path that failed costs neither a disk access nor another log line on later calls.
    if (const int known = meshes_->FindTexture(resourcePath); known >= 0) return known;
    if (unreadable_.contains(resourcePath)) return -1;
    const std::string path(resourcePath);
    std::string why;
    // A load that throws ends up as a warning and -1, like a missing file, so one bad picture
    // doesn't stop the frame.
    try {
        if (const auto file = engine_->resources().roots().Find(path, ".png"))
            return meshes_->AddTexture(path, TextureData::Load(*file));
        why = "no such picture file";
    } catch (const std::exception& error) {
        why = error.what();
    }
    unreadable_.insert(path);
    engine_->log().Warning("[Renderer] cannot draw the picture '" + path + "'" +
                           (user ? " (object '" + user->Path() + "')" : std::string()) + ": " + why);
    return -1;
}

int DrawListBuilder::LoadProgram(const Shader& shader, const SceneObject* user) {
    bool known = false;
    // Whether the name is known is told separately from the id, because a refused program is known
    // and yet has no usable id.
    if (const int id = meshes_->FindProgram(shader.name(), known); known) return id;
    ProgramSource program;
    program.file = shader.sourceFile();
    program.role = shader.role();
    // Slot i is property i of the shader; SlotsOf numbers its writes the same way, so the two must
    // keep the same order.
    for (const ShaderProperty& property : shader.properties()) program.slots.push_back({property.name, property.kind});
    std::string why;
    // This short name is only for the error message when no file is found; a found file replaces
    // it with its path.
    program.file += ".glsl";
    if (const auto file = engine_->resources().roots().Find(shader.sourceFile(), ".glsl")) {
        program.file = file->string();
        std::ifstream in(*file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // A file that could not be opened leaves the stream failed. An empty one passes and goes
        // on to AddProgram as an empty source.
        if (in) {
            program.source = text.str();
            const int id = meshes_->AddProgram(shader.name(), program, why);
            if (id >= 0) return id;
        } else {
            why = "the file cannot be read";
        }
    } else {
        why = "no such file under the resource roots";
    }
    // Kept as refused, so the file is not looked for again every frame.
    meshes_->RefuseProgram(shader.name());
    // The callers treat -1 as having no program, so affected bodies and images go on being drawn
    // by their ordinary path.
    engine_->log().Error("[Renderer] the shader '" + shader.name() + "' cannot be made from '" + program.file + "'" +
                         (user ? " (object '" + user->Path() + "')" : std::string()) + ": " + why +
                         "; its materials are drawn plain");
    return -1;
}

int DrawListBuilder::LoadModel(std::string_view resourcePath, const SceneObject* user) {
    if (const int known = meshes_->FindModel(resourcePath); known >= 0) return known;
    if (unreadable_.contains(resourcePath)) return -1;
    const std::string path(resourcePath);
    std::string why;
    try {
        auto file = engine_->resources().roots().Find(path, ".glb");
        // The binary form is preferred; .gltf is looked for only when there is no .glb.
        if (!file) file = engine_->resources().roots().Find(path, ".gltf");
        if (file) return meshes_->AddModel(path, ModelData::Load(*file));
        why = "no such model file (.glb or .gltf)";
    } catch (const std::exception& error) {
        why = error.what();
    }
    unreadable_.insert(path);
    engine_->log().Warning("[Renderer] cannot draw the model '" + path + "'" +
                           (user ? " (object '" + user->Path() + "')" : std::string()) + ": " + why);
    return -1;
}

// The axis-aligned box around a local box carried through `world`.
static void WorldBox(const glm::mat4& world, const Bounds& local, glm::vec3& center, glm::vec3& extents) {
    center = glm::vec3(world * glm::vec4(local.center(), 1.0f));
    const glm::mat3 turn(world);
    const glm::vec3 e = local.extents();
    // Each column of the matrix is where a local axis goes, and taking absolute values adds the
    // farthest reach along each world axis. Half-sizes (1, 2, 3) turned 90 degrees about y give
    // (3, 2, 1). Slanted turns give a box larger than the body, never smaller.
    extents = glm::abs(turn[0]) * e.x + glm::abs(turn[1]) * e.y + glm::abs(turn[2]) * e.z;
}

int DrawListBuilder::ProgramOf(const Material& material, const SceneObject& user) {
    if (!material.shader().isGameProgram()) return -1;
    // The id is kept even when it is -1, so a shader that failed is not asked for again under the
    // same registry. A logged failure names the first object that needed the material, though
    // others may share it.
    if (material.programRegistry_ != meshes_->serial()) {
        material.programRegistry_ = meshes_->serial();
        material.programId_ = LoadProgram(material.shader(), &user);
    }
    return material.programId_;
}

std::uint32_t DrawListBuilder::SlotsOf(const Material& material, const SceneObject& user, DrawList& out) {
    // A material shared by many bodies writes its slots once a frame. The bodies then carry the
    // same firstSlot, without which Build could not join them in one batch.
    if (material.slotsFrame_ == frameStamp_) return material.slotsFirst_;
    const auto& properties = material.shader().properties();
    // Textures are resolved once for each registry; slots that aren't textures, or name none, keep
    // -1.
    if (material.slotTexturesRegistry_ != meshes_->serial()) {
        material.slotTexturesRegistry_ = meshes_->serial();
        material.slotTextureIds_.assign(properties.size(), -1);
        for (std::size_t i = 0; i < properties.size(); ++i)
            if (properties[i].kind == ShaderPropertyKind::Texture && !material.slotTextures_[i].empty())
                material.slotTextureIds_[i] = LoadTexture(material.slotTextures_[i], &user);
    }
    material.slotsFrame_ = frameStamp_;
    // If 3 writes are already in the list, a material with 2 properties starts at 3 and fills
    // entries 3 and 4. The loop indexes slots_ and slotTextureIds_ by property, so both must be at
    // least as long as the property list.
    material.slotsFirst_ = static_cast<std::uint32_t>(out.slotWrites.size());
    for (std::size_t i = 0; i < properties.size(); ++i)
        out.slotWrites.push_back({static_cast<int>(i), material.slotTextureIds_[i], material.slots_[i]});
    return material.slotsFirst_;
}

void DrawListBuilder::AddMesh(const MeshDrawer& drawer, DrawList& out) {
    const int mesh = Resolve(drawer);
    const SceneObject& object = drawer.object();
    const glm::mat4& world = object.LocalToWorld();
    auto& kept = drawer.box_;
    if (mesh >= 0) {
        // A still body keeps its box: culling it costs one test and no matrix work.
        if (!kept.Holds(object.worldStamp(), mesh)) {
            WorldBox(world, meshes_->bounds(mesh), kept.center, kept.extents);
            kept.stamp = object.worldStamp();
            kept.of = mesh;
        }
        if (!Visible(kept.center, kept.extents)) {
            ++out.culled;
            return;
        }
    }
    MeshInstance instance;
    instance.model = world;
    int texture = -1;
    Item body{0, 0, mesh, -1};
    if (const Material* material = drawer.material.get()) {
        const MaterialLook look = material->look();
        instance.color = look.color;
        instance.emissionAndLit = glm::vec4(look.emission, look.lit ? 1.0f : 0.0f);
        if (!material->texture().empty()) {
            if (material->textureRegistry_ != meshes_->serial()) {
                material->textureRegistry_ = meshes_->serial();
                material->textureId_ = LoadTexture(material->texture(), &drawer.object());
            }
            texture = material->textureId_;
        }
        if (mesh >= 0 && material->shader().role() == ShaderRole::Body) {
            body.program = ProgramOf(*material, drawer.object());
            if (body.program >= 0) {
                body.firstSlot = SlotsOf(*material, drawer.object(), out);
                body.slotCount = static_cast<std::uint32_t>(material->shader().properties().size());
            }
        }
    }
    body.texture = texture;
    if (mesh >= 0) {
        AddVisibleBody(body, instance, kept.center);
        return;
    }
    // A mesh made elsewhere than here still has authored bounds: a see-through box stands in,
    // so the object is seen where it is and as large as it is without hiding what is behind it.
    instance.model = glm::scale(glm::translate(world, drawer.boundsCenter), drawer.boundsSize);
    instance.color.a *= kStandInOpacity;
    AddBody({0, 0, meshes_->cube(), -1}, instance, meshes_->bounds(meshes_->cube()), out);
}

void DrawListBuilder::AddModel(const ModelDrawer& drawer, DrawList& out) {
    auto& resolved = drawer.resolved_;
    if (!resolved.Holds(meshes_->serial(), drawer.model))
        resolved.Keep(meshes_->serial(), drawer.model, LoadModel(drawer.model, &drawer.object()));
    if (resolved.id < 0) return;
    const SceneObject& object = drawer.object();
    const glm::mat4& world = object.LocalToWorld();
    const auto& parts = meshes_->parts(resolved.id);
    auto& box = drawer.box_;
    if (!box.Holds(object.worldStamp(), resolved.id)) {
        WorldBox(world, meshes_->modelBounds(resolved.id), box.center, box.extents);
        box.stamp = object.worldStamp();
        box.of = resolved.id;
    }
    if (!Visible(box.center, box.extents)) {
        out.culled += static_cast<std::uint32_t>(parts.size());
        return;
    }
    for (const MeshRegistry::Part& part : parts) {
        MeshInstance instance;
        instance.model = world * part.transform;
        instance.color = part.color * drawer.color;
        AddBody({0, 0, part.mesh, part.texture}, instance, meshes_->bounds(part.mesh), out);
    }
}

// For bodies without a kept box: measures the world box, culls by it and hands its centre on.
void DrawListBuilder::AddBody(const Item& look, const MeshInstance& instance, const Bounds& local, DrawList& out) {
    glm::vec3 center, extents;
    WorldBox(instance.model, local, center, extents);
    if (!Visible(center, extents)) {
        ++out.culled;
        return;
    }
    AddVisibleBody(look, instance, center);
}

void DrawListBuilder::AddVisibleBody(const Item& look, const MeshInstance& instance, const glm::vec3& center) {
    // Depth is measured along the view direction to the centre of the box, not as a straight
    // distance from the eye, so large overlapping see-through bodies are ordered by their centres
    // alone.
    const float depth = glm::dot(center - eye_, forward_);
    // Only the instance's alpha chooses the pass; see-through pixels in a texture don't move a
    // body out of the opaque one.
    const bool transparent = instance.color.a < 1.0f;
    const std::uint64_t bits = LookBits(look.texture, look.program, look.firstSlot);
    Item item = look;
    item.key = transparent ? TransparentKey(look.mesh, bits, depth) : OpaqueKey(look.mesh, bits, depth);
    // The index must be taken before the push so that it points at this instance. Sorting then
    // moves the small items while the matrices stay put.
    item.instance = static_cast<std::uint32_t>(unsorted_.size());
    items_.push_back(item);
    unsorted_.push_back(instance);
}

void DrawListBuilder::AddWorldText(const WorldText& text, DrawList& out) {
    if (!font_ || text.text.empty()) return;
    // The block's box is laid out again only when what it comes from changes, so a text out
    // of view is dropped before its glyphs are.
    auto& block = text.block_;
    if (block.font != font_ || block.size != text.size || block.alignment != text.alignment || block.text != text.text) {
        glyphs_.clear();
        font_->Layout(text.text, text.size, text.alignment, glm::vec2(0.0f), glm::vec2(0.0f), glyphs_);
        // Starts turned inside out, so the first glyph sets both corners. With no glyphs it stays
        // that way, which the test below recognises.
        block.lo = glm::vec2(1e30f);
        block.hi = glm::vec2(-1e30f);
        for (const GlyphQuad& g : glyphs_) {
            block.lo = glm::min(block.lo, g.min);
            block.hi = glm::max(block.hi, g.max);
        }
        block.font = font_;
        block.size = text.size;
        block.alignment = text.alignment;
        block.text = text.text;
    }
    if (block.lo.x > block.hi.x) return;  // no glyph to draw
    const glm::mat4& world = text.object().LocalToWorld();
    glm::vec3 origin(world[3]), right(world[0]), up(world[1]);
    if (text.faceCamera) {
        // The text takes the camera's axes but keeps the object's scale, read from the lengths of
        // its own axes.
        right = cameraRight_ * glm::length(glm::vec3(world[0]));
        up = cameraUp_ * glm::length(glm::vec3(world[1]));
    }
    // A rough test on the block's box is enough: texts are small.
    const glm::vec2 mid = (block.lo + block.hi) * 0.5f, half = (block.hi - block.lo) * 0.5f;
    const glm::vec3 center = origin + right * mid.x + up * mid.y;
    // Half of the block's width along right and half its height along up are added as absolute
    // values, giving a box that holds the block however it is turned.
    if (!Visible(center, glm::abs(right) * half.x + glm::abs(up) * half.y)) {
        ++out.culled;
        return;
    }
    // glyphs_ is a scratch list shared by all texts, so it may hold another text's glyphs by now
    // and must be laid out again.
    glyphs_.clear();
    font_->Layout(text.text, text.size, text.alignment, glm::vec2(0.0f), glm::vec2(0.0f), glyphs_);
    const auto first = static_cast<std::uint32_t>(out.textVertices.size());
    // An outlineWidth of 0.05 with pixelHeight 32 and distanceRange 8 gives 0.2; wider outlines
    // stop at 0.45.
    const float reach = std::clamp(text.outlineWidth * font_->pixelHeight() / font_->distanceRange(), 0.0f, 0.45f);
    // The fourth component carries the reach, so the outline colour's own alpha is not used.
    const glm::vec4 outline(glm::vec3(text.outlineColor), reach);
    for (const GlyphQuad& g : glyphs_) {
        const auto corner = [&](float u, float v) {
            const glm::vec2 p = glm::mix(g.min, g.max, glm::vec2(u, v));
            TextVertex vertex;
            vertex.position = origin + right * p.x + up * p.y;
            vertex.uv = glm::mix(g.uvMin, g.uvMax, glm::vec2(u, v));
            vertex.color = text.color;
            vertex.outline = outline;
            return vertex;
        };
        const TextVertex a = corner(0, 0), b = corner(1, 0), c = corner(1, 1), d = corner(0, 1);
        // Two triangles, six vertices for each glyph, sharing the corners a and c.
        out.textVertices.insert(out.textVertices.end(), {a, b, c, a, c, d});
    }
    const float depth = glm::dot(center - eye_, forward_);
    // Texts are keyed as transparent whatever their colour's alpha. The index is taken before the
    // range is pushed below.
    items_.push_back({TransparentKey(kTextKeyMesh, 0, depth), static_cast<std::uint32_t>(textRanges_.size()),
                      kTextMesh, fontTexture_});
    textRanges_.push_back({first, static_cast<std::uint32_t>(out.textVertices.size()) - first});
}

// Room for the emitter's whole limit, made whenever it is drawn, idle ones included: a burst
// (a gate's, a blow's) then fills room made while the emitter waited, and its frame allocates
// nothing. Both lists keep their room from frame to frame, so this costs nothing once made.
template <class T>
void DrawListBuilder::MakeParticleRoom(const ParticleEmitter& emitter, std::vector<T>& drawn) {
    // A negative limit counts as 0. With 300 entries already drawn and a limit of 200, the list is
    // given room for 500.
    const auto limit = static_cast<std::size_t>(std::max(emitter.particleLimit, 0));
    if (particleScratch_.size() < limit) particleScratch_.resize(limit);
    drawn.reserve(drawn.size() + limit);
}

int DrawListBuilder::TextureOf(const ParticleEmitter& emitter) {
    auto& resolved = emitter.resolved_;
    if (!resolved.Holds(meshes_->serial(), emitter.texture))
        resolved.Keep(meshes_->serial(), emitter.texture,
                      emitter.texture.empty() ? -1 : LoadTexture(emitter.texture, &emitter.object()));
    return resolved.id;
}

void DrawListBuilder::AddParticles(const ParticleEmitter& emitter, DrawList& out) {
    // Comes before the test for live particles on purpose, so that idle emitters get their room
    // too.
    MakeParticleRoom(emitter, out.particles);
    const std::size_t live = emitter.particleCount();
    if (live == 0) return;
    const int texture = TextureOf(emitter);
    const auto first = static_cast<std::uint32_t>(out.particles.size());
    // Grows to the largest emitter once, then stays.
    if (particleScratch_.size() < live) particleScratch_.resize(live);
    // Only the entries reported as copied are read; the rest of the scratch list may still hold
    // another emitter's particles.
    const std::size_t copied = emitter.CopyParticles({particleScratch_.data(), live});
    for (std::size_t i = 0; i < copied; ++i) {
        const Particle& p = particleScratch_[i];
        if (!Visible(p.position, glm::vec3(p.size * 0.5f))) continue;
        out.particles.push_back({p.position, p.size, p.color});
    }
    // Counts what survived culling, so an emitter wholly out of view adds no run.
    const auto count = static_cast<std::uint32_t>(out.particles.size()) - first;
    if (count == 0) return;
    // Nothing else here appends to out.particles, so the last run ends exactly where this one
    // begins and the two can be joined by adding their counts.
    if (!particleRuns_.empty() && particleRuns_.back().texture == texture)
        particleRuns_.back().count += count;
    else
        particleRuns_.push_back({texture, first, count});
}

void DrawListBuilder::AddCanvasParticles(const ParticleEmitter& emitter, DrawList& out) {
    // Canvas particles become UI quads, so the room is made in that list instead.
    MakeParticleRoom(emitter, out.uiQuads);
    const std::size_t live = emitter.particleCount();
    if (live == 0) return;
    if (particleScratch_.size() < live) particleScratch_.resize(live);
    const std::size_t copied = emitter.CopyParticles({particleScratch_.data(), live});
    const glm::vec2 solid = font_ ? font_->solidUv() : glm::vec2(0.0f);
    const int texture = TextureOf(emitter);
    for (std::size_t i = 0; i < copied; ++i) {
        const Particle& p = particleScratch_[i];
        UiQuad q;
        // The particle's x and y are taken as canvas positions and its size as canvas units; z is
        // dropped.
        q.min = glm::vec2(p.position) - p.size * 0.5f;
        q.max = glm::vec2(p.position) + p.size * 0.5f;
        q.color = p.color;
        if (texture >= 0) {
            // The picture upright: its top row at the quad's top (canvas y runs up).
            q.uvMin = {0.0f, 1.0f};
            q.uvMax = {1.0f, 0.0f};
        } else {
            q.uvMin = q.uvMax = solid;
            // Without a picture the quad is a plain colour, and the round fill makes it a dot
            // instead of a square.
            q.fill = UiFill::Round;
        }
        PushUi(q, texture, out);
    }
}

void DrawListBuilder::PushUi(const UiQuad& quad, int texture, DrawList& out, int program) {
    // Only the last batch can be extended, because painting order must hold: textures -1, -1, 4,
    // -1 make three batches, not two.
    if (out.batches.empty() || out.batches.back().pass != DrawPass::Ui || out.batches.back().texture != texture ||
        out.batches.back().program != program)
        out.batches.push_back({DrawPass::Ui, -1, texture, static_cast<std::uint32_t>(out.uiQuads.size()), 0, program});
    out.uiQuads.push_back(quad);
    ++out.batches.back().count;
}

void DrawListBuilder::AddImage(const Image& image, DrawList& out) {
    UiQuad q;
    // An image needs a UIRect; without one it has no size and isn't drawn.
    if (!ScreenRectOf(image.object(), q.min, q.max)) return;
    q.color = image.color;
    const glm::vec2 solid = font_ ? font_->solidUv() : glm::vec2(0.0f);
    // A quad without a picture points at the font's solid spot and uses texture -1, the same as
    // glyph quads, so plain images and texts can share a batch.
    q.uvMin = q.uvMax = solid;
    int texture = -1;
    const Material* material = image.material.get();
    if (material && material->shader().role() == ShaderRole::Ui) {
        // A game program's quad takes its inputs from the slots its shader names for them.
        if (const int program = ProgramOf(*material, image.object()); program >= 0) {
            const Shader::QuadInputs& inputs = material->shader().quadInputs();
            // An input the shader has no slot for reads as zero.
            const auto read = [material](int slot) { return slot >= 0 ? material->slot(slot) : glm::vec4(0.0f); };
            q.fill = UiFill::Effect;
            q.color *= material->look().color;
            q.background = read(inputs.background);
            q.amount = read(inputs.amount).x;
            for (std::size_t i = 0; i < inputs.inputs.size(); ++i)
                q.extra[static_cast<glm::length_t>(i)] = read(inputs.inputs[i]).x;
            // This path ends here, so the sprite and the image's fill setting have no effect on a
            // game program's quad. When the program can't be had, the image falls through and is
            // drawn plainly below.
            PushUi(q, -1, out, program);
            return;
        }
    }
    if (material) q.color *= material->look().color;
    if (const Sprite* sprite = image.sprite.get(); sprite && !sprite->texture.empty()) {
        texture = LoadTexture(sprite->texture, &image.object());
        if (texture >= 0) {
            // The sprite's rectangle counts its y from the picture's top row, as painting
            // programs do.
            const glm::vec2 size(meshes_->textureSize(texture));
            // Canvas y runs up while the rectangle's y runs down, so the quad's bottom takes the
            // rectangle's last row. A rectangle (64, 32, 64, 32) in a 256 x 128 picture gives
            // uvMin (0.25, 0.5) and uvMax (0.5, 0.25).
            q.uvMin = glm::vec2(sprite->rect.x, sprite->rect.y + sprite->rect.w) / size;
            q.uvMax = glm::vec2(sprite->rect.x + sprite->rect.z, sprite->rect.y) / size;
            if (image.preserveAspect && sprite->rect.z > 0.0f && sprite->rect.w > 0.0f) {
                const glm::vec2 box = q.max - q.min;
                // A 64 x 64 sprite in a 200 x 100 box fits at min(3.125, 1.5625), is drawn 100 x
                // 100 and moves 50 to the right to stay centred.
                const float fit = std::min(box.x / sprite->rect.z, box.y / sprite->rect.w);
                const glm::vec2 drawn = glm::vec2(sprite->rect.z, sprite->rect.w) * fit;
                q.min += (box - drawn) * 0.5f;
                q.max = q.min + drawn;
            }
        }
    }
    const float amount = image.fillAmount();
    switch (image.fill) {
        case ImageFill::None:
            break;
        case ImageFill::Horizontal:
            // Rectangle and texture range are cut by the same share, so the picture is cropped,
            // not squeezed. A width of 200 at 0.25 leaves the left 50.
            q.max.x = q.min.x + (q.max.x - q.min.x) * amount;
            q.uvMax.x = q.uvMin.x + (q.uvMax.x - q.uvMin.x) * amount;
            break;
        case ImageFill::Vertical:
            // Grows from the bottom edge, since min is the lower corner.
            q.max.y = q.min.y + (q.max.y - q.min.y) * amount;
            q.uvMax.y = q.uvMin.y + (q.uvMax.y - q.uvMin.y) * amount;
            break;
        case ImageFill::Radial:
            // The quad keeps its full size and only the amount is passed on with it.
            q.fill = UiFill::Radial;
            q.amount = amount;
            break;
    }
    // An empty fill or a rectangle with no area ends here without making a batch.
    if (q.max.x > q.min.x && q.max.y > q.min.y) PushUi(q, texture, out);
}

void DrawListBuilder::AddText(const Text& text, DrawList& out) {
    if (!font_ || text.text.empty()) return;
    glm::vec2 min, max;
    // Without a UIRect the text is laid out around a single point, and the fit below is given a
    // box of size zero.
    if (!ScreenRectOf(text.object(), min, max)) min = max = glm::vec2(text.object().position());
    glyphs_.clear();
    const FontData::Fit fit = font_->FitInto(text.text, text.fontSize, text.minFontSize, text.wrap, max - min);
    // Size and wrap width must come from the same fit, or the lines would break at other places
    // than it measured.
    font_->Layout(text.text, fit.size, text.alignment, min, max, glyphs_, fit.wrapWidth);
    for (const GlyphQuad& g : glyphs_) {
        UiQuad q;
        q.min = g.min;
        q.max = g.max;
        q.uvMin = g.uvMin;
        q.uvMax = g.uvMax;
        q.color = text.color;
        PushUi(q, -1, out);
    }
}

bool DrawListBuilder::Visible(const glm::vec3& center, const glm::vec3& extents) const {
    for (const glm::vec4& p : planes_) {
        // The box's half-size measured along the plane's normal. A box is dropped only when it
        // lies wholly behind one plane; one near a corner of the view may pass though unseen,
        // which costs a draw but loses nothing. Looking along +z from the origin with fog ending
        // at 220, a box centred at z 225 gives -5 plus its half-depth: 3 is dropped, 6 is kept.
        const float reach = std::abs(p.x) * extents.x + std::abs(p.y) * extents.y + std::abs(p.z) * extents.z;
        if (glm::dot(glm::vec3(p), center) + p.w + reach < 0.0f) return false;
    }
    return true;
}

}  // namespace engine
