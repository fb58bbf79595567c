#include "gdi/pixel_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

namespace plat {
namespace {

// A window's worth of pixels; below this, sharing costs more than the copy it saves.
constexpr size_t kSmallestShared = size_t{256} * 1024;

PixelMemory* g_memory = nullptr;  // the backend's lender, or null

// Pixel buffers of this size or more that no lender takes get a mapping of their own.
constexpr size_t kOwnMapping = 2u << 20;

size_t whole_pages(size_t bytes) {
    const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

// From this size on, a fresh mapping's pages are faulted in by a few threads at once.
constexpr size_t kFaultedTogether = 8u << 20;
constexpr unsigned kMostFaulters = 4;  // more only contend for the process's page tables

// Every page of `memory` backed before the first paint, each of a few threads taking a part: a
// maximised 3840 x 2160 window is 8,100 pages of 4 KiB, whose faults, one at a time, were most
// of the maximise (15 to 20 ms; 5 to 7 ms on four threads). Leaving the helpers at it while the
// window is laid out and painted was slower: the paint then faults in the same pages they do.
void fault_in(void* memory, size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    if (bytes < kFaultedTogether) return;
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMostFaulters);
    const size_t part = whole_pages((bytes + threads - 1) / threads);
    auto* start = static_cast<char*>(memory);
    std::vector<std::thread> helpers;
    try {
        for (size_t at = part; at < bytes; at += part)
            helpers.emplace_back([=] { madvise(start + at, std::min(part, bytes - at), MADV_POPULATE_WRITE); });
    } catch (const std::system_error&) {
        // No thread to be had: those pages are backed by their first use instead.
    }
    madvise(start, std::min(part, bytes), MADV_POPULATE_WRITE);
    for (std::thread& helper : helpers)
        helper.join();
#else
    (void)memory;
    (void)bytes;
#endif
}

// A mapping of its own: when a window shrinks, unmapping gives its memory back at once, which
// the heap would keep (its trim threshold is set high for the many smaller surfaces that come and
// go). In pages of 4 KiB, not huge ones: the kernel takes a huge page from its free blocks of
// 2 MiB, which a virtual machine's host takes back when they have been free a moment (free page
// reporting), and backing them anew made a maximise 40 to 370 ms instead of 3; small pages come
// from the memory the guest keeps.
void* map_own(size_t bytes) {
    const size_t length = whole_pages(bytes);
    void* memory = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) throw std::bad_alloc();
#ifdef MADV_NOHUGEPAGE
    madvise(memory, length, MADV_NOHUGEPAGE);
#endif
    fault_in(memory, length);
    return memory;
}

// Giving back 8,100 small pages took 8 to 25 ms of a restore from maximised: the largest mappings
// go on a thread of their own, and the window's smaller surface is painted meanwhile. No one else
// can be given the addresses until they are unmapped.
void unmap_own(void* memory, size_t length) {
    if (length >= kFaultedTogether) {
        try {
            std::thread([memory, length] { munmap(memory, length); }).detach();
            return;
        } catch (const std::system_error&) {
            // No thread to be had: unmapped here.
        }
    }
    munmap(memory, length);
}

}  // namespace

void set_pixel_memory(PixelMemory* memory) {
    g_memory = memory;
}

void* allocate_pixels(size_t bytes) {
    if (g_memory && bytes >= kSmallestShared) {
        if (void* lent = g_memory->allocate(bytes)) return lent;
    }
    if (bytes >= kOwnMapping) return map_own(bytes);
    return std::memset(::operator new(bytes), 0, bytes);
}

void release_pixels(void* memory, size_t bytes) {
    if (g_memory && bytes >= kSmallestShared && g_memory->release(memory, bytes)) return;
    if (bytes >= kOwnMapping) {
        unmap_own(memory, whole_pages(bytes));
        return;
    }
    ::operator delete(memory);
}

}  // namespace plat
