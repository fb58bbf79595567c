// Popup menu geometry: item rectangles, hit testing and placement on the screen.
#include "controls/menu_geometry.h"

#include <algorithm>

namespace plat::menus {
namespace {

bool contains(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

int content_width(const std::vector<ItemExtent>& items) {
    int label = 0;
    int accelerator = 0;
    for (const ItemExtent& item : items) {
        label = std::max(label, item.label_width);
        accelerator = std::max(accelerator, item.accelerator_width);
    }
    return kItemTextLeft + label + (accelerator ? kAcceleratorGap + accelerator : 0) + kItemTextRight;
}

// One coordinate of the popup: at the point, or ending at it when `before` (right or bottom
// alignment) or centred on it; flipped to the other side when it leaves the area, then clamped.
LONG place_axis(LONG at, LONG length, LONG low, LONG high, bool before, bool centred) {
    LONG start = centred ? at - length / 2 : before ? at - length : at;
    if (!centred && start + length > high) start = at - length;
    if (!centred && start < low && before) start = at;
    start = std::min(start, high - length);
    return std::max(start, low);
}

}  // namespace

MenuLayout layout_menu(const std::vector<ItemExtent>& items, int text_height) {
    MenuLayout layout;
    int width = content_width(items);
    int y = kMenuBorder;
    for (const ItemExtent& item : items) {
        int height = item.separator ? kSeparatorHeight : text_height + kItemPadding;
        layout.items.push_back(RECT{kMenuBorder, y, kMenuBorder + width, y + height});
        y += height;
    }
    layout.size = SIZE{width + 2 * kMenuBorder, y + kMenuBorder};
    return layout;
}

int item_at(const MenuLayout& layout, POINT client) {
    for (size_t i = 0; i < layout.items.size(); ++i) {
        if (contains(layout.items[i], client)) return static_cast<int>(i);
    }
    return -1;
}

RECT place_menu(POINT at, SIZE size, UINT flags, const RECT& work_area) {
    bool right = (flags & TPM_RIGHTALIGN) != 0;
    bool centre = !right && (flags & TPM_CENTERALIGN);
    bool bottom = (flags & TPM_BOTTOMALIGN) != 0;
    bool vcentre = !bottom && (flags & TPM_VCENTERALIGN);
    LONG left = place_axis(at.x, size.cx, work_area.left, work_area.right, right, centre);
    LONG top = place_axis(at.y, size.cy, work_area.top, work_area.bottom, bottom, vcentre);
    return RECT{left, top, left + size.cx, top + size.cy};
}

RECT label_rect(const RECT& item) {
    return RECT{item.left + kItemTextLeft, item.top, item.right, item.bottom};
}

RECT accelerator_rect(const RECT& item) {
    return RECT{item.left, item.top, item.right - kItemTextRight, item.bottom};
}

}  // namespace plat::menus
