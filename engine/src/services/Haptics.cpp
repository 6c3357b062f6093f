/*
 * Counts positive vibration requests, and forwards them when a device is set.
 */
#include "engine/services/Haptics.h"

namespace engine {

void Haptics::Vibrate(int milliseconds) {
    if (milliseconds <= 0) return;
    ++requests_;
    if (device_) device_->Vibrate(milliseconds);
}

}  // namespace engine
