// The window procedures of the platform's control classes, one per control file, for the list
// in register_controls.cpp.
#pragma once

#include <windows.h>

namespace plat::controls {

LRESULT CALLBACK static_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);      // static_control.cpp
LRESULT CALLBACK button_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);      // button.cpp
LRESULT CALLBACK scrollbar_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);   // scrollbar.cpp
LRESULT CALLBACK listbox_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);     // listbox.cpp
LRESULT CALLBACK combo_list_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);  // listbox_dropdown.cpp
LRESULT CALLBACK edit_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);        // edit.cpp
LRESULT CALLBACK combobox_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);    // combobox.cpp
LRESULT CALLBACK menu_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);        // menu_window.cpp

}  // namespace plat::controls
