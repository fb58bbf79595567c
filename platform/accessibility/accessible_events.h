// What the window manager and the controls tell assistive technologies as it happens. Each call
// costs a test and nothing more unless the bridge runs.
#pragma once

#include <windows.h>

namespace plat {

// The keyboard focus, or the focus look a window gives a push button, came to or left `hwnd`.
void accessible_focus(HWND hwnd, bool focused);
// A top-level window became the active one, or stopped being it.
void accessible_activated(HWND hwnd, bool active);
// The window was shown or hidden: it joins or leaves its parent's children.
void accessible_shown(HWND hwnd, bool shown);
// The window is being destroyed: it leaves the tree and its object turns defunct.
void accessible_destroyed(HWND hwnd);
// The window's text changed: the name of most windows, the contents of an edit.
void accessible_text_changed(HWND hwnd);

}  // namespace plat
