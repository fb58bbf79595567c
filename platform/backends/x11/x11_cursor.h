// Pointer shapes. Each shape is made on its first use, from the server's core cursor font.
#pragma once

#include <xcb/xcb.h>

#include <array>

#include "backends/backend.h"

namespace plat::x11 {

class Cursors {
public:
    static constexpr int kShapes = static_cast<int>(CursorShape::Hand) + 1;

    explicit Cursors(xcb_connection_t* c) : c_(c) {}
    ~Cursors();
    Cursors(const Cursors&) = delete;
    Cursors& operator=(const Cursors&) = delete;

    // The cursor for the shape, XCB_CURSOR_NONE when the server could not make one.
    xcb_cursor_t get(CursorShape shape);

private:
    xcb_connection_t* c_;
    xcb_font_t font_ = 0;
    std::array<xcb_cursor_t, kShapes> cursors_{};
};

}  // namespace plat::x11
