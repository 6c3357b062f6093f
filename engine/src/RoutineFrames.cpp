#include <array>
#include <cstddef>
#include <new>
#include <vector>

#include "engine/Routine.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#endif

namespace engine::detail {

namespace {

// Frames are handed out in steps of 64 bytes up to 2 KiB, carved from 64 KiB blocks; a frame
// that ends goes on the free list of its size and is handed out again. Larger frames, rare,
// come from the heap. Under AddressSanitizer a frame on the free list is poisoned but for its
// link, so a frame used after its routine ended is still caught.
constexpr std::size_t kStep = 64;
constexpr std::size_t kClasses = 32;
constexpr std::size_t kBlock = 64 * 1024;

struct FreeFrame {
    FreeFrame* next;
};

struct FramePool {
    std::array<FreeFrame*, kClasses> free{};
    std::vector<std::byte*> blocks;
    std::size_t used = kBlock;  // in the last block

    ~FramePool() {
        for (std::byte* block : blocks) ::operator delete(block);
    }
    void* Take(std::size_t sizeClass) {
        const std::size_t bytes = (sizeClass + 1) * kStep;
        if (FreeFrame* frame = free[sizeClass]) {
            free[sizeClass] = frame->next;
            ASAN_UNPOISON_MEMORY_REGION(frame, bytes);
            return frame;
        }
        if (used + bytes > kBlock) {
            blocks.push_back(static_cast<std::byte*>(::operator new(kBlock)));
            used = 0;
        }
        void* frame = blocks.back() + used;
        used += bytes;
        return frame;
    }
    void Give(void* memory, std::size_t sizeClass) {
        auto* frame = static_cast<FreeFrame*>(memory);
        frame->next = free[sizeClass];
        free[sizeClass] = frame;
        ASAN_POISON_MEMORY_REGION(frame + 1, (sizeClass + 1) * kStep - sizeof(FreeFrame));
    }
};

FramePool& Pool() {
    thread_local FramePool pool;
    return pool;
}

std::size_t ClassOf(std::size_t size) { return (size + kStep - 1) / kStep - 1; }

}  // namespace

void* AllocateRoutineFrame(std::size_t size) {
    if (size == 0 || ClassOf(size) >= kClasses) return ::operator new(size);
    return Pool().Take(ClassOf(size));
}

void FreeRoutineFrame(void* frame, std::size_t size) noexcept {
    if (size == 0 || ClassOf(size) >= kClasses) {
        ::operator delete(frame);
        return;
    }
    Pool().Give(frame, ClassOf(size));
}

}  // namespace engine::detail
