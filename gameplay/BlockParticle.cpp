/*
 * Hands a target position and a delay to the linked attraction component, whose handle is filled
 * through reflection.
 */
#include "gameplay/BlockParticle.h"

#include <stdexcept>

#include "engine/TypeRegistry.h"

void BlockParticle::SetBlock(const engine::SceneObject& lastBlock, float delay) {
    // Tested before anything is written, so a throw leaves the scale as it was.
    if (!particleAttraction)
        throw std::runtime_error("[BlockParticle] particleAttraction is not set on " + object().Path());
    particleAttraction->Target = lastBlock.position();
    particleAttraction->delay = delay;
    object().SetLocalScale(glm::vec3(1.0f));
}

void BlockParticle::Reflect(engine::TypeBuilder<BlockParticle>& type) {
    ENGINE_FIELDS(type, particleAttraction).Require("particleAttraction");
}

ENGINE_REFLECT(BlockParticle, "BlockParticle") {
    BlockParticle::Reflect(type);
}
