// Font objects (HFONT) and the faces behind them. A font object holds the LOGFONTA it was made
// from and the face it resolved to, loaded at an integer pixel size (96 DPI).
#pragma once

#include <windows.h>

#include "gdi/glyph_cache.h"

namespace plat::gdi {

struct Font {
    LOGFONTA logfont{};
    FaceAtSize* face = nullptr;  // owned by the face cache; never null
    bool permanent = false;
};

const Font* find_font(HFONT font);
// The face a DC draws with: its selected font, or the system font when that is gone.
FaceAtSize& face_of(HFONT font);
bool delete_font(HFONT font);  // DeleteObject for fonts that are not permanent
HFONT stock_font(int index);   // SYSTEM_FONT, DEFAULT_GUI_FONT; null otherwise
void reset_fonts();
// Whether the handle named a font that has been deleted.
bool is_stale_font(HFONT font);
size_t font_count();  // fonts a program made
// Loads the faces of the fonts the platform itself draws every window's first frame with.
void load_stock_faces();

}  // namespace plat::gdi
