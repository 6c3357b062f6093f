#pragma once

#include "engine/services/Haptics.h"

namespace engine::browser {

// The game's vibrations through the browser's vibration call, felt on phones that have a
// motor and a browser that offers it; elsewhere the call does nothing, as on the desktop.
class BrowserHaptics : public HapticsDevice {
public:
    void Vibrate(int milliseconds) override;
};

}  // namespace engine::browser
