// The virtual screen. Wayland tells a client nothing about where its windows are, but the Win32
// API lives in one screen space (GetWindowRect, ClientToScreen, DS_CENTER). Every top-level
// window therefore keeps the rectangle the window manager gave it as its virtual place; input
// arrives in surface coordinates and is moved into that space, and a popup is placed on the
// desktop from the difference between its virtual place and its parent's.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>

#include "backends/backend.h"

namespace plat::wl {

// What an xdg_positioner is told for a popup: its size, and an anchor line one pixel high just
// above the popup (the bottom edge of the control that opened it), both relative to the parent
// surface. The popup hangs from the line's bottom-left corner, moved by `offset`, down and to
// the right; the compositor may slide it to keep it on the output, and then says where it went.
// The protocol wants the anchor inside the parent, so a popup placed beyond its parent's edge
// gets an anchor on the edge and the rest as the offset.
struct PositionerRequest {
    int width = 1, height = 1;
    RECT anchor{0, 0, 1, 1};
    POINT offset{0, 0};
    bool operator==(const PositionerRequest& o) const {
        return width == o.width && height == o.height && anchor.left == o.anchor.left && anchor.top == o.anchor.top &&
               anchor.right == o.anchor.right && anchor.bottom == o.anchor.bottom && offset.x == o.offset.x &&
               offset.y == o.offset.y;
    }
};

class VirtualScreen {
public:
    void place(SurfaceId id, const RECT& rect);
    void forget(SurfaceId id);
    bool knows(SurfaceId id) const { return rects_.count(id) != 0; }
    RECT rect(SurfaceId id) const;

    // A pointer position in the surface's own coordinates (wl_fixed already made a double), in
    // virtual screen coordinates.
    POINT to_screen(SurfaceId id, double surface_x, double surface_y) const;

    // The positioner request that puts `popup` where its virtual place says, relative to `parent`.
    PositionerRequest popup_request(SurfaceId popup, SurfaceId parent) const;
    // The popup's virtual place after the compositor configured it at (x, y) relative to `parent`
    // with the given size; also recorded.
    RECT popup_configured(SurfaceId popup, SurfaceId parent, int x, int y, int width, int height);

private:
    std::map<SurfaceId, RECT> rects_;
};

}  // namespace plat::wl
