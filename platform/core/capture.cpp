// Mouse capture: while a window holds it every mouse message goes to that window.
#include "core/input_router.h"
#include "core/window_manager.h"

namespace plat::input {

void change_capture(Window* window) {
    Window* old = state().capture;
    if (old == window) return;
    state().capture = window;
    if (has_backend() && (old == nullptr) != (window == nullptr)) backend().capture_mouse(window != nullptr);
    HWND new_handle = window ? window->handle : nullptr;
    if (old) send_message(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(new_handle));
}

}  // namespace plat::input

using plat::input::state;

extern "C" HWND WINAPI SetCapture(HWND hwnd) {
    plat::Window* window = plat::window_or_fail(hwnd);
    HWND previous = state().capture ? state().capture->handle : nullptr;
    if (!window) return nullptr;
    plat::input::change_capture(window);
    return previous;
}

extern "C" BOOL WINAPI ReleaseCapture(void) {
    plat::input::change_capture(nullptr);
    return TRUE;
}

extern "C" HWND WINAPI GetCapture(void) {
    return state().capture ? state().capture->handle : nullptr;
}
