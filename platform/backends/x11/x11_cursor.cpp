#include "backends/x11/x11_cursor.h"

#include <cstring>

namespace plat::x11 {
namespace {

// The glyph of each CursorShape in the core cursor font, in the enumeration's order (the
// font's documented indices: left_ptr, xterm, watch, crosshair, sb_h_double_arrow,
// sb_v_double_arrow, top_left_corner, top_right_corner, fleur, X_cursor, hand2).
constexpr uint16_t kGlyphs[Cursors::kShapes] = {68, 152, 150, 34, 108, 116, 134, 136, 52, 0, 60};

}  // namespace

Cursors::~Cursors() {
    for (xcb_cursor_t cursor : cursors_) {
        if (cursor) xcb_free_cursor(c_, cursor);
    }
    if (font_) xcb_close_font(c_, font_);
}

xcb_cursor_t Cursors::get(CursorShape shape) {
    const int index = static_cast<int>(shape);
    if (index < 0 || index >= kShapes) return XCB_CURSOR_NONE;
    if (cursors_[index]) return cursors_[index];
    if (!font_) {
        font_ = xcb_generate_id(c_);
        xcb_open_font(c_, font_, static_cast<uint16_t>(std::strlen("cursor")), "cursor");
    }
    const xcb_cursor_t cursor = xcb_generate_id(c_);
    // Black on white, as the core cursors are drawn.
    xcb_create_glyph_cursor(c_, cursor, font_, font_, kGlyphs[index], static_cast<uint16_t>(kGlyphs[index] + 1), 0, 0,
                            0, 0xFFFF, 0xFFFF, 0xFFFF);
    cursors_[index] = cursor;
    return cursor;
}

}  // namespace plat::x11
