#include "backends/x11/x11_cursor.h"

#include <X11/Xcursor/Xcursor.h>
#include <X11/cursorfont.h>
#include <xcb/xcb_renderutil.h>
// Xcursor.h brings Xlib's X.h, whose query class of that name would hide our enumeration.
#undef CursorShape

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace plat::x11 {
namespace {

// Names to try for each CursorShape, in the enumeration's order: the names themes use today
// first, then the older names of the same shapes.
constexpr const char* kNames[Cursors::kShapes][3] = {
    {"default", "left_ptr", nullptr},
    {"text", "xterm", nullptr},
    {"wait", "watch", nullptr},
    {"crosshair", "cross", nullptr},
    {"ew-resize", "sb_h_double_arrow", nullptr},
    {"ns-resize", "sb_v_double_arrow", nullptr},
    {"nwse-resize", "bd_double_arrow", "top_left_corner"},
    {"nesw-resize", "fd_double_arrow", "top_right_corner"},
    {"move", "fleur", nullptr},
    {"not-allowed", "crossed_circle", "X_cursor"},
    {"pointer", "hand2", nullptr},
};

// The core cursor font's glyph for each shape, where a theme has none.
constexpr int kGlyphs[Cursors::kShapes] = {
    XC_left_ptr,
    XC_xterm,
    XC_watch,
    XC_cross,
    XC_sb_h_double_arrow,
    XC_sb_v_double_arrow,
    XC_top_left_corner,
    XC_top_right_corner,
    XC_fleur,
    XC_X_cursor,
    XC_hand2,
};

struct ImagesDeleter {
    void operator()(XcursorImages* images) const { XcursorImagesDestroy(images); }
};

// One image as a RENDER cursor: its pixels (premultiplied ARGB, as the theme's files hold them)
// go into a pixmap of depth 32, in bands that keep each request small.
xcb_cursor_t image_cursor(xcb_connection_t* c, xcb_window_t root, xcb_render_pictformat_t format,
                          const XcursorImage& image) {
    const uint16_t width = static_cast<uint16_t>(image.width), height = static_cast<uint16_t>(image.height);
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    xcb_create_pixmap(c, 32, pixmap, root, width, height);
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, pixmap, 0, nullptr);
    constexpr size_t kBandBytes = size_t{64} * 1024;
    const size_t row_bytes = size_t{width} * 4;
    const int rows = static_cast<int>(std::max<size_t>(1, kBandBytes / row_bytes));
    for (int y = 0; y < height; y += rows) {
        const int band = std::min(rows, height - y);
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, width, static_cast<uint16_t>(band), 0,
                      static_cast<int16_t>(y), 0, 32, static_cast<uint32_t>(row_bytes * band),
                      reinterpret_cast<const uint8_t*>(image.pixels + size_t{width} * y));
    }
    const xcb_render_picture_t picture = xcb_generate_id(c);
    xcb_render_create_picture(c, picture, pixmap, format, 0, nullptr);
    const xcb_cursor_t cursor = xcb_generate_id(c);
    xcb_render_create_cursor(c, cursor, picture, static_cast<uint16_t>(std::min(image.xhot, image.width - 1)),
                             static_cast<uint16_t>(std::min(image.yhot, image.height - 1)));
    xcb_render_free_picture(c, picture);
    xcb_free_gc(c, gc);
    xcb_free_pixmap(c, pixmap);
    return cursor;
}

}  // namespace

Cursors::Cursors(xcb_connection_t* c, xcb_screen_t* screen)
    : c_(c), screen_(screen ? screen : xcb_setup_roots_iterator(xcb_get_setup(c)).data) {}

Cursors::~Cursors() {
    forget();
    if (font_) xcb_close_font(c_, font_);
}

void Cursors::forget() {
    for (xcb_cursor_t& cursor : cursors_) {
        if (cursor) xcb_free_cursor(c_, cursor);
        cursor = XCB_CURSOR_NONE;
    }
}

bool Cursors::set_style(int pixels, const std::string& theme) {
    if (pixels == size_ && theme == theme_) return false;
    forget();
    size_ = pixels;
    theme_ = theme;
    return true;
}

// Asked of the server on the first themed shape; 0 where it has no RENDER or no such format.
xcb_render_pictformat_t Cursors::argb_format() {
    if (argb_asked_) return argb_;
    argb_asked_ = true;
    const xcb_query_extension_reply_t* render = xcb_get_extension_data(c_, &xcb_render_id);
    if (!render || !render->present) return 0;
    xcb_render_query_pict_formats_reply_t* formats =
        xcb_render_query_pict_formats_reply(c_, xcb_render_query_pict_formats(c_), nullptr);
    if (!formats) return 0;
    const xcb_render_pictforminfo_t* argb = xcb_render_util_find_standard_format(formats, XCB_PICT_STANDARD_ARGB_32);
    argb_ = argb ? argb->id : 0;
    std::free(formats);
    return argb_;
}

// The theme's images of that name at the nearest size; several make an animated cursor.
xcb_cursor_t Cursors::from_theme(const char* name) {
    const xcb_render_pictformat_t format = argb_format();
    if (!format) return XCB_CURSOR_NONE;
    const std::unique_ptr<XcursorImages, ImagesDeleter> images(
        XcursorLibraryLoadImages(name, theme_.empty() ? nullptr : theme_.c_str(), size_));
    if (!images || images->nimage <= 0) return XCB_CURSOR_NONE;
    if (images->nimage == 1) return image_cursor(c_, screen_->root, format, *images->images[0]);
    std::vector<xcb_render_animcursorelt_t> frames;
    frames.reserve(static_cast<size_t>(images->nimage));
    for (int i = 0; i < images->nimage; ++i)
        frames.push_back({image_cursor(c_, screen_->root, format, *images->images[i]), images->images[i]->delay});
    const xcb_cursor_t cursor = xcb_generate_id(c_);
    xcb_render_create_anim_cursor(c_, cursor, static_cast<uint32_t>(frames.size()), frames.data());
    for (const xcb_render_animcursorelt_t& frame : frames)
        xcb_free_cursor(c_, frame.cursor);
    return cursor;
}

// Black on white from the server's own font, as X programs have always had them.
xcb_cursor_t Cursors::from_font(CursorShape shape) {
    if (!font_) {
        font_ = xcb_generate_id(c_);
        xcb_open_font(c_, font_, std::strlen("cursor"), "cursor");
    }
    const int glyph = kGlyphs[static_cast<int>(shape)];
    const xcb_cursor_t cursor = xcb_generate_id(c_);
    xcb_create_glyph_cursor(c_, cursor, font_, font_, static_cast<uint16_t>(glyph), static_cast<uint16_t>(glyph + 1), 0,
                            0, 0, 0xffff, 0xffff, 0xffff);
    return cursor;
}

xcb_cursor_t Cursors::get(CursorShape shape) {
    const int index = static_cast<int>(shape);
    if (index < 0 || index >= kShapes) return XCB_CURSOR_NONE;
    if (cursors_[index]) return cursors_[index];
    for (const char* name : kNames[index]) {
        if (!name) break;
        if ((cursors_[index] = from_theme(name)) != XCB_CURSOR_NONE) return cursors_[index];
    }
    return cursors_[index] = from_font(shape);
}

}  // namespace plat::x11
