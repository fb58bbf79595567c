// SC_MOVE from the system menu: the window moves by keys until Enter keeps it or Escape puts it
// back. Arrows move it 8 pixels a press; the pointer, when it moves, takes the window along as
// far as it goes; a click keeps the place, as Enter does.
#include "core/input_router.h"
#include "core/nonclient.h"
#include "core/window_manager.h"

namespace plat::nonclient {
namespace {

constexpr int kKeyStep = 8;

enum class MoveEnd { Going, Kept, Cancelled };

POINT arrow_step(UINT vk) {
    switch (vk) {
        case VK_LEFT:
            return POINT{-kKeyStep, 0};
        case VK_RIGHT:
            return POINT{kKeyStep, 0};
        case VK_UP:
            return POINT{0, -kKeyStep};
        case VK_DOWN:
            return POINT{0, kKeyStep};
        default:
            return POINT{0, 0};
    }
}

void move_by(HWND hwnd, POINT delta) {
    Window* w = window_from_handle(hwnd);
    if (!w || (delta.x == 0 && delta.y == 0)) return;
    move_top_level(w, POINT{w->rect.left + delta.x, w->rect.top + delta.y});
}

MoveEnd on_key(HWND hwnd, UINT vk) {
    if (vk == VK_RETURN) return MoveEnd::Kept;
    if (vk == VK_ESCAPE) return MoveEnd::Cancelled;
    move_by(hwnd, arrow_step(vk));
    return MoveEnd::Going;
}

// One message of the loop. Keys belong to the move; everything else goes on as usual.
MoveEnd handle(HWND hwnd, const MSG& msg, POINT& pointer) {
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) return on_key(hwnd, static_cast<UINT>(msg.wParam));
    if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) return MoveEnd::Going;
    if (msg.hwnd == hwnd && msg.message == WM_MOUSEMOVE) {
        move_by(hwnd, POINT{msg.pt.x - pointer.x, msg.pt.y - pointer.y});
        pointer = msg.pt;
        return MoveEnd::Going;
    }
    if (msg.hwnd == hwnd && (msg.message == WM_LBUTTONDOWN || msg.message == WM_LBUTTONUP)) return MoveEnd::Kept;
    DispatchMessageA(&msg);
    return MoveEnd::Going;
}

MoveEnd run(HWND hwnd) {
    POINT pointer = input::state().pointer;
    MSG msg;
    while (GetCapture() == hwnd) {
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return MoveEnd::Cancelled;
        }
        MoveEnd end = handle(hwnd, msg, pointer);
        if (end != MoveEnd::Going) return end;
    }
    return MoveEnd::Kept;
}

}  // namespace

void run_keyboard_move_loop(Window* window) {
    if (window->is_child() || window->show_state != ShowState::Normal) return;
    HWND hwnd = window->handle;
    POINT origin{window->rect.left, window->rect.top};
    send_message(window, WM_ENTERSIZEMOVE, 0, 0);
    SetCapture(hwnd);
    MoveEnd end = run(hwnd);
    if (GetCapture() == hwnd) ReleaseCapture();
    Window* still = window_from_handle(hwnd);
    if (!still) return;
    if (end == MoveEnd::Cancelled) move_top_level(still, origin);
    send_message(still, WM_EXITSIZEMOVE, 0, 0);
}

}  // namespace plat::nonclient
