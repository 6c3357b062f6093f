#include "engine/render/DrawListBuilder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/input/Input.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/MeshRegistry.h"
#include "engine/render/SceneLook.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

constexpr float kStandInOpacity = 0.35f;
const glm::vec3 kLightDirection = glm::normalize(glm::vec3(0.3f, -1.0f, 0.6f));

// Positive floats order as their bit patterns do; what lies behind the eye counts as 0.
std::uint32_t DepthBits(float depth) {
    return std::bit_cast<std::uint32_t>(std::max(depth, 0.0f));
}

std::uint64_t OpaqueKey(int mesh, float depth) {
    return (static_cast<std::uint64_t>(DrawPass::Opaque) << 56) |
           (static_cast<std::uint64_t>(mesh & 0xFFFF) << 32) | DepthBits(depth);
}

// Far ones first; the mesh only breaks ties, so equal depths still share a draw.
std::uint64_t TransparentKey(int mesh, float depth) {
    return (static_cast<std::uint64_t>(DrawPass::Transparent) << 56) |
           (static_cast<std::uint64_t>(~DepthBits(depth)) << 16) | static_cast<std::uint64_t>(mesh & 0xFFFF);
}

DrawPass PassOf(std::uint64_t key) {
    return static_cast<DrawPass>(key >> 56);
}

}  // namespace

DrawListBuilder::DrawListBuilder(Engine& engine, const MeshRegistry& meshes)
    : engine_(&engine), meshes_(&meshes) {}

void DrawListBuilder::Build(glm::ivec2 viewportSize, DrawList& out) {
    out.Clear();
    items_.clear();
    unsorted_.clear();
    SetUpView(viewportSize, out);
    for (const SceneObject* root : engine_->scene().roots())
        if (!root->destroyed()) Visit(*root, glm::mat4(1.0f), 0, false, out);

    // std::sort, unlike stable_sort, needs no scratch memory; keys and sequences keep it stable.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        return a.key != b.key ? a.key < b.key : a.instance < b.instance;
    });
    bool skyPlaced = false;
    const auto placeSky = [&] {
        if (out.hasSky && !skyPlaced) out.batches.push_back({DrawPass::Sky, -1, 0, 0});
        skyPlaced = true;
    };
    for (const Item& item : items_) {
        const DrawPass pass = PassOf(item.key);
        if (pass != DrawPass::Opaque) placeSky();
        if (out.batches.empty() || out.batches.back().pass != pass || out.batches.back().mesh != item.mesh)
            out.batches.push_back({pass, item.mesh, static_cast<std::uint32_t>(out.instances.size()), 0});
        out.instances.push_back(unsorted_[item.instance]);
        ++out.batches.back().count;
    }
    placeSky();

    std::sort(out.ui.begin(), out.ui.end(), [](const UiItem& a, const UiItem& b) {
        return a.canvasOrder != b.canvasOrder ? a.canvasOrder < b.canvasOrder : a.sequence < b.sequence;
    });
}

void DrawListBuilder::SetUpView(glm::ivec2 viewportSize, DrawList& out) {
    const auto& look = engine_->System<SceneLook>();
    out.viewportSize = viewportSize;
    out.canvasSize = engine_->System<Input>().screenSize();
    out.time = static_cast<float>(engine_->time().unscaledTime());
    out.lightDirection = kLightDirection;
    out.ambient = glm::vec3(look.ambientColor());

    const auto* cameras = engine_->FindSystem<CameraSystem>();
    const Camera* camera = cameras ? cameras->mainCamera() : nullptr;
    if (!camera) return;
    const float aspect = viewportSize.y > 0
                             ? static_cast<float>(viewportSize.x) / static_cast<float>(viewportSize.y)
                             : 1.0f;
    const SceneObject& eye = camera->object();
    eye_ = eye.position();
    forward_ = eye.forward();
    // The engine looks along +z; GL's eye space looks along -z, hence the mirror.
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), eye_) * glm::mat4_cast(eye.rotation());
    out.hasCamera = true;
    out.view = glm::scale(glm::mat4(1.0f), {1.0f, 1.0f, -1.0f}) * glm::inverse(pose);
    out.projection =
        glm::perspective(glm::radians(camera->fieldOfView), aspect, camera->nearClip, camera->farClip);
    out.cameraPosition = eye_;
    out.clearColor = camera->clearColor;
    if (const Material* sky = look.skybox().get(); sky && sky->look().sky) {
        out.hasSky = true;
        out.sky = {sky->GetColor("_TopColor"), sky->GetColor("_HorizonColor"), sky->GetColor("_BottomColor"),
                   sky->GetFloat("_Exponent")};
    }
    // The six planes of the view volume, pointing inwards, from the rows of the clip matrix.
    const glm::mat4 m = glm::transpose(out.projection * out.view);
    planes_[0] = m[3] + m[0];
    planes_[1] = m[3] - m[0];
    planes_[2] = m[3] + m[1];
    planes_[3] = m[3] - m[1];
    planes_[4] = m[3] + m[2];
    planes_[5] = m[3] - m[2];
}

void DrawListBuilder::Visit(const SceneObject& object, const glm::mat4& parentWorld, int canvasOrder,
                            bool inCanvas, DrawList& out) {
    if (!object.activeInHierarchy() || object.destroyed()) return;
    const glm::mat4 world = parentWorld * object.LocalMatrix();
    for (const auto& owned : object.components()) {
        const Component* c = owned.get();
        if (c->destroyed() || !c->enabled()) continue;
        if (const auto* drawer = dynamic_cast<const MeshDrawer*>(c)) {
            if (out.hasCamera) AddMesh(*drawer, world, out);
        } else if (const auto* canvas = dynamic_cast<const Canvas*>(c)) {
            if (!inCanvas) canvasOrder = canvas->drawOrder;
            inCanvas = true;
        } else if (!inCanvas) {
            continue;
        } else if (dynamic_cast<const Image*>(c)) {
            out.ui.push_back({canvasOrder, static_cast<int>(out.ui.size()), UiItem::Kind::Image, c});
        } else if (dynamic_cast<const Text*>(c)) {
            out.ui.push_back({canvasOrder, static_cast<int>(out.ui.size()), UiItem::Kind::Text, c});
        }
    }
    for (const SceneObject* child : object.children()) Visit(*child, world, canvasOrder, inCanvas, out);
}

int DrawListBuilder::Resolve(const MeshDrawer& drawer) {
    auto& resolved = drawer.resolved_;
    if (resolved.registry == meshes_ && resolved.name == drawer.mesh) return resolved.id;
    resolved.registry = meshes_;
    resolved.name = drawer.mesh;
    resolved.id = meshes_->Find(drawer.mesh);
    if (resolved.id < 0 && warnedMeshes_.insert(drawer.mesh).second)
        engine_->log().Warning("[Renderer] no mesh named '" + drawer.mesh + "' (object '" +
                               drawer.object().Path() + "'); a box of its bounds is drawn instead");
    return resolved.id;
}

void DrawListBuilder::AddMesh(const MeshDrawer& drawer, const glm::mat4& world, DrawList& out) {
    int mesh = Resolve(drawer);
    MeshInstance instance;
    instance.model = world;
    if (const Material* material = drawer.material.get()) {
        const MaterialLook& look = material->look();
        instance.color = look.color;
        instance.emissionAndLit = glm::vec4(look.emission, look.lit ? 1.0f : 0.0f);
    }
    Bounds local;
    if (mesh >= 0) {
        local = meshes_->bounds(mesh);
    } else {
        // A mesh made elsewhere than here still has authored bounds: a see-through box stands
        // in, so the object is seen where it is and as large as it is without hiding what is
        // behind it.
        mesh = meshes_->cube();
        local = drawer.localBounds();
        instance.model = glm::scale(glm::translate(world, drawer.boundsCenter), drawer.boundsSize);
        instance.color.a *= kStandInOpacity;
    }
    const glm::vec3 center = glm::vec3(world * glm::vec4(local.center(), 1.0f));
    const glm::mat3 turn(world);
    const glm::vec3 e = local.extents();
    const glm::vec3 extents = glm::abs(turn[0]) * e.x + glm::abs(turn[1]) * e.y + glm::abs(turn[2]) * e.z;
    if (!Visible(center, extents)) {
        ++out.culled;
        return;
    }
    const float depth = glm::dot(center - eye_, forward_);
    const bool transparent = instance.color.a < 1.0f;
    items_.push_back({transparent ? TransparentKey(mesh, depth) : OpaqueKey(mesh, depth),
                      static_cast<std::uint32_t>(unsorted_.size()), mesh});
    unsorted_.push_back(instance);
}

bool DrawListBuilder::Visible(const glm::vec3& center, const glm::vec3& extents) const {
    for (const glm::vec4& p : planes_) {
        const float reach = std::abs(p.x) * extents.x + std::abs(p.y) * extents.y + std::abs(p.z) * extents.z;
        if (glm::dot(glm::vec3(p), center) + p.w + reach < 0.0f) return false;
    }
    return true;
}

}  // namespace engine
