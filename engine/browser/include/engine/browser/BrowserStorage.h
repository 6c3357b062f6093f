#pragma once

#include <string>

namespace engine::browser {

// A folder kept in the browser's persistent storage (IndexedDB), where the game's preferences
// file lives. While the game runs its files are in memory, where the preferences store writes
// them as on the desktop (a temporary file renamed over the old one); Flush then copies what
// changed to the database in one transaction. A tab closed in the middle of a flush leaves the
// database as it was before it, a tab closed after it the new files: never a mix, never a
// torn file. Flushes asked for while one is running are folded into one more after it.
class BrowserStorage {
public:
    // Mounts `directory` and fills it from the database; `ready(user)` runs once it is filled
    // (or, with an error to take, once the database turned out not to be there).
    static void Mount(const std::string& directory, void (*ready)(void*), void* user);
    static void Flush();
    // Whether a flush is running or waiting: the tests wait for none before they reload.
    static bool Busy();
    // What went wrong in the last load or flush, once; empty when nothing did.
    static std::string TakeError();
};

}  // namespace engine::browser
