// The caption's mouse: pressing a caption box, double clicks, and dragging the window by its
// caption. Both presses and drags run a nested message loop while the window holds the capture,
// as natively, so the window procedure never sees the drag's moves.
#include <functional>

#include "core/display.h"
#include "core/input_router.h"
#include "core/nonclient.h"
#include "core/press_tracker.h"
#include "core/window_manager.h"

namespace plat::nonclient {
namespace {

constexpr UINT_PTR kTrackTimerId = 0x7AC4;  // on the tracking window; a TIMERPROC keeps it from the window procedure
constexpr UINT kMoveTickMs = 10;

enum class TrackEnd { Released, Cancelled };

void CALLBACK ignore_tick(HWND, UINT, UINT_PTR, DWORD) {}

bool is_tick(const MSG& msg, HWND hwnd) {
    return msg.message == WM_TIMER && msg.hwnd == hwnd && msg.wParam == kTrackTimerId;
}

// Runs until the left button comes up (Released), or until Escape, the capture going elsewhere
// or WM_QUIT (Cancelled). `follow` gets the pointer on every move and, with tick_ms, on every
// tick: motion alone can end a step short when the window moves under the pointer.
TrackEnd track_mouse(HWND hwnd, UINT tick_ms, const std::function<void(POINT)>& follow) {
    SetCapture(hwnd);
    if (tick_ms) SetTimer(hwnd, kTrackTimerId, tick_ms, ignore_tick);
    TrackEnd end = TrackEnd::Cancelled;
    MSG msg;
    while (GetCapture() == hwnd) {
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        bool mine = msg.hwnd == hwnd;
        if (mine && (msg.message == WM_MOUSEMOVE || is_tick(msg, hwnd))) {
            follow(msg.pt);
        } else if (mine && msg.message == WM_LBUTTONUP) {
            follow(msg.pt);
            end = TrackEnd::Released;
            break;
        } else if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
            break;
        } else if (!is_tick(msg, hwnd)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    if (tick_ms && window_from_handle(hwnd)) KillTimer(hwnd, kTrackTimerId);
    if (GetCapture() == hwnd) ReleaseCapture();
    return end;
}

bool is_caption_box(int hit) {
    return hit == HTMINBUTTON || hit == HTMAXBUTTON || hit == HTCLOSE;
}

bool over_box(HWND hwnd, int hit, POINT screen) {
    Window* window = window_from_handle(hwnd);
    return window && default_nc_hit_test(window, screen) == hit;
}

// The box follows the one press state machine every button-like part uses.
void track_caption_box(Window* window, int hit) {
    const ShowState state = window->show_state;
    if (!box_enabled(hit, window->style, state)) return;
    HWND hwnd = window->handle;
    theme::CaptionBox box = box_of_hit(hit, state);
    PressTracker tracker;
    tracker.press();
    set_pressed_box(window, box);
    POINT last{0, 0};
    auto follow = [&](POINT screen) {
        last = screen;
        Window* w = window_from_handle(hwnd);
        if (w && tracker.move(over_box(hwnd, hit, screen)))
            set_pressed_box(w, tracker.looks_pressed() ? box : theme::CaptionBox::None);
    };
    TrackEnd end = track_mouse(hwnd, 0, follow);
    bool fires = end == TrackEnd::Released && tracker.release(over_box(hwnd, hit, last));
    Window* still = window_from_handle(hwnd);
    if (!still) return;
    set_pressed_box(still, theme::CaptionBox::None);
    if (fires) send_message(still, WM_SYSCOMMAND, box_command(hit, state), input::pack_point(last));
}

}  // namespace

// The drag follows where the display says the pointer is now: with the window moving under the
// pointer, the pointer's own events lag one step behind.
void run_move_loop(Window* window, POINT start_screen) {
    if (window->is_child() || window->show_state != ShowState::Normal) return;
    HWND hwnd = window->handle;
    if (window->surface_id && has_backend() && backend().begin_move(window->surface_id)) {
        send_message(window, WM_ENTERSIZEMOVE, 0, 0);
        if (Window* still = window_from_handle(hwnd)) send_message(still, WM_EXITSIZEMOVE, 0, 0);
        return;
    }
    POINT origin{window->rect.left, window->rect.top};
    auto follow = [&](POINT) {
        Window* w = window_from_handle(hwnd);
        if (!w || !has_backend()) return;
        POINT now = logical_pointer_position();
        POINT to{origin.x + now.x - start_screen.x, origin.y + now.y - start_screen.y};
        if (to.x != w->rect.left || to.y != w->rect.top) move_top_level(w, to);
    };
    send_message(window, WM_ENTERSIZEMOVE, 0, 0);
    TrackEnd end = track_mouse(hwnd, kMoveTickMs, follow);
    Window* still = window_from_handle(hwnd);
    if (!still) return;
    if (end == TrackEnd::Cancelled) move_top_level(still, origin);
    send_message(still, WM_EXITSIZEMOVE, 0, 0);
}

LRESULT on_nc_left_button_down(Window* window, int hit, POINT screen) {
    if (is_caption_box(hit)) {
        track_caption_box(window, hit);
        return 0;
    }
    Window* top = top_level_of(window);
    if (hit == HTCAPTION) {
        HWND hwnd = top->handle;
        activate_window(top, WA_CLICKACTIVE);
        if (Window* still = window_from_handle(hwnd)) {
            send_message(still, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, input::pack_point(screen));
        }
        return 0;
    }
    if (hit == HTSYSMENU) send_message(top, WM_SYSCOMMAND, SC_MOUSEMENU | HTSYSMENU, input::pack_point(screen));
    return 0;
}

LRESULT on_nc_left_button_double_click(Window* window, int hit, POINT screen) {
    UINT command = caption_double_click_command(hit, window->style, window->show_state);
    if (command) send_message(window, WM_SYSCOMMAND, command, input::pack_point(screen));
    return 0;
}

}  // namespace plat::nonclient
