// What a window is to an assistive technology: its role, its name and its states, read from the
// window's class, style and text as the native platform derives them.
#pragma once

#include <atk/atk.h>
#include <windows.h>

#include <string>

namespace plat {

AtkRole role_of_window(HWND hwnd);
// The window's text without mnemonic ampersands; for a box without text, the text of the static
// label before it on its row.
std::string name_of_window(HWND hwnd);
// For a control named by a label: the heading of its column ("Main Window"), else empty.
std::string description_of_window(HWND hwnd);
// Adds the window's states to `set`.
void add_window_states(HWND hwnd, AtkStateSet* set);

}  // namespace plat
