#pragma once

#include <string>

#include "engine/Reflected.h"

namespace engine {

class ReadContext;

// A designer-authored data object loaded by resource path: settings, level descriptions,
// pool and sound descriptions. Loaded once and shared; the game treats it as read-only.
class DataAsset : public Reflected {
public:
    // The path it was loaded from; empty for an asset made in code.
    const std::string& resourcePath() const { return resourcePath_; }

    // Faults the game finds only when it uses the asset, and then reports in its own words at
    // its own time (a level without content fails when that level is built). Loading does not
    // run this, so the game's behaviour stays; --validate does, so that a designer hears of
    // them before playing. Problems go through context.Fail.
    virtual void Validate(ReadContext& /*context*/) const {}

protected:
    // Runs once every field of the file is read, for checks no single field can make (names
    // that refer to other entries of the same file). Problems go through context.Fail, which
    // names the file; the asset is then not kept.
    virtual void OnLoaded(ReadContext& /*context*/) {}

private:
    friend class ResourceStore;
    std::string resourcePath_;
};

}  // namespace engine
