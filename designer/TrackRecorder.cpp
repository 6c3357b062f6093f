#include "designer/TrackRecorder.h"

#include "engine/SceneObject.h"
#include "engine/physics/BoxCollider.h"

namespace {
bool Same(const engine::Bounds& a, const engine::Bounds& b) { return a.min == b.min && a.max == b.max; }
}  // namespace

void TrackRecorder::Watch(engine::SceneObject& player, std::vector<engine::Handle<engine::BoxCollider>> watched) {
    player_ = &player;
    watched_ = std::move(watched);
    boxes_.assign(watched_.size(), {});
}

void TrackRecorder::OnPhysicsTick() {
    if (!player_) return;
    const auto tick = static_cast<std::uint32_t>(playerPositions_.size());
    playerPositions_.push_back(player_->position());
    for (std::size_t i = 0; i < watched_.size(); ++i) {
        const engine::BoxCollider* box = watched_[i].Get();
        if (!box) continue;
        const engine::Bounds now = box->worldBounds();
        std::vector<TimedBounds>& track = boxes_[i];
        if (track.empty() || !Same(track.back().bounds, now)) track.push_back({tick, now});
    }
}
