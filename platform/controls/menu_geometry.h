// Where a popup menu's items lie and where the popup goes on the screen. Painting, hit testing
// and placement all use these functions.
#pragma once

#include <windows.h>

#include <vector>

namespace plat::menus {

constexpr int kMenuBorder = 3;       // the raised edge (2) and a pixel of menu color inside it
constexpr int kItemTextLeft = 17;    // the check-mark column before the label
constexpr int kItemTextRight = 17;   // the submenu-arrow column after the accelerator
constexpr int kAcceleratorGap = 12;  // the least space between a label and its accelerator
constexpr int kItemPadding = 6;      // item height above the text height
constexpr int kSeparatorHeight = 9;  // the etched line sits in its middle

// What layout needs to know of each item: its measured label and accelerator widths.
struct ItemExtent {
    bool separator = false;
    int label_width = 0;
    int accelerator_width = 0;
};

// Item rectangles are in the popup's client coordinates (its window is all client), full width
// inside the border.
struct MenuLayout {
    SIZE size{0, 0};
    std::vector<RECT> items;
};
MenuLayout layout_menu(const std::vector<ItemExtent>& items, int text_height);

// The item under a client point, or -1 (the border, or outside).
int item_at(const MenuLayout& layout, POINT client);

// The popup's screen rectangle for TrackPopupMenu's point and alignment flags: it is flipped to
// the other side of the point when it would leave the work area, then moved inside it.
RECT place_menu(POINT at, SIZE size, UINT flags, const RECT& work_area);

// The rectangles the painter fills for an item: its label and its accelerator text.
RECT label_rect(const RECT& item);
RECT accelerator_rect(const RECT& item);

}  // namespace plat::menus
