// The pointer's shapes, from the cursor theme (XCURSOR_THEME, XCURSOR_SIZE) through
// libwayland-cursor, shown on a surface of their own.
#pragma once

#include <wayland-client.h>

#include <array>

#include "backends/backend.h"

struct wl_cursor_theme;
struct wl_cursor;

namespace plat::wl {

class Cursors {
public:
    ~Cursors();
    void attach(wl_compositor* compositor, wl_shm* shm);
    // Shows `shape` for `pointer`; `serial` is that of the pointer's latest enter.
    void show(wl_pointer* pointer, uint32_t serial, CursorShape shape);

private:
    wl_cursor* cursor_for(CursorShape shape);

    wl_cursor_theme* theme_ = nullptr;
    wl_surface* surface_ = nullptr;
    std::array<wl_cursor*, static_cast<int>(CursorShape::Hand) + 1> cursors_{};  // found on first use
};

}  // namespace plat::wl
