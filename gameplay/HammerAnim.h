#pragma once

#include "engine/Behaviour.h"
#include "engine/tween/TweenSequence.h"

namespace engine {
template <class T>
class TypeBuilder;
}

// A hammer that slams down to its zero pose and rises back to -90 degrees about x, for ever;
// the first swing starts `punchTime` seconds after its first frame.
class HammerAnim : public engine::Behaviour {
public:
    float punchTime = 0.0f;

    void OnFirstFrame() override;
    // Builds and starts the endless swing; reached by name as a delayed call.
    void Startx();

    static void Reflect(engine::TypeBuilder<HammerAnim>& type);

private:
    engine::TweenSequence _sequence;
};
