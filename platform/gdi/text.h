// Text helpers for the window manager and the controls, on top of the GDI text calls. Text is
// Windows-1252, as the program's ANSI calls pass it.
#pragma once

#include <windows.h>

#include <string_view>
#include <vector>

namespace plat::gdi {

// The stock fonts: the system font (a DC's default) and the default GUI font (8 pt dialog face).
HFONT system_font();
HFONT default_gui_font();
// The bold face of window titles. Permanent, like the stock fonts.
HFONT caption_font();

// The width in pixels of `text` in the font selected into the DC; 0 for an invalid DC.
int text_width(HDC hdc, std::string_view text);
// The same for a font without a DC (layout code); an invalid font measures as the system font.
int text_width(HFONT font, std::string_view text);
// The advance of each character of `text`, in pixels (empty for an invalid DC).
std::vector<int> char_advances(HDC hdc, std::string_view text);
// tmHeight of the DC's font; 0 for an invalid DC.
int line_height(HDC hdc);

}  // namespace plat::gdi
