// Where the dialog manager moves the focus: along the tab stops, or within a group.
#pragma once

#include <windows.h>

namespace plat::dialogs {

// The next (or previous) enabled, visible WS_TABSTOP control after `control`, wrapping; with a
// null control, the first (or last) one. Null when there is none other than `control`.
HWND next_tab_stop(HWND dialog, HWND control, bool previous);
// The next (or previous) enabled, visible control of `control`'s group, wrapping; labels are
// passed over. Null when there is none.
HWND next_group_item(HWND dialog, HWND control, bool previous);

}  // namespace plat::dialogs
