#include "engine/render/DrawListDamage.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

#include "engine/render/MeshRegistry.h"

namespace engine {

namespace {

// Rasterisers differ by a pixel at an edge: the box grows by this much all round.
constexpr int kMargin = 2;
// Corners nearer the eye's plane than this (clip w) project too far out to bound anything.
constexpr float kNearestW = 1e-3f;

class Box {
public:
    // Adds where `local` drawn through `model` lands on screen; false when part of it lies
    // behind the eye.
    bool Add(const Bounds& local, const glm::mat4& model, const glm::mat4& viewProjection) {
        const glm::mat4 toClip = viewProjection * model;
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec4 point((corner & 1) ? local.max.x : local.min.x, (corner & 2) ? local.max.y : local.min.y,
                                  (corner & 4) ? local.max.z : local.min.z, 1.0f);
            const glm::vec4 clip = toClip * point;
            if (!(clip.w > kNearestW)) return false;
            const glm::vec2 ndc = glm::vec2(clip) / clip.w;
            min_ = glm::min(min_, ndc);
            max_ = glm::max(max_, ndc);
        }
        return true;
    }

    ScreenBox Pixels(glm::ivec2 viewport) const {
        if (min_.x > max_.x) return {};
        const glm::vec2 size(viewport);
        const glm::vec2 low = (min_ * 0.5f + 0.5f) * size, high = (max_ * 0.5f + 0.5f) * size;
        ScreenBox rect;
        rect.min = glm::clamp(glm::ivec2(glm::floor(low)) - kMargin, glm::ivec2(0), viewport);
        rect.max = glm::clamp(glm::ivec2(glm::ceil(high)) + kMargin, glm::ivec2(0), viewport);
        return rect.empty() ? ScreenBox{} : rect;
    }

private:
    glm::vec2 min_{INFINITY};
    glm::vec2 max_{-INFINITY};
};

}  // namespace

bool DrawListDamage::Between(const DrawList& before, const DrawList& after, const MeshRegistry& meshes,
                             ScreenBox& damage) {
    assert(before.batches.size() == after.batches.size() && before.instances.size() == after.instances.size());
    const glm::mat4 viewProjection = after.projection * after.view;
    const bool clockMoved = before.worldTime != after.worldTime;
    Box box;
    for (const DrawBatch& batch : after.batches) {
        if (batch.pass != DrawPass::Opaque && batch.pass != DrawPass::Transparent) continue;
        if (batch.mesh < 0) return false;  // nothing to bound it by
        const bool clocked = clockMoved && batch.program >= 0;
        const Bounds& local = meshes.bounds(batch.mesh);
        for (std::uint32_t i = batch.first; i < batch.first + batch.count; ++i) {
            const MeshInstance& was = before.instances[i];
            const MeshInstance& is = after.instances[i];
            if (!clocked && std::memcmp(&was, &is, sizeof is) == 0) continue;
            if (!box.Add(local, was.model, viewProjection) || !box.Add(local, is.model, viewProjection)) return false;
        }
    }
    damage = box.Pixels(after.viewportSize);
    return true;
}

}  // namespace engine
