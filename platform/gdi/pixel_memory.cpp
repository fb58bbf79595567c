#include "gdi/pixel_memory.h"

namespace plat {
namespace {

// A window's worth of pixels; below this, sharing costs more than the copy it saves.
constexpr size_t kSmallestShared = 256 * 1024;

PixelMemory* g_memory = nullptr;  // the backend's lender, or null

}  // namespace

void set_pixel_memory(PixelMemory* memory) {
    g_memory = memory;
}

void* allocate_pixels(size_t bytes) {
    if (g_memory && bytes >= kSmallestShared) {
        if (void* lent = g_memory->allocate(bytes)) return lent;
    }
    return ::operator new(bytes);
}

void release_pixels(void* memory, size_t bytes) {
    if (g_memory && bytes >= kSmallestShared && g_memory->release(memory, bytes)) return;
    ::operator delete(memory);
}

}  // namespace plat
