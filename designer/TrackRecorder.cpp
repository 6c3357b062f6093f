/*
 * Turns each physics tick into one player position, plus a new box for a collider in reach whose
 * box changed. The first tick reads the whole track and sorts it by starting z; later ticks use
 * that order to read a window around the player. Watch must come before that first tick, which
 * builds the tables.
 */
#include "designer/TrackRecorder.h"

#include <algorithm>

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
    const glm::vec3 at = player_->position();
    playerPositions_.push_back(at);
    auto read = [&](std::size_t i) {
        const engine::BoxCollider* box = watched_[i].Get();
        if (!box) return;
        const engine::Bounds now = box->worldBounds();
        std::vector<TimedBounds>& track = boxes_[i];
        if (track.empty() || !Same(track.back().bounds, now)) track.push_back({tick, now});
    };
    if (tick == 0) {
        for (std::size_t i = 0; i < watched_.size(); ++i) read(i);
        start_.assign(watched_.size(), 0.0f);
        end_.assign(watched_.size(), 0.0f);
        byStart_.clear();
        for (std::size_t i = 0; i < watched_.size(); ++i) {
            // A collider gone before the first tick keeps an empty list and stays out of the
            // window.
            if (boxes_[i].empty()) continue;
            start_[i] = boxes_[i].front().bounds.min.z;
            end_[i] = boxes_[i].front().bounds.max.z;
            byStart_.push_back(i);
        }
        std::sort(byStart_.begin(), byStart_.end(), [&](std::size_t a, std::size_t b) { return start_[a] < start_[b]; });
        return;
    }
    while (ahead_ < byStart_.size() && start_[byStart_[ahead_]] <= at.z + kAhead) ++ahead_;
    // With the player at z 100, this reads what started at 130 or less and ended at 85 or more.
    // ahead_ only grows, which fits a run towards higher z.
    for (std::size_t k = 0; k < ahead_; ++k) {
        const std::size_t i = byStart_[k];
        if (end_[i] >= at.z - kBehind) read(i);
    }
}
