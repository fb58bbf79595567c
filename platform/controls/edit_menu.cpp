// The "Edit" control's shortcut menu: Undo, Cut, Copy, Paste, Delete and Select All, each
// greyed when it would do nothing, shown for WM_CONTEXTMENU (which DefWindowProcA sends for a
// right click, Shift+F10 and the menu key). The choice is carried out with the message the item
// is named after, so a program that subclasses the edit sees the same messages as for the keys.
#include <windows.h>

#include "backends/backend.h"
#include "controls/edit_internal.h"

namespace plat::controls {

namespace {

struct MenuItem {
    UINT id;  // the message that carries the choice out; 0: a separator
    const char* label;
};

constexpr MenuItem kItems[] = {
    {WM_UNDO, "&Undo"},   {0, nullptr},          {WM_CUT, "Cu&t"}, {WM_COPY, "&Copy"},
    {WM_PASTE, "&Paste"}, {WM_CLEAR, "&Delete"}, {0, nullptr},     {EM_SETSEL, "Select &All"},
};

bool clipboard_has_text() {
    return has_backend() && !backend().clipboard_text().empty();
}

bool item_enabled(const EditState& state, UINT id) {
    bool writable = !(state.style & ES_READONLY);
    bool selection = state.model.has_selection();
    bool copyable = selection && !(state.style & ES_PASSWORD);
    const EditModel& m = state.model;
    switch (id) {
        case WM_UNDO:
            return writable && m.can_undo();
        case WM_CUT:
            return writable && copyable;
        case WM_COPY:
            return copyable;
        case WM_PASTE:
            return writable && clipboard_has_text();
        case WM_CLEAR:
            return writable && selection;
        default:  // Select All, unless all of it is selected already
            return m.selection_end() - m.selection_start() < m.text().size();
    }
}

HMENU build_menu(const EditState& state) {
    HMENU menu = CreatePopupMenu();
    for (const MenuItem& item : kItems) {
        if (!item.id) {
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        UINT flags = MF_STRING | (item_enabled(state, item.id) ? MF_ENABLED : MF_GRAYED);
        AppendMenuA(menu, flags, item.id, item.label);
    }
    return menu;
}

// From the keyboard (-1) the menu opens at the middle of the field.
POINT menu_point(HWND hwnd, LPARAM lParam) {
    if (lParam == -1) {
        RECT client{0, 0, 0, 0};
        GetClientRect(hwnd, &client);
        POINT middle{client.right / 2, client.bottom / 2};
        ClientToScreen(hwnd, &middle);
        return middle;
    }
    return POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
}

void carry_out(HWND hwnd, UINT id) {
    if (id == EM_SETSEL)
        SendMessageA(hwnd, EM_SETSEL, 0, -1);
    else if (id)
        SendMessageA(hwnd, id, 0, 0);
}

}  // namespace

LRESULT edit_on_context_menu(HWND hwnd, EditState& state, LPARAM lParam) {
    if (GetFocus() != hwnd) SetFocus(hwnd);
    if (edit_state(hwnd) != &state) return 0;  // the focus change took the edit away
    POINT at = menu_point(hwnd, lParam);
    HMENU menu = build_menu(state);
    auto chosen =
        static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, hwnd, nullptr));
    DestroyMenu(menu);
    if (IsWindow(hwnd)) carry_out(hwnd, chosen);
    return 0;
}

}  // namespace plat::controls
