#pragma once

#include <memory>

#include "engine/EngineService.h"

namespace engine {

// Where a vibration goes: a phone's motor, the browser's vibration call. Platforms without
// one leave the default, which does nothing.
class HapticsDevice {
public:
    virtual ~HapticsDevice() = default;
    virtual void Vibrate(int milliseconds) = 0;
};

// The game asks for a short vibration on hits and wins; the platform decides whether it is
// felt. The count of requests lets tests see them without a device.
class Haptics : public EngineService {
public:
    using EngineService::EngineService;

    // Replaces the device; null restores the silent default.
    void SetDevice(std::unique_ptr<HapticsDevice> device) { device_ = std::move(device); }
    void Vibrate(int milliseconds);
    int requests() const { return requests_; }

private:
    std::unique_ptr<HapticsDevice> device_;
    int requests_ = 0;
};

}  // namespace engine
