// Combo box geometry: its parts, the list's height and the list's placement.
#include "controls/combobox_geometry.h"

#include <algorithm>

namespace plat::controls {

namespace {

constexpr int kListBorder = 1;   // WS_BORDER round the drop-down list
constexpr int kTextPadding = 2;  // the edit's own room above and below its text

}  // namespace

ComboParts combo_parts(int width, int field_height) {
    ComboParts parts;
    parts.field = RECT{0, 0, width, field_height};
    int button_left = std::max(kComboEdge, width - kComboEdge - kComboButtonWidth);
    parts.button = RECT{button_left, kComboEdge, std::max(button_left, width - kComboEdge),
                        std::max(kComboEdge, field_height - kComboEdge)};
    int inset = kComboEdge + kComboEditMargin;
    parts.edit =
        RECT{inset, inset, std::max(inset, button_left - kComboEditMargin), std::max(inset, field_height - inset)};
    return parts;
}

int combo_field_height(int font_height) {
    return font_height + kTextPadding + 2 * (kComboEdge + kComboEditMargin);
}

int combo_list_height(int dropped_height, int field_height, int item_height, bool exact) {
    int frame = 2 * kListBorder;
    int smallest = frame + std::max(item_height, 1);
    int height = std::max(dropped_height - field_height, smallest);
    if (exact || item_height <= 0) return height;
    int items = std::max((height - frame) / item_height, 1);
    return frame + items * item_height;
}

RECT place_dropdown(const RECT& field, int list_height, const RECT& work_area) {
    int width = field.right - field.left;
    int room_below = work_area.bottom - field.bottom;
    int room_above = field.top - work_area.top;
    RECT placed{field.left, field.bottom, field.right, field.bottom + list_height};
    if (list_height > room_below && list_height <= room_above)
        placed = RECT{field.left, field.top - list_height, field.right, field.top};
    else if (list_height > room_below && list_height > room_above) {
        // Fits nowhere: take the roomier side and shorten the list to it.
        if (room_above > room_below)
            placed = RECT{field.left, work_area.top, field.right, field.top};
        else
            placed.bottom = work_area.bottom;
    }
    int shift = std::min(0, static_cast<int>(work_area.right - placed.right));
    shift = std::max(shift, static_cast<int>(work_area.left - placed.left));
    if (width > work_area.right - work_area.left) shift = work_area.left - placed.left;
    placed.left += shift;
    placed.right += shift;
    return placed;
}

}  // namespace plat::controls
