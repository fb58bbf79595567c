// Drawing runs of text into a canvas, shared by TextOutA, ExtTextOutA and DrawTextA.
#pragma once

#include <windows.h>

#include <string_view>

#include "gdi/dc_state.h"
#include "gdi/glyph_cache.h"
#include "gdi/raster.h"

namespace plat::gdi {

int run_width(FaceAtSize& face, std::string_view text);

struct RunStyle {
    COLORREF color = 0;
    bool underline = false;  // the whole run (lfUnderline)
    bool strike_out = false;
    const INT* dx = nullptr;  // per-character advances, or null for the font's own
};

// Draws glyphs with the top of the character cell at y; returns the pen position after the run.
int render_run(Canvas& canvas, FaceAtSize& face, int x, int y, std::string_view text, const RunStyle& style);
// The 1-pixel line under the glyph cells from x to x + width (mnemonics, lfUnderline).
void render_underline(Canvas& canvas, FaceAtSize& face, int x, int y, int width, COLORREF color);

// The face and style a DC draws text with.
FaceAtSize& dc_face(const DeviceContext& dc);
RunStyle dc_run_style(const DeviceContext& dc);

}  // namespace plat::gdi
