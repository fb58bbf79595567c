// The "Edit" control, single-line: a field of text the user types into, with a selection, the
// clipboard and, without ES_AUTOHSCROLL, no more characters than fit in its width. The text and
// its rules live in EditModel (edit_model.cpp); keys, mouse and clipboard in edit_input.cpp;
// scrolling, the caret and painting in edit_paint.cpp; the shortcut menu in edit_menu.cpp.
//
// Inside a combo box the edit is the selection field: it forwards WM_GETDLGCODE to a parent of
// class "ComboBox" and ORs the answer into its own, so the dialog manager leaves Return and
// Escape to the combo box while its list is open.
//
// Sections: life; text and selection messages; focus and the dialog manager; the procedure.
#include <windows.h>

#include <strings.h>

#include <cstring>
#include <string>

#include "accessibility/accessible_events.h"
#include "controls/control_notify.h"
#include "controls/control_procs.h"
#include "controls/control_state.h"
#include "controls/edit_internal.h"

namespace plat::controls {

EditState* edit_state(HWND hwnd) {
    return control_state<EditState>(hwnd);
}

void edit_notify(HWND hwnd, int code) {
    notify_parent(hwnd, code);
}

void edit_text_changed(HWND hwnd, EditState& state) {
    edit_update_view(hwnd, state);
    edit_notify(hwnd, EN_UPDATE);
    edit_notify(hwnd, EN_CHANGE);
    accessible_text_changed(hwnd);
}

void edit_report(HWND hwnd, EditState& state, EditOutcome outcome) {
    if (outcome.refused) edit_notify(hwnd, EN_MAXTEXT);
    if (outcome.changed) edit_text_changed(hwnd, state);
}

namespace {

// --- Life -----------------------------------------------------------------------------------------

void init_state(EditState& state, const CREATESTRUCTA& create) {
    state.style = static_cast<DWORD>(create.style);
    if (create.lpszName && !IS_INTRESOURCE(create.lpszName)) state.model.set_text(create.lpszName);
}

LRESULT on_size(HWND hwnd, EditState& state) {
    edit_apply_width_limit(hwnd, state);
    edit_update_view(hwnd, state);
    return 0;
}

LRESULT on_set_font(HWND hwnd, EditState& state, WPARAM wParam, LPARAM lParam) {
    state.font = reinterpret_cast<HFONT>(wParam);
    edit_apply_width_limit(hwnd, state);
    // The caret is as tall as the font.
    if (state.focused) CreateCaret(hwnd, nullptr, 1, edit_font_height(state));
    if (state.focused) ShowCaret(hwnd);
    edit_update_view(hwnd, state);
    if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
}

LRESULT on_enable(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
}

// --- Text and selection messages ------------------------------------------------------------------

// The whole text is replaced, whatever the limits; the caret goes to the start.
LRESULT on_set_text(HWND hwnd, EditState& state, LPARAM lParam) {
    const char* text = reinterpret_cast<const char*>(lParam);
    state.model.set_text(text ? text : "");
    state.scroll = 0;
    edit_text_changed(hwnd, state);
    return TRUE;
}

// Copies at most size - 1 characters and always terminates; a size of 0 writes nothing.
LRESULT on_get_text(const EditState& state, WPARAM size, LPARAM lParam) {
    char* buffer = reinterpret_cast<char*>(lParam);
    if (!buffer || size == 0) return 0;
    const std::string& text = state.model.text();
    size_t count = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return static_cast<LRESULT>(count);
}

LRESULT on_get_sel(const EditState& state, WPARAM wParam, LPARAM lParam) {
    auto start = static_cast<DWORD>(state.model.selection_start());
    auto end = static_cast<DWORD>(state.model.selection_end());
    if (wParam) *reinterpret_cast<DWORD*>(wParam) = start;
    if (lParam) *reinterpret_cast<DWORD*>(lParam) = end;
    return MAKELRESULT(start, end);
}

LRESULT on_set_sel(HWND hwnd, EditState& state, WPARAM wParam, LPARAM lParam) {
    state.model.set_selection(static_cast<int>(wParam), static_cast<int>(lParam));
    edit_update_view(hwnd, state);
    return 0;
}

// wParam says whether the replacement can be undone; one that cannot leaves nothing to undo.
LRESULT on_replace_sel(HWND hwnd, EditState& state, WPARAM can_undo, LPARAM lParam) {
    const char* text = reinterpret_cast<const char*>(lParam);
    edit_insert(hwnd, state, text ? text : "");
    if (!can_undo) state.model.empty_undo();
    return 0;
}

LRESULT on_empty_undo_buffer(EditState& state) {
    state.model.empty_undo();
    return 0;
}

LRESULT on_limit_text(EditState& state, WPARAM wParam) {
    state.model.set_limit(static_cast<size_t>(wParam));
    return 0;
}

LRESULT on_set_read_only(HWND hwnd, EditState& state, WPARAM wParam) {
    state.style = wParam ? (state.style | ES_READONLY) : (state.style & ~static_cast<DWORD>(ES_READONLY));
    SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(state.style));
    InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
}

// --- Focus and the dialog manager -----------------------------------------------------------------

LRESULT on_set_focus(HWND hwnd, EditState& state) {
    state.focused = true;
    CreateCaret(hwnd, nullptr, 1, edit_font_height(state));
    edit_place_system_caret(hwnd, state);
    ShowCaret(hwnd);
    InvalidateRect(hwnd, nullptr, FALSE);  // the selection shows while focused
    edit_notify(hwnd, EN_SETFOCUS);
    return 0;
}

LRESULT on_kill_focus(HWND hwnd, EditState& state) {
    state.focused = false;
    DestroyCaret();
    InvalidateRect(hwnd, nullptr, FALSE);
    edit_notify(hwnd, EN_KILLFOCUS);
    return 0;
}

bool parent_is_combo_box(HWND hwnd) {
    HWND parent = GetParent(hwnd);
    char name[16] = {};
    return parent && GetClassNameA(parent, name, sizeof(name)) > 0 && strcasecmp(name, "ComboBox") == 0;
}

LRESULT on_get_dlg_code(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    if (parent_is_combo_box(hwnd)) code |= SendMessageA(GetParent(hwnd), WM_GETDLGCODE, wParam, lParam);
    return code;
}

LRESULT on_capture_changed(EditState& state) {
    state.tracking = false;
    return 0;
}

// The edit control's own messages, and the undo and clipboard ones it answers as a text field.
LRESULT edit_message(HWND hwnd, EditState& state, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case EM_GETSEL:
            return on_get_sel(state, wParam, lParam);
        case EM_SETSEL:
            return on_set_sel(hwnd, state, wParam, lParam);
        case EM_REPLACESEL:
            return on_replace_sel(hwnd, state, wParam, lParam);
        case EM_CANUNDO:
            return state.model.can_undo() ? TRUE : FALSE;
        case EM_UNDO:
            return edit_on_undo(hwnd, state);
        case WM_UNDO:
            return edit_on_undo(hwnd, state);
        case EM_EMPTYUNDOBUFFER:
            return on_empty_undo_buffer(state);
        case EM_LIMITTEXT:
            return on_limit_text(state, wParam);
        case EM_GETLIMITTEXT:
            return static_cast<LRESULT>(state.model.limit());
        case EM_SETREADONLY:
            return on_set_read_only(hwnd, state, wParam);
        case WM_COPY:
            return edit_on_copy(hwnd, state);
        case WM_CUT:
            return edit_on_cut(hwnd, state);
        case WM_PASTE:
            return edit_on_paste(hwnd, state);
        case WM_CLEAR:
            return edit_on_clear(hwnd, state);
        default:
            return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

// Keys, the mouse and the focus.
LRESULT edit_input(HWND hwnd, EditState& state, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_SETFOCUS:
            return on_set_focus(hwnd, state);
        case WM_KILLFOCUS:
            return on_kill_focus(hwnd, state);
        case WM_GETDLGCODE:
            return on_get_dlg_code(hwnd, wParam, lParam);
        case WM_KEYDOWN:
            return edit_on_key_down(hwnd, state, wParam);
        case WM_CHAR:
            return edit_on_char(hwnd, state, wParam);
        case WM_LBUTTONDOWN:
            return edit_on_button_down(hwnd, state, lParam, false);
        case WM_LBUTTONDBLCLK:
            return edit_on_button_down(hwnd, state, lParam, true);
        case WM_MOUSEMOVE:
            return edit_on_mouse_move(hwnd, state, lParam);
        case WM_LBUTTONUP:
            return edit_on_button_up(hwnd, state);
        case WM_MBUTTONDOWN:
            return edit_on_middle_click(hwnd, state, lParam);
        case WM_CAPTURECHANGED:
            return on_capture_changed(state);
        case WM_CONTEXTMENU:
            return edit_on_context_menu(hwnd, state, lParam);
        default:
            return edit_message(hwnd, state, msg, wParam, lParam);
    }
}

LRESULT dispatch(HWND hwnd, EditState& state, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_SIZE:
            return on_size(hwnd, state);
        case WM_SETFONT:
            return on_set_font(hwnd, state, wParam, lParam);
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(state.font);
        case WM_ENABLE:
            return on_enable(hwnd);
        case WM_PAINT:
            return edit_on_paint(hwnd, state);
        case WM_ERASEBKGND:
            return 1;  // the paint fills the background with the parent's brush
        case WM_SETTEXT:
            return on_set_text(hwnd, state, lParam);
        case WM_GETTEXT:
            return on_get_text(state, wParam, lParam);
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(state.model.text().size());
        default:
            return edit_input(hwnd, state, msg, wParam, lParam);
    }
}

}  // namespace

LRESULT CALLBACK edit_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) return create_control_state<EditState>(hwnd, wParam, lParam, init_state);
    if (msg == WM_NCDESTROY) return destroy_control_state<EditState>(hwnd, wParam, lParam);
    EditState* state = edit_state(hwnd);
    if (!state) return DefWindowProcA(hwnd, msg, wParam, lParam);
    return dispatch(hwnd, *state, msg, wParam, lParam);
}

}  // namespace plat::controls
