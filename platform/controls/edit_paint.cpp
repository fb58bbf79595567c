// The "Edit" control's view: measuring its text, scrolling it to keep the caret visible, placing
// the window manager's caret, and painting the text with its selection.
#include <windows.h>

#include <algorithm>
#include <string>

#include "controls/edit_internal.h"
#include "gdi/font.h"
#include "gdi/text.h"

namespace plat::controls {

namespace {

// What is drawn and measured: the text, or as many asterisks with ES_PASSWORD.
std::string shown_text(const EditState& state) {
    const std::string& text = state.model.text();
    return (state.style & ES_PASSWORD) ? std::string(text.size(), '*') : text;
}

SIZE client_size(HWND hwnd) {
    RECT client{};
    GetClientRect(hwnd, &client);
    return SIZE{client.right - client.left, client.bottom - client.top};
}

int view_width(HWND hwnd) {
    return std::max(0, static_cast<int>(client_size(hwnd).cx) - 2 * kEditMargin);
}

// The text line sits in the middle of the field's height, or at its top when the field is lower.
int text_top(HWND hwnd, const EditState& state) {
    return std::max(0, (static_cast<int>(client_size(hwnd).cy) - edit_font_height(state)) / 2);
}

// ES_CENTER and ES_RIGHT place a text that fits; a longer one starts at the left and scrolls.
int alignment_offset(HWND hwnd, const EditState& state, int text_width) {
    int room = view_width(hwnd) - text_width;
    if (room <= 0) return 0;
    if (state.style & ES_RIGHT) return room;
    if (state.style & ES_CENTER) return room / 2;
    return 0;
}

}  // namespace

HFONT edit_font(const EditState& state) {
    return state.font ? state.font : gdi::system_font();
}

int edit_font_height(const EditState& state) {
    return gdi::face_of(edit_font(state)).metrics().height;
}

std::vector<int> edit_position_edges(const EditState& state) {
    std::string text = shown_text(state);
    std::vector<int> edges(text.size() + 1, 0);
    HFONT font = edit_font(state);
    for (size_t i = 1; i <= text.size(); ++i)
        edges[i] = gdi::text_width(font, std::string_view(text).substr(0, i));
    return edges;
}

int edit_text_origin(HWND hwnd, const EditState& state) {
    int width = gdi::text_width(edit_font(state), shown_text(state));
    return kEditMargin + alignment_offset(hwnd, state, width) - state.scroll;
}

void edit_apply_width_limit(HWND hwnd, EditState& state) {
    if (state.style & ES_AUTOHSCROLL) return state.model.set_width_limit(0, nullptr);
    HFONT font = edit_font(state);
    bool password = (state.style & ES_PASSWORD) != 0;
    state.model.set_width_limit(view_width(hwnd), [font, password](std::string_view text) {
        return password ? gdi::text_width(font, std::string(text.size(), '*')) : gdi::text_width(font, text);
    });
}

void edit_place_system_caret(HWND hwnd, const EditState& state) {
    if (!state.focused) return;
    std::vector<int> edges = edit_position_edges(state);
    int x = edit_text_origin(hwnd, state) + edges[state.model.caret()];
    SetCaretPos(x, text_top(hwnd, state));
}

void edit_update_view(HWND hwnd, EditState& state) {
    std::vector<int> edges = edit_position_edges(state);
    state.scroll = (state.style & ES_AUTOHSCROLL)
                       ? edit_scroll_for_caret(state.scroll, edges[state.model.caret()], view_width(hwnd), edges.back())
                       : 0;
    edit_place_system_caret(hwnd, state);
    InvalidateRect(hwnd, nullptr, FALSE);
}

namespace {

// --- Painting ---------------------------------------------------------------------------------

// The parent picks the colors: WM_CTLCOLOREDIT for an edit the user can change, WM_CTLCOLORSTATIC
// for a disabled or read-only one, as natively.
HBRUSH background_brush(HWND hwnd, const EditState& state, HDC hdc) {
    bool editable = IsWindowEnabled(hwnd) && !(state.style & ES_READONLY);
    int background = editable ? COLOR_WINDOW : COLOR_BTNFACE;
    SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(hdc, GetSysColor(background));
    HWND parent = GetParent(hwnd);
    UINT msg = editable ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC;
    LRESULT brush =
        parent ? SendMessageA(parent, msg, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(hwnd)) : 0;
    return brush ? reinterpret_cast<HBRUSH>(brush) : GetSysColorBrush(background);
}

struct TextRun {
    size_t from;
    size_t to;
    bool selected;
};

void paint_run(HDC hdc, const std::string& text, const std::vector<int>& edges, int origin, int top, const RECT& clip,
               const TextRun& run) {
    if (run.from >= run.to) return;
    COLORREF text_color = GetTextColor(hdc);
    COLORREF back_color = GetBkColor(hdc);
    if (run.selected) {
        SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        SetBkColor(hdc, GetSysColor(COLOR_HIGHLIGHT));
    }
    ExtTextOutA(hdc, origin + edges[run.from], top, ETO_CLIPPED, &clip, text.data() + run.from,
                static_cast<UINT>(run.to - run.from), nullptr);
    SetTextColor(hdc, text_color);
    SetBkColor(hdc, back_color);
}

// The selection shows in the highlight colors while the edit has the focus (always with
// ES_NOHIDESEL).
void paint_text(HWND hwnd, const EditState& state, HDC hdc) {
    SIZE size = client_size(hwnd);
    RECT clip{kEditMargin, 0, std::max<LONG>(kEditMargin, size.cx - kEditMargin), size.cy};
    std::string text = shown_text(state);
    std::vector<int> edges = edit_position_edges(state);
    int origin = edit_text_origin(hwnd, state);
    int top = text_top(hwnd, state);
    bool show_selection = state.focused || (state.style & ES_NOHIDESEL);
    size_t start = show_selection ? state.model.selection_start() : text.size();
    size_t end = show_selection ? state.model.selection_end() : text.size();
    SetBkMode(hdc, OPAQUE);
    for (const TextRun& run : {TextRun{0, start, false}, TextRun{start, end, true}, TextRun{end, text.size(), false}})
        paint_run(hdc, text, edges, origin, top, clip, run);
}

void paint_edit(HWND hwnd, const EditState& state, HDC hdc) {
    RECT client{};
    GetClientRect(hwnd, &client);
    FillRect(hdc, &client, background_brush(hwnd, state, hdc));
    if (!IsWindowEnabled(hwnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    HGDIOBJ old_font = SelectObject(hdc, edit_font(state));
    paint_text(hwnd, state, hdc);
    if (old_font) SelectObject(hdc, old_font);
}

}  // namespace

LRESULT edit_on_paint(HWND hwnd, EditState& state) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    if (hdc) paint_edit(hwnd, state, hdc);
    EndPaint(hwnd, &ps);
    return 0;
}

}  // namespace plat::controls
