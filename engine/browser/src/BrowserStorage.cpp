/*
 * Keeps a directory of Emscripten's in-memory file system in step with IndexedDB through IDBFS.
 * Mount loads what was stored and then calls ready; Flush starts writing changes back and returns
 * at once, and Busy tells whether that is still going on. They share a record on Module that Mount
 * creates, so a Flush before Mount does nothing. Errors stay in the record until TakeError
 * collects them.
 */
#include "engine/browser/BrowserStorage.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdlib>

namespace engine::browser {

namespace {

// `ready` is a function pointer, which the page calls through the module's function table.
EM_JS(void, dr_storage_mount, (const char* directory, uintptr_t ready, void* user), {
    const path = UTF8ToString(directory);
    Module.drStorage = {flushing : false, again : false, error : ""};
    FS.mkdirTree(path);
    FS.mount(IDBFS, {}, path);
    FS.syncfs(true, function(error) {
        // ready is called after a failed read too, so a caller learns of the failure through
        // TakeError.
        if (error) Module.drStorage.error = "cannot read the saved game from the browser's storage: " + error;
        getWasmTableEntry(ready)(user);
    });
});

EM_JS(void, dr_storage_flush, (), {
    const storage = Module.drStorage;
    if (!storage) return;
    if (storage.flushing) {
        // The running pass may already have looked at the files, so another is needed. Three calls
        // during one pass still add only one more.
        storage.again = true;
        return;
    }
    storage.flushing = true;
    FS.syncfs(false, function done(error) {
        if (error) storage.error = "cannot keep the saved game in the browser's storage: " + error;
        if (storage.again) {
            storage.again = false;
            // flushing stays true between the two passes, so Busy shows no gap.
            FS.syncfs(false, done);
            return;
        }
        storage.flushing = false;
    });
});

EM_JS(int, dr_storage_flushing, (), { return Module.drStorage && Module.drStorage.flushing ? 1 : 0; });

EM_JS(char*, dr_storage_take_error, (), {
    const storage = Module.drStorage;
    if (!storage || !storage.error) return 0;
    const text = storage.error;
    storage.error = "";
    const size = lengthBytesUTF8(text) + 1;
    const copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});

}  // namespace

void BrowserStorage::Mount(const std::string& directory, void (*ready)(void*), void* user) {
    dr_storage_mount(directory.c_str(), reinterpret_cast<uintptr_t>(ready), user);
}

void BrowserStorage::Flush() {
    dr_storage_flush();
}

bool BrowserStorage::Busy() {
    return dr_storage_flushing() != 0;
}

std::string BrowserStorage::TakeError() {
    char* text = dr_storage_take_error();
    if (!text) return {};
    std::string error(text);
    // The page side allocated the copy with _malloc, so it is freed here once the string holds the
    // text.
    std::free(text);
    return error;
}

}  // namespace engine::browser
