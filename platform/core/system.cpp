// The platform's start and reset, system metrics, and the small process-wide functions:
// the clock, the last error, MulDiv, wsprintfA.
#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include <commctrl.h>
#include <malloc.h>

#include "backends/headless/headless_backend.h"
#include "controls/controls.h"
#include "core/core_internal.h"
#include "core/display.h"
#include "core/window_manager.h"
#include "dialogs/dialogs.h"
#include "theme/metrics.h"

namespace plat {
namespace {

bool g_started = false;           // the system classes are registered
thread_local DWORD g_last_error;  // GetLastError

int metric_from_theme(int index) {
    switch (index) {
        case SM_CXVSCROLL:
        case SM_CYHSCROLL:
        case SM_CYVSCROLL:
        case SM_CXHSCROLL:
        case SM_CYVTHUMB:
        case SM_CXHTHUMB:
            return theme::kScrollBarWidth;
        case SM_CYCAPTION:
            return theme::kCaptionHeight;
        case SM_CXBORDER:
        case SM_CYBORDER:
            return theme::kBorder;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME:
        case SM_CXFRAME:
        case SM_CYFRAME:
            return theme::kFrameWidth;
        case SM_CXEDGE:
        case SM_CYEDGE:
            return theme::kClientEdge;
        case SM_CXSIZE:
        case SM_CYSIZE:
            return theme::kCaptionBoxSize;
        case SM_CXSMICON:
        case SM_CYSMICON:
            return theme::kSmallIconSize;
        case SM_CYMINIMIZED:
        case SM_CYMINSPACING:
            // A minimised window is its caption inside the frame, as natively.
            return theme::kCaptionHeight + 2 * theme::kFrameWidth;
        default:
            return -1;
    }
}

int metric_from_screen(int index) {
    SIZE screen = logical_screen_size();
    RECT work = logical_work_area();
    switch (index) {
        case SM_CXSCREEN:
            return screen.cx;
        case SM_CYSCREEN:
            return screen.cy;
        case SM_CXFULLSCREEN:
            return width_of(work);
        case SM_CYFULLSCREEN:
            return height_of(work) - theme::kCaptionHeight;
        case SM_CXMAXIMIZED:
            return width_of(work);
        case SM_CYMAXIMIZED:
            return height_of(work);
        default:
            return -1;
    }
}

int fixed_metric(int index) {
    switch (index) {
        case SM_CXICON:
        case SM_CYICON:
        case SM_CXCURSOR:
        case SM_CYCURSOR:
            return 32;
        case SM_CYMENU:
            return 20;
        case SM_CXMIN:
            return 112;
        case SM_CYMIN:
            return 27;
        case SM_CXMINIMIZED:
        case SM_CXMINSPACING:
            return 160;
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK:
        case SM_CXDRAG:
        case SM_CYDRAG:
            return 4;
        default:
            return 0;
    }
}

}  // namespace

// Window surfaces come and go with dialogs, popups and resizes. Above malloc's default threshold
// each one would be a fresh mapping that page-faults on every first touch and is unmapped when
// freed; profiles of repeated window creation spent most of their time in those faults. Kept in
// the heap, a freed surface's pages are reused by the next one. Buffers of a huge page or more
// have mappings of their own (gdi/pixel_memory.cpp), given back when freed, so the heap keeps at
// most a few megabytes of freed surfaces instead of the largest window it ever held.
namespace {
void keep_pixel_buffers_in_heap() {
    constexpr int kLargestInHeap = 2 * 1024 * 1024;  // where pixel buffers get mappings of their own
    constexpr int kKeptFree = 2 * kLargestInHeap;
    mallopt(M_MMAP_THRESHOLD, kLargestInHeap);
    mallopt(M_TRIM_THRESHOLD, kKeptFree);
}
}  // namespace

void ensure_platform_started() {
    if (g_started) return;
    g_started = true;
    keep_pixel_buffers_in_heap();
    if (!has_backend()) {
        std::unique_ptr<Backend> headless = make_headless_backend();
        std::string error;
        headless->open(error);
        set_backend(std::move(headless));
    }
    desktop_window();
    controls::register_control_classes();
    dialogs::register_dialog_class();
}

void reset_window_manager() {
    drop_all_windows();
    reset_input();
    reset_queue();
    reset_timers();
    reset_paint();
    reset_classes();
    reset_display_scale();
    reset_session();
    g_started = false;
}

void reset_started() {
    g_started = false;
}

}  // namespace plat

using namespace plat;

extern "C" int WINAPI GetSystemMetrics(int index) {
    ensure_platform_started();
    int value = metric_from_theme(index);
    if (value >= 0) return value;
    value = metric_from_screen(index);
    if (value >= 0) return value;
    return fixed_metric(index);
}

extern "C" BOOL WINAPI SystemParametersInfoA(UINT action, UINT param, PVOID data, UINT winIni) {
    ensure_platform_started();
    if (action != SPI_GETWORKAREA || !data) return FALSE;
    *static_cast<RECT*>(data) = logical_work_area();
    return TRUE;
}

extern "C" DWORD WINAPI GetTickCount(void) {
    return has_backend() ? backend().now_ms() : 0;
}
extern "C" DWORD WINAPI GetLastError(void) {
    return g_last_error;
}
extern "C" void WINAPI SetLastError(DWORD error) {
    g_last_error = error;
}

// number * numerator / denominator with a 64-bit intermediate, rounded half away from zero.
extern "C" int WINAPI MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) return -1;
    int64_t product = static_cast<int64_t>(number) * numerator;
    int64_t magnitude = (product < 0 ? -product : product);
    int64_t divisor = denominator < 0 ? -static_cast<int64_t>(denominator) : denominator;
    int64_t quotient = (magnitude + divisor / 2) / divisor;
    bool negative = (product < 0) != (denominator < 0);
    int64_t result = negative ? -quotient : quotient;
    if (result > INT32_MAX || result < INT32_MIN) return -1;
    return static_cast<int>(result);
}

// The output is limited to 1024 bytes, the terminating zero included.
extern "C" int WINAPIV wsprintfA(LPSTR buffer, LPCSTR format, ...) {
    if (!buffer || !format) return 0;
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, 1024, format, args);
    va_end(args);
    if (n < 0) {
        buffer[0] = '\0';
        return 0;
    }
    return n > 1023 ? 1023 : n;
}

// Every kind of beep rings the display's bell: the desktop has one sound for them all.
extern "C" BOOL WINAPI MessageBeep(UINT type) {
    if (plat::has_backend()) plat::backend().bell();
    return TRUE;
}

extern "C" void WINAPI InitCommonControls(void) {
    ensure_platform_started();
}
