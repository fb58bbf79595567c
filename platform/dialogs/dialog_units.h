// Dialog units: a template's coordinates are in quarters of the font's average character width
// and eighths of its height, so a dialog keeps its proportions in any font.
#pragma once

#include <windows.h>

namespace plat::dialogs {

// The base units from the extent of the 52 letters A-Z a-z and the font's tmHeight.
SIZE base_units_from(SIZE alphabet_extent, LONG text_height);
// The base units of a font (null: the system font).
SIZE measure_base_units(HFONT font);
// A rectangle in dialog units to pixels.
RECT map_dialog_rect(const RECT& rect, SIZE base_units);

}  // namespace plat::dialogs
