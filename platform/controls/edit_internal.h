// What the "Edit" control's files share: its state, the view (scrolling, caret, measuring) in
// edit_paint.cpp, and the input handlers in edit_input.cpp, used by the window procedure in
// edit.cpp.
#pragma once

#include <windows.h>

#include <string_view>
#include <vector>

#include "controls/edit_model.h"

namespace plat::controls {

// Room between the client edge and the text, on the left and on the right.
constexpr int kEditMargin = 1;

struct EditState {
    EditModel model;
    DWORD style = 0;
    HFONT font = nullptr;  // from WM_SETFONT; null: the system font
    int scroll = 0;        // pixels of text hidden left of the view (ES_AUTOHSCROLL)
    bool focused = false;
    bool tracking = false;  // the left button is held after a press in the edit
};

EditState* edit_state(HWND hwnd);
// Sends WM_COMMAND MAKEWPARAM(id, code) with the edit's handle to the parent.
void edit_notify(HWND hwnd, int code);
// After the text changed: the view follows, then EN_UPDATE and EN_CHANGE go to the parent.
void edit_text_changed(HWND hwnd, EditState& state);
// Refused characters are reported with EN_MAXTEXT; a change is reported after it.
void edit_report(HWND hwnd, EditState& state, EditOutcome outcome);

// --- View (edit_paint.cpp) ----------------------------------------------------------------------
HFONT edit_font(const EditState& state);
int edit_font_height(const EditState& state);
// The x of every caret position of the text, in text coordinates (0 is the text's left edge).
std::vector<int> edit_position_edges(const EditState& state);
// Where the text's left edge is in client coordinates.
int edit_text_origin(HWND hwnd, const EditState& state);
// After the caret or the text moved: scrolls to keep the caret visible, moves the window
// manager's caret and repaints.
void edit_update_view(HWND hwnd, EditState& state);
// The width limit of an edit without ES_AUTOHSCROLL follows its size and font.
void edit_apply_width_limit(HWND hwnd, EditState& state);
void edit_place_system_caret(HWND hwnd, const EditState& state);
LRESULT edit_on_paint(HWND hwnd, EditState& state);

// --- Input (edit_input.cpp) ---------------------------------------------------------------------
LRESULT edit_on_key_down(HWND hwnd, EditState& state, WPARAM vk);
LRESULT edit_on_char(HWND hwnd, EditState& state, WPARAM ch);
LRESULT edit_on_button_down(HWND hwnd, EditState& state, LPARAM lParam, bool double_click);
LRESULT edit_on_mouse_move(HWND hwnd, EditState& state, LPARAM lParam);
LRESULT edit_on_button_up(HWND hwnd, EditState& state);
LRESULT edit_on_middle_click(HWND hwnd, EditState& state, LPARAM lParam);
LRESULT edit_on_copy(HWND hwnd, EditState& state);
LRESULT edit_on_cut(HWND hwnd, EditState& state);
LRESULT edit_on_paste(HWND hwnd, EditState& state);
LRESULT edit_on_clear(HWND hwnd, EditState& state);
// Puts `text` in place of the selection, as typing or pasting does (limits apply).
EditOutcome edit_insert(HWND hwnd, EditState& state, std::string_view text, EditKind kind = EditKind::Other);
// Swaps the text with the undo buffer's (EM_UNDO, WM_UNDO, Ctrl+Z); TRUE, as a single-line edit
// always answers.
LRESULT edit_on_undo(HWND hwnd, EditState& state);

// --- Shortcut menu (edit_menu.cpp) --------------------------------------------------------------
// WM_CONTEXTMENU: takes the focus, shows the menu at the point (lParam -1: from the keyboard, at
// the middle of the field) and carries out the choice.
LRESULT edit_on_context_menu(HWND hwnd, EditState& state, LPARAM lParam);

}  // namespace plat::controls
