// What "ListBox" and its drop-down form "ComboLBox" share: the per-window state and the handling
// of everything but input (the LB_ messages, scrolling, fonts, painting). Each class adds its own
// mouse and keyboard behaviour in its own file.
#pragma once

#include <windows.h>

#include "controls/control_helpers.h"
#include "controls/listbox_model.h"

namespace plat::controls {

struct ListBoxState {
    ListItems items;
    DWORD style = 0;           // the creation style
    bool popup = false;        // the drop-down form of a combo box
    HWND notify = nullptr;     // who hears about changes: the parent, or the combo box
    HWND scrollbar = nullptr;  // the "ScrollBar" child with WS_VSCROLL, else null
    int selection = -1;
    int caret = 0;  // the item with the focus rectangle
    int top = 0;
    int item_height = 13;
    HFONT font = nullptr;
    bool focused = false;
    bool selecting = false;      // the button is held: the selection follows the pointer
    int wheel_rest = 0;          // wheel movement short of a notch, kept for the next one
    bool drop_press = false;     // drop-down form: the press that dropped the list is still held
    POINT rest{0, 0};            // drop-down form: where the pointer was when the list showed
    bool pointer_moved = false;  // drop-down form: the pointer has left `rest` since
};

ListBoxState* list_state(HWND hwnd);
// WM_NCCREATE of both classes.
LRESULT list_nc_create(HWND hwnd, WPARAM wParam, LPARAM lParam, bool popup);
// Everything both classes handle alike; the rest goes to DefWindowProcA.
LRESULT list_common(HWND hwnd, ListBoxState& state, UINT msg, WPARAM wParam, LPARAM lParam);

// Selects `index` (-1: none), moves the caret there and scrolls it into view.
void list_select(HWND hwnd, ListBoxState& state, int index);
void list_set_top(HWND hwnd, ListBoxState& state, int top);
// Whole items the list shows at once.
int list_page(HWND hwnd, const ListBoxState& state);
// The item under a point in client coordinates.
ItemAtPoint list_item_at(HWND hwnd, const ListBoxState& state, POINT point);
// The client area left for the items (the scroll bar takes the right edge when it shows).
RECT list_items_rect(HWND hwnd, const ListBoxState& state);

}  // namespace plat::controls
