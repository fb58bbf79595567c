// The caret: one per program, drawn by inverting its rectangle on its window's client area, so
// drawing it twice takes it away again. It blinks through a timer that runs only while the caret
// shows, and steps aside while its window paints.
#include "core/input_router.h"
#include "core/window_manager.h"

namespace plat::input {
namespace {

constexpr UINT kBlinkMs = 530;
constexpr UINT_PTR kBlinkTimerId = 0xCA7E;  // on the caret's window; a TIMERPROC keeps it from the window procedure

struct Caret {
    HWND owner = nullptr;
    int width = 0;
    int height = 0;
    POINT position{0, 0};
    int hide_count = 0;  // a new caret starts hidden once
    bool drawn = false;  // its pixels are inverted on screen now
    bool timer = false;
    bool paint_hidden = false;
};

Caret& caret() {
    static Caret state;
    return state;
}

void invert() {
    Caret& c = caret();
    HDC hdc = GetDC(c.owner);
    if (!hdc) return;
    RECT rect{c.position.x, c.position.y, c.position.x + c.width, c.position.y + c.height};
    InvertRect(hdc, &rect);
    ReleaseDC(c.owner, hdc);
    c.drawn = !c.drawn;
}

void erase() {
    if (caret().drawn) invert();
}

void CALLBACK blink(HWND, UINT, UINT_PTR, DWORD) {
    if (caret().paint_hidden) return;
    invert();
}

void start_blinking() {
    Caret& c = caret();
    if (c.timer) return;
    c.timer = SetTimer(c.owner, kBlinkTimerId, kBlinkMs, blink) != 0;
}

void stop_blinking() {
    Caret& c = caret();
    if (c.timer) KillTimer(c.owner, kBlinkTimerId);
    c.timer = false;
}

bool owns_caret(HWND hwnd) {
    return caret().owner && (hwnd == nullptr || hwnd == caret().owner);
}

}  // namespace

void forget_caret_owner(Window* window) {
    if (caret().owner != window->handle) return;
    stop_blinking();
    caret() = Caret{};
}

void reset_caret() {
    caret() = Caret{};
}

}  // namespace plat::input

namespace plat {

void caret_hide_for_paint(Window* window) {
    auto& c = input::caret();
    if (!window || c.owner != window->handle || c.paint_hidden) return;
    input::erase();
    c.paint_hidden = true;
}

void caret_restore_after_paint(Window* window) {
    auto& c = input::caret();
    if (!window || c.owner != window->handle || !c.paint_hidden) return;
    c.paint_hidden = false;
    if (c.hide_count == 0) input::invert();
}

}  // namespace plat

using plat::input::caret;

extern "C" BOOL WINAPI CreateCaret(HWND hwnd, void* bitmap, int width, int height) {
    if (!plat::window_or_fail(hwnd)) return FALSE;
    DestroyCaret();
    auto& c = caret();
    c.owner = hwnd;
    c.width = width > 0 ? width : 1;
    c.height = height > 0 ? height : 1;
    c.hide_count = 1;
    return TRUE;
}

extern "C" BOOL WINAPI DestroyCaret(void) {
    if (!caret().owner) return FALSE;
    plat::input::erase();
    plat::input::stop_blinking();
    caret() = plat::input::Caret{};
    return TRUE;
}

extern "C" BOOL WINAPI ShowCaret(HWND hwnd) {
    if (hwnd && !plat::window_or_fail(hwnd)) return FALSE;
    auto& c = caret();
    if (!plat::input::owns_caret(hwnd) || c.hide_count == 0) return FALSE;
    if (--c.hide_count > 0) return TRUE;
    if (!c.paint_hidden) plat::input::invert();
    plat::input::start_blinking();
    return TRUE;
}

extern "C" BOOL WINAPI HideCaret(HWND hwnd) {
    if (hwnd && !plat::window_or_fail(hwnd)) return FALSE;
    auto& c = caret();
    if (!plat::input::owns_caret(hwnd)) return FALSE;
    if (c.hide_count++ > 0) return TRUE;
    plat::input::erase();
    plat::input::stop_blinking();
    return TRUE;
}

// Moving the caret shows it at once in its new place, restarting the blink.
extern "C" BOOL WINAPI SetCaretPos(int x, int y) {
    auto& c = caret();
    if (!c.owner) return FALSE;
    plat::input::erase();
    c.position = POINT{x, y};
    if (c.hide_count == 0 && !c.paint_hidden) plat::input::invert();
    return TRUE;
}

extern "C" UINT WINAPI GetCaretBlinkTime(void) {
    return plat::input::kBlinkMs;
}
