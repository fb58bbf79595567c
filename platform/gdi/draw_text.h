// The line layout behind DrawTextA, kept apart from drawing so it can be tested on its own.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat::gdi {

struct TextLine {
    std::string text;    // what is drawn: mnemonic markers removed, ellipsis applied
    int underline = -1;  // index in `text` of the character a '&' marked, or -1
    int width = 0;
};

using MeasureFn = std::function<int(std::string_view)>;

// Splits `text` into the lines DrawTextA draws in a rectangle `max_width` wide, honouring
// DT_SINGLELINE, DT_WORDBREAK, DT_END_ELLIPSIS, DT_NOPREFIX.
std::vector<TextLine> layout_text(std::string_view text, int max_width, UINT format, const MeasureFn& measure);

// Replaces each tab with the spaces that reach the next multiple of `tab_width` pixels
// (DT_EXPANDTABS), measuring from the start of each line.
std::string expand_tabs(std::string_view text, int tab_width, const MeasureFn& measure);

}  // namespace plat::gdi
