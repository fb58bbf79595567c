#include "backends/x11/x11_present.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "backends/x11/x11_shm.h"

namespace plat::x11 {
namespace {

// A dropped list or a menu lives for a moment and holds a few kilobytes: its pixels go in the
// request itself, since a segment of its own would cost system calls on both sides to make,
// attach and detach, and a round trip when it goes, more than the pixels weigh.
constexpr size_t kSmallestSegment = 64 * 1024;

// A dirty rectangle that the solid parts would cut into more pieces than this goes whole.
constexpr size_t kMostImagePieces = 128;

}  // namespace

std::vector<RECT> clip_rects(const std::vector<RECT>& rects, int width, int height) {
    std::vector<RECT> out;
    for (const RECT& r : rects) {
        const RECT c{std::max<LONG>(r.left, 0), std::max<LONG>(r.top, 0), std::min<LONG>(r.right, width),
                     std::min<LONG>(r.bottom, height)};
        if (c.right > c.left && c.bottom > c.top) out.push_back(c);
    }
    return out;
}

Presenter::Presenter(xcb_connection_t* c, xcb_window_t window, xcb_window_t root, xcb_gcontext_t gc,
                     const PixelFormat& format, bool shm)
    : c_(c), window_(window), root_(root), gc_(gc), format_(format), converter_(format), shm_(shm) {}

void Presenter::copy_span(const uint32_t* from, size_t count, uint8_t* to) const {
    if (format_.native()) {
        std::memcpy(to, from, count * 4);
        return;
    }
    converter_.convert(from, count, to);
}

Presenter::~Presenter() {
    release_segment();
    if (fill_gc_) xcb_free_gc(c_, fill_gc_);
}

void Presenter::release_segment() {
    if (!segment_) return;
    wait_until_read(0);
    wait_until_read(1);
    xcb_shm_detach(c_, segment_);
    shmdt(memory_);
    segment_ = 0;
    memory_ = nullptr;
    capacity_ = 0;
}

// The segment is marked for removal at once: the kernel frees it when both sides detach, even
// if the process dies.
bool Presenter::ensure_segment(size_t bytes) {
    if (segment_ && capacity_ >= bytes) return true;
    release_segment();
    shmid_ = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (shmid_ < 0) return false;
    void* memory = shmat(shmid_, nullptr, 0);
    if (memory == reinterpret_cast<void*>(-1)) {
        shmctl(shmid_, IPC_RMID, nullptr);
        return false;
    }
    segment_ = xcb_generate_id(c_);
    const bool attached = SharedPixels::instance().attach(segment_, shmid_);
    shmctl(shmid_, IPC_RMID, nullptr);
    if (!attached) {
        // A server that answers MIT-SHM yet cannot reach our memory (another machine, a container).
        shmdt(memory);
        segment_ = 0;
        return false;
    }
    memory_ = static_cast<uint8_t*>(memory);
    capacity_ = bytes;
    half_ = 0;
    used_ = 0;
    return true;
}

void Presenter::wait_until_read(int half) {
    if (!read_pending_[half]) return;
    read_pending_[half] = false;
    std::free(xcb_get_input_focus_reply(c_, read_marker_[half], nullptr));
}

// Marks the end of what the filled half holds and turns to the other, once the server has read it.
void Presenter::take_next_half() {
    if (used_ > 0) {
        read_marker_[half_] = xcb_get_input_focus(c_);
        read_pending_[half_] = true;
        xcb_flush(c_);
    }
    half_ = 1 - half_;
    used_ = 0;
    wait_until_read(half_);
}

// What a fill left in one color the server fills again itself: a maximised window is mostly its
// panes and background, and its pixels then need not travel, nor be copied on either side.
void Presenter::present(const Surface& pixels, const std::vector<RECT>& rects) {
    std::vector<SolidAreas::Area> solid, over;
    std::vector<RECT> images;
    for (const RECT& r : clip_rects(rects, pixels.width, pixels.height)) {
        if (pixels.solid.split(r, solid, images, kMostImagePieces)) continue;
        // Too many pieces: the whole rectangle goes, and what of it was never written is filled
        // over it afterwards.
        images.push_back(r);
        pixels.solid.unwritten_parts(r, over);
    }
    present_images(pixels, solid, images);
    fill_solid(over);
    if (!over.empty()) xcb_flush(c_);
}

void Presenter::present_images(const Surface& pixels, std::vector<SolidAreas::Area>& solid,
                               const std::vector<RECT>& images) {
    fill_solid(solid);
    // The layer's own memory is shared with the server: only the rectangles travel.
    const uint32_t shared = SharedPixels::instance().segment_of(pixels.pixels.data());
    if (shared) release_segment();
    if (images.empty()) {
        if (!solid.empty()) xcb_flush(c_);
        return;
    }
    if (shared) {
        put_rects(pixels, images, shared);
        xcb_flush(c_);
        return;
    }
    // A middling window's whole frame; for a large one, at least two rows in each half.
    const size_t row = format_.stride(pixels.width);
    const size_t frame = row * static_cast<size_t>(pixels.height);
    const size_t bytes = std::min(frame, std::max(kStagingBytes, 4 * row));
    if (shm_ && frame >= kSmallestSegment && !ensure_segment(bytes)) shm_ = false;
    if (shm_ && frame >= kSmallestSegment) {
        put_shm(pixels, images);
    } else {
        put_plain(pixels, images);
    }
    xcb_flush(c_);
}

// One request for each color's parts.
void Presenter::fill_solid(std::vector<SolidAreas::Area>& parts) {
    if (parts.empty()) return;
    if (!fill_gc_) {
        fill_gc_ = xcb_generate_id(c_);
        const uint32_t values[] = {converter_.pixel(parts.front().pixel), 0};
        // Made on the root, as the shared context is: made on a window that another client has
        // just destroyed, it would never exist, and freeing it would be an error of its own.
        xcb_create_gc(c_, fill_gc_, root_, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, values);
        fill_pixel_ = parts.front().pixel;
    }
    std::stable_sort(parts.begin(), parts.end(),
                     [](const SolidAreas::Area& a, const SolidAreas::Area& b) { return a.pixel < b.pixel; });
    std::vector<xcb_rectangle_t> boxes;
    for (size_t i = 0; i < parts.size();) {
        const uint32_t pixel = parts[i].pixel;
        boxes.clear();
        for (; i < parts.size() && parts[i].pixel == pixel; ++i) {
            const RECT& r = parts[i].rect;
            boxes.push_back(xcb_rectangle_t{static_cast<int16_t>(r.left), static_cast<int16_t>(r.top),
                                            static_cast<uint16_t>(r.right - r.left),
                                            static_cast<uint16_t>(r.bottom - r.top)});
        }
        if (pixel != fill_pixel_) {
            const uint32_t foreground = converter_.pixel(pixel);
            xcb_change_gc(c_, fill_gc_, XCB_GC_FOREGROUND, &foreground);
            fill_pixel_ = pixel;
        }
        xcb_poly_fill_rectangle(c_, window_, fill_gc_, static_cast<uint32_t>(boxes.size()), boxes.data());
    }
}

// Each rectangle goes in bands of whole rows that fit in half of the segment; a present ends its
// half, so the next one starts in the other without waiting for the server.
void Presenter::put_shm(const Surface& pixels, const std::vector<RECT>& rects) {
    const size_t half = half_bytes();
    wait_until_read(half_);
    for (const RECT& r : rects) {
        const size_t pitch = format_.stride(static_cast<int>(r.right - r.left));
        const auto rows = static_cast<LONG>(std::max<size_t>(1, half / pitch));
        for (LONG top = r.top; top < r.bottom;) {
            const LONG bottom = std::min(r.bottom, top + rows);
            if (used_ + pitch * static_cast<size_t>(bottom - top) > half) take_next_half();
            put_band(pixels, RECT{r.left, top, r.right, bottom});
            top = bottom;
        }
    }
    take_next_half();
}

void Presenter::put_band(const Surface& pixels, const RECT& band) {
    const size_t offset = static_cast<size_t>(half_) * half_bytes() + used_;
    const auto width = static_cast<size_t>(band.right - band.left);
    const size_t pitch = format_.stride(static_cast<int>(width));
    uint8_t* to = memory_ + offset;
    for (LONG y = band.top; y < band.bottom; ++y, to += pitch)
        copy_span(pixels.row(y) + band.left, width, to);
    const auto rows = static_cast<uint16_t>(band.bottom - band.top);
    xcb_shm_put_image(c_, window_, gc_, static_cast<uint16_t>(width), rows, 0, 0, static_cast<uint16_t>(width), rows,
                      static_cast<int16_t>(band.left), static_cast<int16_t>(band.top),
                      static_cast<uint8_t>(format_.depth), XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment_,
                      static_cast<uint32_t>(offset));
    used_ += pitch * rows;
}

void Presenter::put_rects(const Surface& pixels, const std::vector<RECT>& rects, uint32_t segment) {
    for (const RECT& r : rects)
        xcb_shm_put_image(c_, window_, gc_, static_cast<uint16_t>(pixels.width), static_cast<uint16_t>(pixels.height),
                          static_cast<uint16_t>(r.left), static_cast<uint16_t>(r.top),
                          static_cast<uint16_t>(r.right - r.left), static_cast<uint16_t>(r.bottom - r.top),
                          static_cast<int16_t>(r.left), static_cast<int16_t>(r.top),
                          static_cast<uint8_t>(format_.depth), XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment, 0);
}

// Each request carries whole rows of one rectangle and stays under the server's request limit.
void Presenter::put_plain(const Surface& pixels, const std::vector<RECT>& rects) {
    const size_t limit = static_cast<size_t>(xcb_get_maximum_request_length(c_)) * 4 - 64;
    for (const RECT& r : rects) {
        const auto width = static_cast<size_t>(r.right - r.left);
        const size_t pitch = format_.stride(static_cast<int>(width));
        const size_t rows_per_request = std::max<size_t>(1, limit / pitch);
        for (LONG top = r.top; top < r.bottom;) {
            const LONG bottom = std::min<LONG>(r.bottom, top + static_cast<LONG>(rows_per_request));
            rows_.resize(pitch * static_cast<size_t>(bottom - top));
            for (LONG y = top; y < bottom; ++y)
                copy_span(pixels.row(y) + r.left, width, rows_.data() + (y - top) * pitch);
            xcb_put_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_, static_cast<uint16_t>(width),
                          static_cast<uint16_t>(bottom - top), static_cast<int16_t>(r.left), static_cast<int16_t>(top),
                          0, static_cast<uint8_t>(format_.depth), static_cast<uint32_t>(rows_.size()), rows_.data());
            top = bottom;
        }
    }
}

}  // namespace plat::x11
