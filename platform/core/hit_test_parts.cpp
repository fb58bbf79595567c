// The hit code of a point in a window's frame and caption, from the caption's part rectangles.
#include "core/nonclient.h"
#include "core/rect_math.h"

namespace plat::nonclient {

int hit_test_parts(const theme::CaptionParts& parts, const RECT& client, SIZE size, POINT point) {
    if (point.x < 0 || point.y < 0 || point.x >= size.cx || point.y >= size.cy) return HTNOWHERE;
    if (rect_contains(client, point)) return HTCLIENT;
    if (rect_contains(parts.close_box, point)) return HTCLOSE;
    if (rect_contains(parts.maximize_box, point)) return HTMAXBUTTON;
    if (rect_contains(parts.minimize_box, point)) return HTMINBUTTON;
    if (rect_contains(parts.icon, point)) return HTSYSMENU;
    if (rect_contains(parts.caption, point)) return HTCAPTION;
    return HTBORDER;
}

}  // namespace plat::nonclient
