// The message queue: posted and sent messages, retrieval in the native order (posted messages,
// quit, input, paint, timers), translation, dispatch, and waiting without polling.
#include <deque>
#include <functional>

#include "core/core_internal.h"
#include "core/display.h"
#include "core/text_encoding.h"
#include "core/window_manager.h"

namespace plat {
namespace {

std::deque<MSG> g_posted;           // messages posted and not yet retrieved, oldest first
std::deque<MSG> g_input_ahead;      // an input message made but left by a filtered peek
bool g_quit_pending = false;        // PostQuitMessage was called and WM_QUIT not yet retrieved
int g_quit_code = 0;                // its exit code
QuitRecord g_quits;                 // the WM_QUIT messages retrieved since the last reset
DWORD g_last_time = 0;              // GetMessageTime: the last retrieved message's time
std::function<void()> g_idle_hook;  // runs before each wait (the scenario harness)

bool in_range(UINT message, UINT min, UINT max) {
    return (min == 0 && max == 0) || (message >= min && message <= max);
}

bool range_overlaps(UINT min, UINT max, UINT first, UINT last) {
    return (min == 0 && max == 0) || (min <= last && max >= first);
}

bool window_matches(HWND hwnd, HWND filter) {
    if (filter == reinterpret_cast<HWND>(-1)) return hwnd == nullptr;
    if (!filter || hwnd == filter) return true;
    return IsChild(filter, hwnd) != FALSE;
}

bool matches(const MSG& m, HWND filter, UINT min, UINT max) {
    return window_matches(m.hwnd, filter) && in_range(m.message, min, max);
}

void stamp(MSG& m) {
    m.time = has_backend() ? backend().now_ms() : 0;
    m.pt = has_backend() ? logical_pointer_position() : POINT{0, 0};
}

bool take_posted(MSG& msg, HWND filter, UINT min, UINT max, bool remove) {
    for (auto it = g_posted.begin(); it != g_posted.end(); ++it) {
        if (!matches(*it, filter, min, max)) continue;
        msg = *it;
        if (remove) g_posted.erase(it);
        return true;
    }
    return false;
}

bool take_quit(MSG& msg, UINT min, UINT max, bool remove) {
    if (!g_quit_pending || !in_range(WM_QUIT, min, max)) return false;
    msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(g_quit_code), 0, 0, POINT{0, 0}};
    stamp(msg);
    if (!remove) return true;
    g_quit_pending = false;
    ++g_quits.taken;
    g_quits.last_code = g_quit_code;
    note_program_leaving(g_quit_code);
    return true;
}

bool take_input(MSG& msg, HWND filter, UINT min, UINT max, bool remove) {
    if (!range_overlaps(min, max, WM_NCMOUSEMOVE, WM_MOUSELAST)) return false;
    // Input is turned into messages one at a time, so each is routed with the capture and focus
    // that the messages before it left.
    if (g_input_ahead.empty()) {
        MSG next{};
        if (!next_input_message(next)) return false;
        g_input_ahead.push_back(next);
    }
    if (!matches(g_input_ahead.front(), filter, min, max)) return false;
    msg = g_input_ahead.front();
    if (remove) g_input_ahead.pop_front();
    return true;
}

bool take_paint(MSG& msg, HWND filter, UINT min, UINT max, bool remove) {
    if (!in_range(WM_PAINT, min, max)) return false;
    paint_pending_frames();
    Window* w = next_window_to_paint(filter == reinterpret_cast<HWND>(-1) ? nullptr : filter);
    if (!w || filter == reinterpret_cast<HWND>(-1)) return false;
    msg = MSG{w->handle, WM_PAINT, 0, 0, 0, POINT{0, 0}};
    stamp(msg);
    if (remove) mark_paint_retrieved(w);
    return true;
}

bool peek(MSG& msg, HWND filter, UINT min, UINT max, bool remove) {
    drain_backend_events();
    bool found = take_posted(msg, filter, min, max, remove) || take_quit(msg, min, max, remove) ||
                 take_input(msg, filter, min, max, remove) || take_paint(msg, filter, min, max, remove) ||
                 (in_range(WM_TIMER, min, max) && next_timer_message(msg, filter, remove));
    if (found && remove) g_last_time = msg.time;
    return found;
}

bool work_pending() {
    return !g_posted.empty() || g_quit_pending || !g_input_ahead.empty() || has_pending_input() ||
           next_window_to_paint(nullptr) != nullptr || next_timer_timeout_ms() == 0;
}

// Paints, presents, lets the idle hook run, then blocks until the backend has an event or the
// next timer is due.
void wait_for_work() {
    paint_and_present_all();
    if (g_idle_hook) {
        std::function<void()> hook = g_idle_hook;
        hook();
    }
    drain_backend_events();
    if (work_pending()) return;
    int timeout = next_timer_timeout_ms();
    // With an idle hook the hook drives the run; nothing is there to wait for without a timer.
    if (g_idle_hook && timeout < 0) return;
    Event event;
    if (backend().wait_event(event, timeout)) handle_backend_event(event);
}

UINT control_char_for(UINT vk) {
    switch (vk) {
        case VK_BACK:
            return 8;
        case VK_TAB:
            return 9;
        case VK_RETURN:
            return 13;
        case VK_ESCAPE:
            return 27;
        default:
            break;
    }
    bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    if (ctrl && vk >= 'A' && vk <= 'Z') return vk - 'A' + 1;
    return 0;
}

}  // namespace

bool post_message(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (hwnd && !window_from_handle(hwnd)) return false;
    MSG m{hwnd, msg, wParam, lParam, 0, POINT{0, 0}};
    stamp(m);
    g_posted.push_back(m);
    return true;
}

void set_idle_hook(std::function<void()> hook) {
    g_idle_hook = std::move(hook);
}

QuitRecord quit_record() {
    QuitRecord record = g_quits;
    record.pending = g_quit_pending;
    return record;
}

void drop_messages_for(HWND hwnd) {
    std::erase_if(g_posted, [hwnd](const MSG& m) { return m.hwnd == hwnd; });
    std::erase_if(g_input_ahead, [hwnd](const MSG& m) { return m.hwnd == hwnd; });
}

void reset_queue() {
    g_posted.clear();
    g_input_ahead.clear();
    g_quit_pending = false;
    g_quit_code = 0;
    g_quits = {};
    g_last_time = 0;
    g_idle_hook = nullptr;
}

bool has_posted_work() {
    return !g_posted.empty() || g_quit_pending;
}

}  // namespace plat

using namespace plat;

extern "C" BOOL WINAPI PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    ensure_platform_started();
    if (post_message(hwnd, msg, wParam, lParam)) return TRUE;
    SetLastError(kErrorInvalidWindowHandle);
    return FALSE;
}

extern "C" LRESULT WINAPI SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = window_from_handle(hwnd);
    if (!w) {
        SetLastError(kErrorInvalidWindowHandle);
        return 0;
    }
    return send_message(w, msg, wParam, lParam);
}

extern "C" void WINAPI PostQuitMessage(int exitCode) {
    g_quit_pending = true;
    g_quit_code = exitCode;
}

extern "C" BOOL WINAPI PeekMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMsg) {
    ensure_platform_started();
    if (!msg) return FALSE;
    if (hwnd && hwnd != reinterpret_cast<HWND>(-1) && !window_or_fail(hwnd)) return FALSE;
    return peek(*msg, hwnd, filterMin, filterMax, (removeMsg & PM_REMOVE) != 0) ? TRUE : FALSE;
}

// Returns FALSE for WM_QUIT, -1 for an invalid window filter, TRUE otherwise.
extern "C" BOOL WINAPI GetMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    ensure_platform_started();
    if (!msg) return -1;
    if (hwnd && hwnd != reinterpret_cast<HWND>(-1) && !window_from_handle(hwnd)) {
        SetLastError(kErrorInvalidWindowHandle);
        return -1;
    }
    while (!peek(*msg, hwnd, filterMin, filterMax, true))
        wait_for_work();
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

extern "C" BOOL WINAPI TranslateMessage(const MSG* msg) {
    if (!msg) return FALSE;
    bool down = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
    bool up = msg->message == WM_KEYUP || msg->message == WM_SYSKEYUP;
    if (!down) return up ? TRUE : FALSE;
    UINT char_msg = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    std::string text = cp1252_from_utf8(key_text_for(*msg));
    if (text.empty()) {
        UINT control = control_char_for(static_cast<UINT>(msg->wParam));
        if (control) post_message(msg->hwnd, char_msg, control, msg->lParam);
        return TRUE;
    }
    for (char c : text)
        post_message(msg->hwnd, char_msg, static_cast<unsigned char>(c), msg->lParam);
    return TRUE;
}

extern "C" LRESULT WINAPI DispatchMessageA(const MSG* msg) {
    if (!msg) return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, static_cast<UINT_PTR>(msg->wParam), GetTickCount());
        return 0;
    }
    // A thread message (no window) goes nowhere; a window that is gone is an error.
    if (!msg->hwnd) return 0;
    Window* w = window_or_fail(msg->hwnd);
    if (!w) return 0;
    return send_message(w, msg->message, msg->wParam, msg->lParam);
}

extern "C" LRESULT WINAPI CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!proc) return 0;
    return proc(hwnd, msg, wParam, lParam);
}

extern "C" LONG WINAPI GetMessageTime(void) {
    return static_cast<LONG>(g_last_time);
}
