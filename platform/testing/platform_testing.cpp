// The test API: a fresh headless platform, pumping without waiting, and live-object counts.
#include "testing/platform_testing.h"

#include "backends/headless/headless_backend.h"
#include "core/core_internal.h"
#include "core/window_manager.h"
#include "gdi/dc.h"
#include "gdi/raster.h"
#include "testing/screen_state.h"

namespace plat {
// Defined by parts that may not be linked into every test: a missing one counts nothing.
size_t live_cursor_count() __attribute__((weak));
size_t live_menu_count() __attribute__((weak));
}  // namespace plat

namespace plat::testing {

LiveObjects live_objects() {
    LiveObjects live;
    live.windows = live_window_count();
    live.dcs = gdi::live_dc_count();
    live.brushes = gdi::live_brush_count();
    live.fonts = gdi::live_font_count();
    live.icons = gdi::live_icon_count();
    live.cursors = live_cursor_count ? live_cursor_count() : 0;
    live.menus = live_menu_count ? live_menu_count() : 0;
    live.timers = live_timer_count();
    HeadlessBackend* headless = headless_backend();
    live.surfaces = headless ? headless->surface_count() : 0;
    live.stale_deletes = gdi::stale_delete_count();
    return live;
}

void reset_platform(const PlatformOptions& options) {
    if (has_backend()) reset_window_manager();
    gdi::reset_objects();
    SIZE device = DeviceScale::from_factor(options.scale).to_device(SIZE{options.screen_width, options.screen_height});
    std::unique_ptr<Backend> headless = make_headless_backend(device.cx, device.cy, options.scale);
    std::string error;
    headless->open(error);
    set_backend(std::move(headless));
    reset_screen_state();
    ensure_platform_started();
}

namespace {

std::vector<RECT> g_ink;  // screen device rectangles text and icons were drawn in

void note_ink(const Surface& surface, const RECT& device) {
    for (Window* w : top_level_windows()) {
        if (w->surface.get() != &surface || !w->surface_id) continue;
        RECT at = headless_backend() ? headless_backend()->rect_of(w->surface_id) : RECT{0, 0, 0, 0};
        g_ink.push_back(
            RECT{device.left + at.left, device.top + at.top, device.right + at.left, device.bottom + at.top});
    }
}

}  // namespace

void start_ink_recording() {
    g_ink.clear();
    gdi::set_ink_observer(note_ink);
}

std::vector<RECT> recorded_ink() {
    return g_ink;
}

void pump() {
    ensure_platform_started();
    // Bounded so that a program that keeps posting to itself cannot hang a test.
    for (int i = 0; i < 100000; ++i) {
        MSG msg;
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            paint_and_present_all();
            if (!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) return;
            continue;
        }
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));  // left for the program's own loop
            paint_and_present_all();
            return;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

}  // namespace plat::testing
