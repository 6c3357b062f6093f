#pragma once

#include <vector>

#include "engine/DataAsset.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/AnimationEvent.h"

namespace engine {

// Keyframed transform properties and animation events over a stretch of time; a data asset
// (type "AnimationClip") that the states of a state machine play.
class AnimationClip : public DataAsset {
public:
    // Seconds. Left out (0), it becomes the time of the last key or event at load.
    float length = 0.0f;
    bool loop = false;
    std::vector<AnimationCurve> curves;
    // Sorted by time at load; events at the same time keep their order in the file.
    std::vector<AnimationEvent> events;

protected:
    void OnLoaded(ReadContext& context) override;

private:
    void CheckCurve(ReadContext& context, std::size_t index);
};

}  // namespace engine
