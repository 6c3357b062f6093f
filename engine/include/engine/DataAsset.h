#pragma once

#include <string>

#include "engine/Reflected.h"

namespace engine {

// A designer-authored data object loaded by resource path: settings, level descriptions,
// pool and sound descriptions. Loaded once and shared; the game treats it as read-only.
class DataAsset : public Reflected {
public:
    // The path it was loaded from; empty for an asset made in code.
    const std::string& resourcePath() const { return resourcePath_; }

private:
    friend class ResourceStore;
    std::string resourcePath_;
};

}  // namespace engine
