#pragma once

#include <memory>

#include "core/GlobalSettings.h"
#include "core/LevelSettings.h"
#include "core/UISettings.h"

// The three settings assets, each loaded from its fixed resource path on first use and kept
// for the running engine. A failed load keeps nothing, so the next access tries again.
class GlobalSettingsHolder {
public:
    static std::shared_ptr<Ostrale::Core::GlobalSettings> GlobalSettings();
    static std::shared_ptr<Ostrale::Core::UISettings> UISettings();
    static std::shared_ptr<Ostrale::Core::LevelSettings> LevelSettings();
    // Drops what the running engine keeps, so the next access loads it again: after a hot
    // reload has read a settings file anew.
    static void Forget();

    static constexpr const char* kGlobalSettingsPath = "Global Settings";
    static constexpr const char* kUISettingsPath = "UI Settings";
    static constexpr const char* kLevelSettingsPath = "Level Settings";

private:
    class Cache;
};
