// Where a point falls in a window's frame and caption.
#include "core/nonclient.h"
#include "core/window_manager.h"

namespace plat {

LRESULT default_nc_hit_test(Window* window, POINT screen_point) {
    RECT outer = window_rect_on_screen(window);
    SIZE size{outer.right - outer.left, outer.bottom - outer.top};
    POINT point{screen_point.x - outer.left, screen_point.y - outer.top};
    theme::CaptionParts parts = theme::caption_parts(size.cx, window->style, window->ex_style);
    return nonclient::hit_test_parts(parts, window->client, size, point);
}

}  // namespace plat
