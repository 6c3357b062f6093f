#include "engine/animation/AnimationCurve.h"

#include <algorithm>

#include "engine/EnumNames.h"
#include "engine/TypeRegistry.h"

ENGINE_ENUM_NAMES(engine::AnimatedProperty, "Position", "Rotation", "Scale", "Active");

ENGINE_REFLECT(engine::AnimationCurve, "AnimationCurve") {
    ENGINE_FIELDS(type, path, property, keys);
}

namespace engine {

namespace {
// The first key after `time`; keys are few, but a curve is sampled every frame, so this
// halves the search rather than walking it.
std::vector<AnimationKey>::const_iterator KeyAfter(const std::vector<AnimationKey>& keys, float time) {
    return std::upper_bound(keys.begin(), keys.end(), time,
                            [](float t, const AnimationKey& key) { return t < key.time; });
}
}  // namespace

glm::vec3 AnimationCurve::SampleVector(float time) const {
    if (keys.empty()) return glm::vec3(0.0f);
    const auto next = KeyAfter(keys, time);
    if (next == keys.begin()) return next->vector;
    if (next == keys.end()) return keys.back().vector;
    const AnimationKey& previous = *(next - 1);
    const float span = next->time - previous.time;
    const float t = (time - previous.time) / span;  // keys are strictly increasing, so span > 0
    return glm::mix(previous.vector, next->vector, t);
}

bool AnimationCurve::SampleFlag(float time) const {
    if (keys.empty()) return false;
    const auto next = KeyAfter(keys, time);
    if (next == keys.begin()) return next->flag;
    return (next - 1)->flag;
}

}  // namespace engine
