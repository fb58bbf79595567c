// Where the parts of a drop-down combo box lie, how tall its list is and where the list pops up.
// Painting, hit testing, the edit's placement and dropping all use these functions.
#pragma once

#include <windows.h>

namespace plat::controls {

constexpr int kComboEdge = 2;          // the sunken edge round the selection field
constexpr int kComboButtonWidth = 17;  // the drop button, as wide as a scroll bar
constexpr int kComboEditMargin = 1;    // between the edge and the edit, and the edit and the button

// Rectangles in the combo box's client coordinates (its window is the field).
struct ComboParts {
    RECT field;
    RECT edit;
    RECT button;
};
ComboParts combo_parts(int width, int field_height);

// The selection field's height for a font `font_height` pixels tall: the text plus the edit's
// margins and the sunken edge (21 for the 13-pixel dialog font).
int combo_field_height(int font_height);

// The drop-down list's outer height (its 1-pixel border included) for a combo box created
// `dropped_height` tall in all. Without `exact` it is cut down to whole items; it always shows at
// least one.
int combo_list_height(int dropped_height, int field_height, int item_height, bool exact);

// Where the list pops up for a field at `field` (screen coordinates): under it, as wide, or above
// it when it would leave the work area below and fits above; kept inside the work area sideways.
RECT place_dropdown(const RECT& field, int list_height, const RECT& work_area);

}  // namespace plat::controls
