#pragma once

#include "core/Singleton.h"

namespace Ostrale::Core {

// The player's level progress, kept in the preferences store and nowhere else: every read
// and write goes straight to the store, and only the store's own Save persists it.
class PrefsBrain : public Helpers::Singleton<PrefsBrain> {
public:
    static constexpr const char* KEY_LEVELINDEX = "levelindex";
    static constexpr const char* KEY_LEVELNUM = "levelnum";

    // Position of the current level in the level settings' list; 0 when never stored.
    int LevelIndex() const;
    void SetLevelIndex(int value);
    // The level number shown and reported; 1 when never stored.
    int LevelNumber() const;
    void SetLevelNumber(int value);
};

}  // namespace Ostrale::Core
