// The text and editable-text interfaces of windows' objects.
#pragma once

#include <atk/atk.h>
#include <windows.h>

namespace plat {

HWND accessible_hwnd(AtkObject* object);  // the window an object stands for (window_accessible.cpp)
void text_iface_init(AtkTextIface* iface);
void editable_text_iface_init(AtkEditableTextIface* iface);

}  // namespace plat
