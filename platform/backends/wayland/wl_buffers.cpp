#include "backends/wayland/wl_buffers.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

namespace plat::wl {

namespace {

// Orphaned buffers the compositor has not released yet. Never destroyed: the backend, a global
// of another file, empties it in its own destructor, after this file's globals may be gone.
std::vector<ShmBuffer*>& orphans() {
    static auto* list = new std::vector<ShmBuffer*>;
    return *list;
}

}  // namespace

struct BufferEvents {
    static void release(void* data, wl_buffer*) {
        auto* self = static_cast<ShmBuffer*>(data);
        self->busy_ = false;
        if (!self->orphaned_) return;
        std::erase(orphans(), self);
        delete self;
    }
};

namespace {

const wl_buffer_listener kBufferListener = {BufferEvents::release};

// Anonymous shared memory of `bytes`, or -1.
int shared_memory(size_t bytes) {
    const int fd = memfd_create("vandrell-buffer", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0) return -1;
    if (ftruncate(fd, static_cast<off_t>(bytes)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

ShmBuffer* ShmBuffer::create(wl_shm* shm, int width, int height) {
    const size_t bytes = static_cast<size_t>(width) * height * 4;
    const int fd = shared_memory(bytes);
    if (fd < 0) return nullptr;
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        close(fd);
        return nullptr;
    }
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(bytes));
    auto* self = new ShmBuffer();
    self->buffer_ = wl_shm_pool_create_buffer(pool, 0, width, height, width * 4, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    self->pixels_ = static_cast<uint32_t*>(memory);
    self->bytes_ = bytes;
    self->width_ = width;
    self->height_ = height;
    self->stale_.add(RECT{0, 0, width, height});
    wl_buffer_add_listener(self->buffer_, &kBufferListener, self);
    return self;
}

ShmBuffer::~ShmBuffer() {
    if (buffer_) wl_buffer_destroy(buffer_);
    if (pixels_) munmap(pixels_, bytes_);
}

void ShmBuffer::orphan() {
    if (!busy_) {
        delete this;
        return;
    }
    orphaned_ = true;
    orphans().push_back(this);
}

void ShmBuffer::delete_orphans() {
    std::vector<ShmBuffer*> all;
    all.swap(orphans());
    for (ShmBuffer* b : all)
        delete b;
}

void ShmBuffer::add_stale(const RECT& r) {
    stale_.add(r);
}

void ShmBuffer::refresh_from(const Surface& source) {
    const int width = std::min(width_, source.width), height = std::min(height_, source.height);
    for (const RECT& r : stale_.rects()) {
        const int left = std::clamp<int>(r.left, 0, width), right = std::clamp<int>(r.right, 0, width);
        const int top = std::clamp<int>(r.top, 0, height), bottom = std::clamp<int>(r.bottom, 0, height);
        for (int y = top; y < bottom && left < right; ++y)
            std::copy(source.row(y) + left, source.row(y) + right, pixels_ + static_cast<size_t>(y) * width_ + left);
    }
    stale_.clear();
}

BufferPair::~BufferPair() {
    drop();
}

void BufferPair::drop() {
    for (ShmBuffer*& b : buffers_) {
        if (b) b->orphan();
        b = nullptr;
    }
}

void BufferPair::set_size(wl_shm* shm, int width, int height) {
    shm_ = shm;
    if (width == width_ && height == height_) return;
    drop();
    width_ = width;
    height_ = height;
}

ShmBuffer* BufferPair::free_buffer() {
    for (ShmBuffer*& b : buffers_) {
        if (!b && shm_ && width_ > 0 && height_ > 0) b = ShmBuffer::create(shm_, width_, height_);
        if (b && !b->busy()) return b;
    }
    return nullptr;
}

void BufferPair::add_damage(const std::vector<RECT>& rects) {
    for (ShmBuffer* b : buffers_) {
        if (!b) continue;
        for (const RECT& r : rects)
            b->add_stale(r);
    }
}

}  // namespace plat::wl
