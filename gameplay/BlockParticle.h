#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "gameplay/ParticleAttraction.h"

namespace engine {
template <class T>
class TypeBuilder;
}

// The root of a coin particle effect: hands the target over to the effect's attraction.
class BlockParticle : public engine::Behaviour {
public:
    // Aims the effect at where `lastBlock` stands now (later movement is not followed) and
    // resets the root's local scale to one.
    void SetBlock(const engine::SceneObject& lastBlock, float delay);

    static void Reflect(engine::TypeBuilder<BlockParticle>& type);

private:
    engine::Handle<ParticleAttraction> particleAttraction;
};
