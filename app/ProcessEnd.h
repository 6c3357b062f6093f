#pragma once

#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define DR_PROCESS_END_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DR_PROCESS_END_CHECKED 1
#endif
#endif

// How a window run's process ends. Once the game has quit (saves written, the trace closed,
// the engine and its log gone), what is left is the window, its GL context and the exit
// handlers of SDL, the GL driver and its compiler: a teardown of some 10 ms that the kernel
// does faster by ending the process. Builds whose leak checker runs at exit tear down in full.
namespace process_end {

#ifdef DR_PROCESS_END_CHECKED
inline constexpr bool kLeftToTheKernel = false;
#else
inline constexpr bool kLeftToTheKernel = true;
#endif

// Ends the process with `status` at once, the C streams flushed, when the build allows it;
// otherwise returns `status` for main to return.
inline int End(int status) {
    if constexpr (kLeftToTheKernel) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}

}  // namespace process_end
