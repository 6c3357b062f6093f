#pragma once

#include "engine/EngineSystem.h"

namespace engine {

// The platform's social service. The game only signs in at start-up and asks for no
// callbacks, so here it records that it started.
class SocialService : public EngineSystem {
public:
    using EngineSystem::EngineSystem;

    void Initialize();
    bool initialized() const { return initialized_; }

private:
    bool initialized_ = false;
};

}  // namespace engine
