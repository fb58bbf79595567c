// Putting a window's pixels on the screen. A large surface's own memory is shared with the
// server (x11_shm.h), so nothing is copied; a middling one, and the very largest, are copied into
// a MIT-SHM segment of the window's, at most kStagingBytes, in bands that the two halves of the
// segment take in turn; the smallest (lists, menus), and all of them without MIT-SHM (a remote
// display), go in plain PutImage requests. Only the dirty rectangles travel, and of them only what
// is not known to hold one color: the server fills those parts itself. On a screen whose pixels are
// not the layer's words (16 or 30 bits) the rows are converted into the segment or the request as
// they are copied.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <vector>

#include "backends/x11/x11_pixel_format.h"
#include "gdi/surface.h"

namespace plat::x11 {

// Rectangles clipped to a width x height surface; empty ones dropped.
std::vector<RECT> clip_rects(const std::vector<RECT>& rects, int width, int height);

class Presenter {
public:
    // `root` is the screen's root window, on which the presenter makes its own graphics context.
    Presenter(xcb_connection_t* c, xcb_window_t window, xcb_window_t root, xcb_gcontext_t gc, const PixelFormat& format,
              bool shm);
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    // A middling window's segment holds its whole frame; a large one's half of it holds the bands
    // that we copy while the server reads the other half.
    static constexpr size_t kStagingBytes = 1u << 20;

    void present(const Surface& pixels, const std::vector<RECT>& rects);
    bool uses_shm() const { return shm_; }
    size_t staging_bytes() const { return capacity_; }

private:
    bool ensure_segment(size_t bytes);
    void release_segment();
    void wait_until_read(int half);
    void take_next_half();
    // The server takes an image only at an offset of whole words: each half starts on 64 bytes.
    size_t half_bytes() const { return capacity_ / 2 / 64 * 64; }
    void present_images(const Surface& pixels, std::vector<SolidAreas::Area>& solid, const std::vector<RECT>& images);
    void fill_solid(std::vector<SolidAreas::Area>& parts);
    void put_shm(const Surface& pixels, const std::vector<RECT>& rects);
    void put_band(const Surface& pixels, const RECT& band);
    void put_rects(const Surface& pixels, const std::vector<RECT>& rects, uint32_t segment);
    void put_plain(const Surface& pixels, const std::vector<RECT>& rects);
    // One row's span of pixels in the server's format.
    void copy_span(const uint32_t* from, size_t count, uint8_t* to) const;

    xcb_connection_t* c_;
    xcb_window_t window_;
    xcb_window_t root_;
    xcb_gcontext_t gc_;
    PixelFormat format_;
    PixelConverter converter_;
    bool shm_;
    xcb_gcontext_t fill_gc_ = 0;  // its foreground the color of the last fill; 0 before the first
    uint32_t fill_pixel_ = 0;
    uint32_t segment_ = 0;  // xcb_shm_seg_t, 0 when none
    int shmid_ = -1;
    uint8_t* memory_ = nullptr;
    size_t capacity_ = 0;
    int half_ = 0;     // the half being filled
    size_t used_ = 0;  // bytes of it filled
    // A reply asked for after the last put from each half: once it is here, the server has read it.
    bool read_pending_[2] = {false, false};
    xcb_get_input_focus_cookie_t read_marker_[2]{};
    std::vector<uint8_t> rows_;  // one rectangle's rows for PutImage
};

}  // namespace plat::x11
