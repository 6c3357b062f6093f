#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define DR_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define DR_LEAK_CHECKED 1
#endif
#endif

namespace engine::platform {

// SDL's video layer and the GL driver it loads keep a few small allocations until the process
// ends, and free them nowhere. While one of these scopes is open the leak checker ignores new
// allocations, so sanitizer runs report our leaks, not the driver's. Open it only around calls
// into SDL or GL.
class DriverAllocationScope {
public:
#ifdef DR_LEAK_CHECKED
    DriverAllocationScope() {
        __lsan_disable();
    }
    ~DriverAllocationScope() {
        __lsan_enable();
    }
#else
    // User-provided, so that a scope in a build without the checker is no unused variable.
    DriverAllocationScope() {}
    ~DriverAllocationScope() {}
#endif
    DriverAllocationScope(const DriverAllocationScope&) = delete;
    DriverAllocationScope& operator=(const DriverAllocationScope&) = delete;
};

}  // namespace engine::platform
