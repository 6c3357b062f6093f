#pragma once

#include "engine/EngineService.h"

namespace engine {

// The platform's social service. The game only signs in at start-up and asks for no
// callbacks, so here it records that it started.
class SocialService : public EngineService {
public:
    using EngineService::EngineService;

    void Initialize();
    bool initialized() const { return initialized_; }

private:
    bool initialized_ = false;
};

}  // namespace engine
