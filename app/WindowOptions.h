#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The options only the window has, taken out of the command line before the runner's own
// options are parsed.
struct WindowOptions {
    // --screenshot FILE: the last frame as a PNG.
    std::filesystem::path screenshot;
    // --gles: a GLES 3.0 context (what the browser build gets) instead of GL 3.3 core.
    bool gles = false;
    // --uncapped: no vertical sync and no frame cap; the frame rate is reported at the end.
    bool uncapped = false;

    bool any() const { return !screenshot.empty() || gles || uncapped; }

    // Removes these options from `arguments`; raises UsageError when --screenshot has no file.
    static WindowOptions Take(std::vector<std::string>& arguments);
};
