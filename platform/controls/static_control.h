// The "Static" control's layout choices, kept apart from its window procedure so they can be
// checked without a window.
#pragma once

#include <windows.h>

namespace plat::controls {

// The DrawTextA format a text static of this style draws its text with.
UINT static_text_format(DWORD style);

}  // namespace plat::controls
