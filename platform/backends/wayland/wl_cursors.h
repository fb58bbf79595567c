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
    // The theme is read when a cursor is first shown: reading it costs more than the rest of
    // start-up, and a session without a pointer never needs it.
    void attach(wl_compositor* compositor, wl_shm* shm);
    // Shows `shape` for `pointer`; `serial` is that of the pointer's latest enter.
    void show(wl_pointer* pointer, uint32_t serial, CursorShape shape);

private:
    wl_cursor* cursor_for(CursorShape shape);
    bool load();

    wl_compositor* compositor_ = nullptr;
    wl_shm* shm_ = nullptr;
    wl_cursor_theme* theme_ = nullptr;
    wl_surface* surface_ = nullptr;
    std::array<wl_cursor*, static_cast<int>(CursorShape::Hand) + 1> cursors_{};  // found on first use
};

}  // namespace plat::wl
