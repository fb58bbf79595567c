// The "Button" control, push buttons (BS_PUSHBUTTON, BS_DEFPUSHBUTTON). A press by the mouse
// or the Space bar runs through the shared PressTracker; a press that ends over the button sends
// BN_CLICKED to the parent. The focus look follows WM_SETFOCUS / WM_KILLFOCUS, also when those are
// sent directly without the focus ever moving.
//
// Sections: pure parts, state, painting, press handling, message handlers, window procedure.
#include "controls/button.h"

#include <string>

#include "accessibility/accessible_events.h"
#include "controls/control_helpers.h"
#include "controls/control_notify.h"
#include "controls/control_procs.h"
#include "controls/control_state.h"
#include "core/press_tracker.h"
#include "core/rect_math.h"

namespace plat::controls {

// --- Pure parts ----------------------------------------------------------------------------

theme::PushState button_push_state(bool enabled, bool pressed) {
    if (!enabled) return theme::PushState::Disabled;
    return pressed ? theme::PushState::Pressed : theme::PushState::Normal;
}

bool button_is_default(DWORD style) {
    return (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

DWORD button_style_after_setstyle(DWORD style, WPARAM new_button_style) {
    return (style & 0xFFFF0000u) | (static_cast<DWORD>(new_button_style) & 0xFFFFu);
}

RECT button_focus_rect(const RECT& content) {
    return RECT{content.left + 1, content.top + 1, content.right - 1, content.bottom - 1};
}

namespace {

// --- State ---------------------------------------------------------------------------------

enum class PressSource { None, Mouse, Space };

struct ButtonState {
    PressTracker press;
    PressSource source = PressSource::None;
    bool focused = false;      // what WM_SETFOCUS / WM_KILLFOCUS last said
    bool highlighted = false;  // BM_SETSTATE
    HFONT font = nullptr;      // null: the system font, the DC's default
};

ButtonState* state_of(HWND hwnd) {
    return control_state<ButtonState>(hwnd);
}

DWORD style_of(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
}

bool looks_pressed(const ButtonState& state) {
    return state.highlighted || state.press.looks_pressed();
}

std::string text_of(HWND hwnd) {
    std::string text(static_cast<size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

void redraw(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, TRUE);
}

// --- Painting ------------------------------------------------------------------------------

void paint_caption(HWND hwnd, HDC hdc, const ButtonState& state, RECT content) {
    HGDIOBJ old_font = state.font ? SelectObject(hdc, state.font) : nullptr;
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(IsWindowEnabled(hwnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    std::string text = text_of(hwnd);
    DrawTextA(hdc, text.c_str(), static_cast<int>(text.size()), &content, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (old_font) SelectObject(hdc, old_font);
}

void paint_button(HWND hwnd, HDC hdc, const ButtonState& state) {
    RECT client;
    GetClientRect(hwnd, &client);
    theme::PushState look = button_push_state(IsWindowEnabled(hwnd) != FALSE, looks_pressed(state));
    RECT content = theme::paint_button_face(hdc, client, look, button_is_default(style_of(hwnd)));
    paint_caption(hwnd, hdc, state, content);
    if (state.focused) theme::paint_focus_rect(hdc, button_focus_rect(content));
}

// --- Press handling ------------------------------------------------------------------------

bool pointer_over(HWND hwnd, LPARAM lParam) {
    return rect_contains(client_of(hwnd), point_from_lparam(lParam));
}

void notify_clicked(HWND hwnd) {
    notify_parent(hwnd, BN_CLICKED);
}

void start_press(HWND hwnd, ButtonState& state, PressSource source) {
    state.press.press();
    state.source = source;
    redraw(hwnd);
}

// Ends the press. Returns true when it fires. The mouse capture is let go afterwards, so the
// WM_CAPTURECHANGED that follows finds no press to cancel.
bool finish_press(HWND hwnd, ButtonState& state, bool over) {
    PressSource source = state.source;
    bool fires = state.press.release(over);
    state.source = PressSource::None;
    redraw(hwnd);
    if (source == PressSource::Mouse && GetCapture() == hwnd) ReleaseCapture();
    return fires;
}

void cancel_press(HWND hwnd, ButtonState& state) {
    if (!state.press.tracking()) return;
    PressSource source = state.source;
    state.press.cancel();
    state.source = PressSource::None;
    redraw(hwnd);
    if (source == PressSource::Mouse && GetCapture() == hwnd) ReleaseCapture();
}

// --- Message handlers ----------------------------------------------------------------------

LRESULT on_paint(HWND hwnd, ButtonState& state) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    if (hdc) paint_button(hwnd, hdc, state);
    EndPaint(hwnd, &ps);
    return 0;
}

LRESULT on_lbuttondown(HWND hwnd, ButtonState& state) {
    if (GetFocus() != hwnd) SetFocus(hwnd);
    SetCapture(hwnd);
    start_press(hwnd, state, PressSource::Mouse);
    return 0;
}

LRESULT on_mousemove(HWND hwnd, ButtonState& state, LPARAM lParam) {
    if (state.source != PressSource::Mouse) return 0;
    if (state.press.move(pointer_over(hwnd, lParam))) redraw(hwnd);
    return 0;
}

LRESULT on_lbuttonup(HWND hwnd, ButtonState& state, LPARAM lParam) {
    if (state.source != PressSource::Mouse) return 0;
    if (finish_press(hwnd, state, pointer_over(hwnd, lParam))) notify_clicked(hwnd);
    return 0;
}

LRESULT on_keydown(HWND hwnd, ButtonState& state, WPARAM wParam) {
    if (wParam != VK_SPACE || state.press.tracking()) return 0;
    start_press(hwnd, state, PressSource::Space);
    return 0;
}

LRESULT on_keyup(HWND hwnd, ButtonState& state, WPARAM wParam) {
    if (wParam != VK_SPACE || state.source != PressSource::Space) return 0;
    if (finish_press(hwnd, state, true)) notify_clicked(hwnd);
    return 0;
}

LRESULT on_capturechanged(HWND hwnd, ButtonState& state, LPARAM lParam) {
    if (reinterpret_cast<HWND>(lParam) == hwnd || state.source != PressSource::Mouse) return 0;
    cancel_press(hwnd, state);
    return 0;
}

LRESULT on_cancelmode(HWND hwnd, ButtonState& state) {
    cancel_press(hwnd, state);
    return 0;
}

LRESULT on_setfocus(HWND hwnd, ButtonState& state) {
    state.focused = true;
    redraw(hwnd);
    accessible_focus(hwnd, true);  // the focus look is the focus the user sees
    return 0;
}

// Losing the focus also ends a press in progress without a click.
LRESULT on_killfocus(HWND hwnd, ButtonState& state) {
    state.focused = false;
    cancel_press(hwnd, state);
    redraw(hwnd);
    accessible_focus(hwnd, false);
    return 0;
}

LRESULT on_enable(HWND hwnd, ButtonState& state, WPARAM wParam) {
    if (!wParam) cancel_press(hwnd, state);
    redraw(hwnd);
    return 0;
}

// Acts like a press and release of the left button over it, focus and capture included.
LRESULT on_click(HWND hwnd) {
    if (!IsWindowEnabled(hwnd)) return 0;
    SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    SendMessageA(hwnd, WM_LBUTTONUP, 0, 0);
    return 0;
}

LRESULT on_getstate(const ButtonState& state) {
    return (looks_pressed(state) ? BST_PUSHED : 0) | (state.focused ? BST_FOCUS : 0);
}

LRESULT on_setstate(HWND hwnd, ButtonState& state, WPARAM wParam) {
    bool highlighted = wParam != 0;
    if (state.highlighted == highlighted) return 0;
    state.highlighted = highlighted;
    redraw(hwnd);
    return 0;
}

LRESULT on_setstyle(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(button_style_after_setstyle(style_of(hwnd), wParam)));
    if (LOWORD(lParam)) redraw(hwnd);
    return 0;
}

LRESULT on_getdlgcode(HWND hwnd) {
    return DLGC_BUTTON | (button_is_default(style_of(hwnd)) ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
}

LRESULT on_settext(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    LRESULT result = DefWindowProcA(hwnd, WM_SETTEXT, wParam, lParam);
    redraw(hwnd);
    return result;
}

LRESULT on_setfont(HWND hwnd, ButtonState& state, WPARAM wParam, LPARAM lParam) {
    state.font = reinterpret_cast<HFONT>(wParam);
    if (LOWORD(lParam)) redraw(hwnd);
    return 0;
}

// The messages that need the button's state; the rest are in button_proc.
LRESULT dispatch_with_state(HWND hwnd, ButtonState& state, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_PAINT:
            return on_paint(hwnd, state);
        case WM_LBUTTONDOWN:
            return on_lbuttondown(hwnd, state);
        case WM_LBUTTONDBLCLK:
            return on_lbuttondown(hwnd, state);
        case WM_MOUSEMOVE:
            return on_mousemove(hwnd, state, lParam);
        case WM_LBUTTONUP:
            return on_lbuttonup(hwnd, state, lParam);
        case WM_KEYDOWN:
            return on_keydown(hwnd, state, wParam);
        case WM_KEYUP:
            return on_keyup(hwnd, state, wParam);
        case WM_CAPTURECHANGED:
            return on_capturechanged(hwnd, state, lParam);
        case WM_CANCELMODE:
            return on_cancelmode(hwnd, state);
        case WM_SETFOCUS:
            return on_setfocus(hwnd, state);
        case WM_KILLFOCUS:
            return on_killfocus(hwnd, state);
        case WM_ENABLE:
            return on_enable(hwnd, state, wParam);
        case BM_GETSTATE:
            return on_getstate(state);
        case BM_SETSTATE:
            return on_setstate(hwnd, state, wParam);
        case WM_SETFONT:
            return on_setfont(hwnd, state, wParam, lParam);
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(state.font);
        default:
            return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

LRESULT CALLBACK button_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_NCCREATE:
            return create_control_state<ButtonState>(hwnd, wParam, lParam);
        case WM_NCDESTROY:
            return destroy_control_state<ButtonState>(hwnd, wParam, lParam);
        case WM_ERASEBKGND:
            return 1;  // the face covers the whole client area
        case WM_GETDLGCODE:
            return on_getdlgcode(hwnd);
        case WM_SETTEXT:
            return on_settext(hwnd, wParam, lParam);
        case BM_SETSTYLE:
            return on_setstyle(hwnd, wParam, lParam);
        case BM_CLICK:
            return on_click(hwnd);
        default:
            break;
    }
    ButtonState* state = state_of(hwnd);
    if (!state) return DefWindowProcA(hwnd, msg, wParam, lParam);
    return dispatch_with_state(hwnd, *state, msg, wParam, lParam);
}

}  // namespace plat::controls
