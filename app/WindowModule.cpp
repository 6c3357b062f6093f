/*
 * Finds the window module, loads it and passes the launch to its entry point; a failure at either
 * step takes the same error path.
 */
#include "WindowModule.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>
#include <system_error>

#include "RunnerExit.h"

namespace {

constexpr const char* kModuleName = "digit-runner-window.so";

std::filesystem::path ModulePath() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    // Without the executable's path the bare name is used, which dlopen looks for in the loader's
    // library search path.
    return error ? std::filesystem::path(kModuleName) : executable.parent_path() / kModuleName;
}

}  // namespace

int WindowModule::Run(WindowLaunch& launch) {
    const std::filesystem::path path = ModulePath();
    // Never closed: the window's libraries keep threads and exit handlers to the end.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    using Entry = int (*)(WindowLaunch&);
    Entry entry = module ? reinterpret_cast<Entry>(dlsym(module, "DrRunWindow")) : nullptr;
    if (!entry) {
        // Read once into a variable, because dlerror clears the message when it returns it.
        const char* reason = dlerror();
        std::fprintf(stderr, "digit-runner: cannot load the window (%s) (--headless runs without a window)\n",
                     reason ? reason : path.c_str());
        return kExitUsage;
    }
    return entry(launch);
}
