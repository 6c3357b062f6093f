#pragma once

#include <string>

#include "engine/FieldTraits.h"

namespace engine {

class AnimationController;

// What an animation controller is doing, as the runner's dump shows it: the current state,
// its normalised time and every parameter's value. It cannot be set from data.
struct AnimationControllerReadout {
    const AnimationController* owner = nullptr;
};

template <>
struct FieldTraits<AnimationControllerReadout> {
    static std::string TypeName() { return "animation playback"; }
    static void Read(AnimationControllerReadout& out, const DataValue& v, ReadContext& c);
    static DataValue Write(const AnimationControllerReadout& in, const WriteContext& c);
};

}  // namespace engine
