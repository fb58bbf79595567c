// The frame and caption: the client rectangle they leave, painting them, and what the caption
// boxes stand for.
#include "core/nonclient.h"
#include "core/input_router.h"
#include "core/window_manager.h"
#include "gdi/icon.h"

namespace plat::nonclient {
namespace {

struct CaptionPress {
    HWND window = nullptr;
    theme::CaptionBox box = theme::CaptionBox::None;
};

CaptionPress& caption_press() {
    static CaptionPress press;
    return press;
}

bool is_maximized(const Window* window) {
    return window->show_state == ShowState::Maximized;
}

// The caption shows the small icon, else the large one scaled down, else the class's, else the
// system's application icon.
HICON caption_icon(const Window* window) {
    if (window->small_icon) return window->small_icon;
    if (window->big_icon) return window->big_icon;
    if (window->cls && window->cls->small_icon) return window->cls->small_icon;
    if (window->cls && window->cls->icon) return window->cls->icon;
    return LoadIconA(nullptr, IDI_APPLICATION);
}

void paint_caption_of(Window* window, HDC hdc, int width) {
    theme::CaptionLook look;
    look.window_width = width;
    look.style = window->style;
    look.ex_style = window->ex_style;
    look.title = window->text.c_str();
    look.icon = caption_icon(window);
    look.active = window->active;
    look.maximized = is_maximized(window);
    look.pressed = pressed_box(window);
    theme::paint_caption(hdc, look);
}

void paint_edge_of(const Window* window, HDC hdc) {
    RECT edge = window->client;
    InflateRect(&edge, theme::kClientEdge, theme::kClientEdge);
    theme::paint_client_edge(hdc, edge);
}

}  // namespace

theme::CaptionBox pressed_box(const Window* window) {
    const CaptionPress& press = caption_press();
    return press.window == window->handle ? press.box : theme::CaptionBox::None;
}

void set_pressed_box(Window* window, theme::CaptionBox box) {
    if (pressed_box(window) == box) return;
    caption_press() = CaptionPress{box == theme::CaptionBox::None ? nullptr : window->handle, box};
    invalidate_nonclient(window);
}

}  // namespace plat::nonclient

namespace plat::input {

void forget_caption_press(Window* window) {
    if (nonclient::caption_press().window == window->handle) nonclient::caption_press() = {};
}

}  // namespace plat::input

namespace plat {

LRESULT default_nc_calc_size(Window* window, WPARAM wParam, LPARAM lParam) {
    if (!lParam) return 0;
    RECT* rect = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
    RECT insets = theme::nonclient_insets(window->style, window->ex_style);
    rect->left += insets.left;
    rect->top += insets.top;
    rect->right -= insets.right;
    rect->bottom -= insets.bottom;
    if (rect->right < rect->left) rect->right = rect->left;
    if (rect->bottom < rect->top) rect->bottom = rect->top;
    return 0;
}

void paint_nonclient(Window* window) {
    HDC hdc = GetWindowDC(window->handle);
    if (!hdc) return;
    int width = window->rect.right - window->rect.left;
    int height = window->rect.bottom - window->rect.top;
    theme::paint_frame(hdc, width, height, window->style, window->ex_style, window->active);
    if ((window->style & WS_CAPTION) == WS_CAPTION) nonclient::paint_caption_of(window, hdc, width);
    if (window->ex_style & WS_EX_CLIENTEDGE) nonclient::paint_edge_of(window, hdc);
    ReleaseDC(window->handle, hdc);
}

}  // namespace plat
