// The hit code of a point in a window's frame and caption, from the caption's part rectangles.
#include "core/nonclient.h"

namespace plat::nonclient {
namespace {

bool inside(const RECT& rect, POINT point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

}  // namespace

int hit_test_parts(const theme::CaptionParts& parts, const RECT& client, SIZE size, POINT point) {
    if (point.x < 0 || point.y < 0 || point.x >= size.cx || point.y >= size.cy) return HTNOWHERE;
    if (inside(client, point)) return HTCLIENT;
    if (inside(parts.close_box, point)) return HTCLOSE;
    if (inside(parts.maximize_box, point)) return HTMAXBUTTON;
    if (inside(parts.minimize_box, point)) return HTMINBUTTON;
    if (inside(parts.icon, point)) return HTSYSMENU;
    if (inside(parts.caption, point)) return HTCAPTION;
    return HTBORDER;
}

}  // namespace plat::nonclient
