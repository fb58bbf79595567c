// Timers: deadlines on the backend clock. WM_TIMER is made when the queue is read and a timer is
// due, so a timer never has more than one WM_TIMER waiting, and it comes after everything else.
#include <algorithm>
#include <vector>

#include "core/core_internal.h"
#include "core/display.h"
#include "core/window_manager.h"

namespace plat {
namespace {

constexpr UINT kMinimumElapse = 10;  // USER_TIMER_MINIMUM
constexpr UINT kMaximumElapse = 0x7FFFFFFF;

struct Timer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT elapse = 0;
    TIMERPROC proc = nullptr;
    uint32_t due = 0;
};

std::vector<Timer> g_timers;       // running timers, oldest first
UINT_PTR g_next_thread_timer = 1;  // ids for timers without a window

uint32_t now() {
    return backend().now_ms();
}

bool is_due(const Timer& t, uint32_t at) {
    return static_cast<int32_t>(at - t.due) >= 0;
}

Timer* find_timer(HWND hwnd, UINT_PTR id) {
    for (Timer& t : g_timers) {
        if (t.hwnd == hwnd && t.id == id) return &t;
    }
    return nullptr;
}

bool filter_accepts(const Timer& t, HWND filter) {
    if (!filter) return true;
    if (filter == reinterpret_cast<HWND>(-1)) return t.hwnd == nullptr;
    return t.hwnd == filter || IsChild(filter, t.hwnd);
}

UINT_PTR new_thread_timer_id() {
    while (find_timer(nullptr, g_next_thread_timer) || g_next_thread_timer == 0)
        ++g_next_thread_timer;
    return g_next_thread_timer++;
}

}  // namespace

bool next_timer_message(MSG& msg, HWND filter, bool remove) {
    if (g_timers.empty()) return false;
    uint32_t at = now();
    Timer* best = nullptr;
    for (Timer& t : g_timers) {
        if (!is_due(t, at) || !filter_accepts(t, filter)) continue;
        if (!best || static_cast<int32_t>(t.due - best->due) < 0) best = &t;
    }
    if (!best) return false;
    msg = MSG{best->hwnd, WM_TIMER, best->id, reinterpret_cast<LPARAM>(best->proc), at, logical_pointer_position()};
    if (remove) best->due = at + best->elapse;
    return true;
}

int next_timer_timeout_ms() {
    if (g_timers.empty()) return -1;
    uint32_t at = now();
    int32_t soonest = INT32_MAX;
    for (const Timer& t : g_timers)
        soonest = std::min(soonest, static_cast<int32_t>(t.due - at));
    return std::max(soonest, 0);
}

void kill_timers_of(HWND hwnd) {
    std::erase_if(g_timers, [hwnd](const Timer& t) { return t.hwnd == hwnd; });
}

size_t live_timer_count() {
    return g_timers.size();
}

void reset_timers() {
    g_timers.clear();
    g_next_thread_timer = 1;
}

}  // namespace plat

using namespace plat;

extern "C" UINT_PTR WINAPI SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    ensure_platform_started();
    if (hwnd && !window_from_handle(hwnd)) {
        SetLastError(kErrorInvalidWindowHandle);
        return 0;
    }
    elapse = std::clamp(elapse, kMinimumElapse, kMaximumElapse);
    if (!hwnd && !find_timer(nullptr, id)) id = new_thread_timer_id();
    Timer* existing = find_timer(hwnd, id);
    if (!existing) {
        g_timers.push_back(Timer{hwnd, id, 0, nullptr, 0});
        existing = &g_timers.back();
    }
    existing->elapse = elapse;
    existing->proc = proc;
    existing->due = now() + elapse;
    return hwnd ? (id ? id : 1) : id;
}

extern "C" BOOL WINAPI KillTimer(HWND hwnd, UINT_PTR id) {
    if (hwnd && !window_or_fail(hwnd)) return FALSE;
    auto before = g_timers.size();
    std::erase_if(g_timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    return g_timers.size() != before ? TRUE : FALSE;
}
