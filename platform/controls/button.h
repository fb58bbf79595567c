// The push button's pure parts: which look it shows and where its focus rectangle goes, kept
// apart from its window procedure so they can be checked without a window.
#pragma once

#include <windows.h>

#include "theme/theme.h"

namespace plat::controls {

// The face a push button shows: disabled wins over pressed.
theme::PushState button_push_state(bool enabled, bool pressed);
// True for the styles that draw the default button's dark border.
bool button_is_default(DWORD style);
// The window style after BM_SETSTYLE: the button's own style bits (the low word) are replaced.
DWORD button_style_after_setstyle(DWORD style, WPARAM new_button_style);
// The dotted focus rectangle inside the face's content rectangle.
RECT button_focus_rect(const RECT& content);

}  // namespace plat::controls
