// The "Static" control: a text label. It draws its text in the colors its parent gives it with
// WM_CTLCOLORSTATIC, and lets the mouse through to the window beneath unless it has SS_NOTIFY.
#include "controls/static_control.h"

#include <string>

#include "controls/control_procs.h"
#include "controls/control_state.h"

namespace plat::controls {

UINT static_text_format(DWORD style) {
    UINT format = DT_EXPANDTABS;
    switch (style & SS_TYPEMASK) {
        case SS_CENTER:
            format |= DT_CENTER;
            break;
        case SS_RIGHT:
            format |= DT_RIGHT;
            break;
        default:
            format |= DT_LEFT;
            break;
    }
    // A centred image line is one vertically centred line; every other text wraps at words.
    format |= (style & SS_CENTERIMAGE) ? (DT_SINGLELINE | DT_VCENTER) : DT_WORDBREAK;
    if (style & SS_ENDELLIPSIS) format |= DT_END_ELLIPSIS;
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    return format;
}

namespace {

struct StaticState {
    HFONT font = nullptr;  // null: the system font, the DC's default
};

StaticState* state_of(HWND hwnd) {
    return control_state<StaticState>(hwnd);
}

DWORD style_of(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
}

std::string text_of(HWND hwnd) {
    std::string text(static_cast<size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

// --- Painting ------------------------------------------------------------------------------

// The parent picks the colors; a parent that gives no brush gets the usual dialog look.
HBRUSH background_brush(HWND hwnd, HDC hdc) {
    HWND parent = GetParent(hwnd);
    HBRUSH brush = parent
                       ? reinterpret_cast<HBRUSH>(SendMessageA(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hdc),
                                                               reinterpret_cast<LPARAM>(hwnd)))
                       : nullptr;
    if (brush) return brush;
    SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(hdc, GetSysColor(COLOR_BTNFACE));
    return GetSysColorBrush(COLOR_BTNFACE);
}

void paint_text(HWND hwnd, HDC hdc, RECT rect) {
    StaticState* state = state_of(hwnd);
    HGDIOBJ old_font = (state && state->font) ? SelectObject(hdc, state->font) : nullptr;
    if (!IsWindowEnabled(hwnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    std::string text = text_of(hwnd);
    DrawTextA(hdc, text.c_str(), static_cast<int>(text.size()), &rect, static_text_format(style_of(hwnd)));
    if (old_font) SelectObject(hdc, old_font);
}

void paint_static(HWND hwnd, HDC hdc) {
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(hdc, &client, background_brush(hwnd, hdc));
    paint_text(hwnd, hdc, client);
}

// --- Handlers ------------------------------------------------------------------------------

LRESULT on_paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    if (hdc) paint_static(hwnd, hdc);
    EndPaint(hwnd, &ps);
    return 0;
}

LRESULT on_settext(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    LRESULT result = DefWindowProcA(hwnd, WM_SETTEXT, wParam, lParam);
    InvalidateRect(hwnd, nullptr, TRUE);
    return result;
}

LRESULT on_setfont(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    StaticState* state = state_of(hwnd);
    if (!state) return 0;
    state->font = reinterpret_cast<HFONT>(wParam);
    if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
}

LRESULT on_getfont(HWND hwnd) {
    StaticState* state = state_of(hwnd);
    return state ? reinterpret_cast<LRESULT>(state->font) : 0;
}

LRESULT on_nchittest(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    if (style_of(hwnd) & SS_NOTIFY) return DefWindowProcA(hwnd, WM_NCHITTEST, wParam, lParam);
    return HTTRANSPARENT;
}

LRESULT on_enable(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
}

}  // namespace

LRESULT CALLBACK static_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_NCCREATE:
            return create_control_state<StaticState>(hwnd, wParam, lParam);
        case WM_NCDESTROY:
            return destroy_control_state<StaticState>(hwnd, wParam, lParam);
        case WM_PAINT:
            return on_paint(hwnd);
        case WM_ERASEBKGND:
            return 1;  // the paint fills the background with the parent's brush
        case WM_SETTEXT:
            return on_settext(hwnd, wParam, lParam);
        case WM_SETFONT:
            return on_setfont(hwnd, wParam, lParam);
        case WM_GETFONT:
            return on_getfont(hwnd);
        case WM_NCHITTEST:
            return on_nchittest(hwnd, wParam, lParam);
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        case WM_ENABLE:
            return on_enable(hwnd);
        default:
            return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

}  // namespace plat::controls
