// The shared-memory buffers a window presents from. Two per window, so the program draws the
// next frame into one while the compositor still reads the other; each remembers the parts of
// the picture that changed since it was last filled, so filling it copies only those.
#pragma once

#include <wayland-client.h>
#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "gdi/surface.h"

namespace plat::wl {

class ShmBuffer {
public:
    static ShmBuffer* create(wl_shm* shm, int width, int height);  // null when memory runs out
    ~ShmBuffer();
    ShmBuffer(const ShmBuffer&) = delete;
    ShmBuffer& operator=(const ShmBuffer&) = delete;

    wl_buffer* handle() const { return buffer_; }
    bool busy() const { return busy_; }
    void mark_busy() { busy_ = true; }
    // The buffer is no longer ours to reuse: it deletes itself once the compositor lets go.
    void orphan();
    // Deletes the orphans the compositor still holds, before the connection closes.
    static void delete_orphans();
    void add_stale(const RECT& r);
    // Copies the stale parts from `source` and forgets them.
    void refresh_from(const Surface& source);

private:
    ShmBuffer() = default;
    friend struct BufferEvents;

    wl_buffer* buffer_ = nullptr;
    uint32_t* pixels_ = nullptr;
    size_t bytes_ = 0;
    int width_ = 0, height_ = 0;
    bool busy_ = false;
    bool orphaned_ = false;
    DirtyList stale_;  // what changed in the picture since this buffer was last filled
};

class BufferPair {
public:
    ~BufferPair();
    void set_size(wl_shm* shm, int width, int height);  // a change drops both buffers
    void drop();
    int width() const { return width_; }
    int height() const { return height_; }
    // A buffer the compositor is not reading, made on first use; null when both are busy.
    ShmBuffer* free_buffer();
    void add_damage(const std::vector<RECT>& rects);

private:
    wl_shm* shm_ = nullptr;
    int width_ = 0, height_ = 0;
    ShmBuffer* buffers_[2] = {nullptr, nullptr};
};

}  // namespace plat::wl
