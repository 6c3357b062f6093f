/*
 * Sets the initialized flag and logs that the service started.
 */
#include "engine/services/SocialService.h"

#include "engine/Engine.h"

namespace engine {

void SocialService::Initialize() {
    initialized_ = true;
    engine().log().Info("[SocialService] Started");
}

}  // namespace engine
