// What the window manager's own parts (classes, the window tree, geometry, show states, the
// queue, painting, timers) share with each other and with nobody else.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/rect_math.h"
#include "core/window.h"

namespace plat {

// --- Errors (the codes GetLastError reports) ----------------------------------------------------
constexpr DWORD kErrorInvalidParameter = ERROR_INVALID_PARAMETER;
constexpr DWORD kErrorInvalidWindowHandle = ERROR_INVALID_WINDOW_HANDLE;
constexpr DWORD kErrorTlwWithWsChild = ERROR_TLW_WITH_WSCHILD;
constexpr DWORD kErrorCannotFindWndClass = ERROR_CANNOT_FIND_WND_CLASS;
constexpr DWORD kErrorClassAlreadyExists = ERROR_CLASS_ALREADY_EXISTS;
constexpr DWORD kErrorClassDoesNotExist = ERROR_CLASS_DOES_NOT_EXIST;
constexpr DWORD kErrorClassHasWindows = ERROR_CLASS_HAS_WINDOWS;
constexpr DWORD kErrorInvalidIndex = ERROR_INVALID_INDEX;

// --- WINDOWPOS.flags the window manager sets itself --------------------------------------------
// What moved and sized is told to DefWindowProcA's WM_WINDOWPOSCHANGED in the bits the native
// window manager uses for it; programs only read them.
constexpr UINT kSwpNoClientSize = 0x0800;
constexpr UINT kSwpNoClientMove = 0x1000;
constexpr UINT kSwpStateChanged = 0x8000;  // minimised, maximised or restored: WM_SIZE even at the same size
// Never seen by a window: the desktop moved the window itself, so the backend is not told again.
constexpr UINT kSwpFromBackend = 0x40000000;

// --- Classes -----------------------------------------------------------------------------------
// A class by name (or MAKEINTATOM atom): the instance's own class first, then a system class.
WindowClass* find_class(LPCSTR name, HINSTANCE instance);
void reset_classes();
bool equal_ignoring_case(std::string_view a, std::string_view b);

// --- The window tree ---------------------------------------------------------------------------
// Top-level windows, topmost first.
const std::vector<Window*>& top_level_windows();
Window* desktop_window();
// Places a top-level window above the others of its layer (tool windows and popups stay above
// ordinary windows) and tells the backend.
void raise_top_level(Window* window);
// True when the only top-level windows asked for could not get the memory for their pixels.
bool no_window_was_made_for_want_of_memory();
// Shows a top-level window's backend surface, making it first for a popup, which has one only
// while it is shown; hiding a popup destroys it.
void show_backend_surface(Window* window);
void hide_backend_surface(Window* window);
// Another client destroyed the window's surface (see window_tree.cpp for what follows).
void surface_destroyed_by_desktop(Window* window);
// Removes every window without sending messages (tests start afresh).
void drop_all_windows();
bool is_descendant(const Window* ancestor, const Window* window);
// Calls fn(window) for the window and its descendants, parents before children.
template <class Fn>
void for_each_in_tree(Window* window, Fn&& fn) {
    fn(window);
    for (Window* child : window->children)
        for_each_in_tree(child, fn);
}
// True when the window and all its ancestors are visible and none is minimised, or the window
// itself is a minimised window's caption bar.
bool is_showing(const Window* window);

// --- Geometry ----------------------------------------------------------------------------------
RECT client_rect_local(const Window* window);  // (0, 0, width, height)
// Moves and sizes a window (target in parent client coordinates) with the messages SetWindowPos
// sends. `flags` are SWP_ flags; the SWP_NOMOVE/NOSIZE bits are worked out from the rectangle.
void apply_window_rect(Window* w, const RECT& target, UINT flags);
// Sends WM_SIZE with the size type the show state asks for, and the client size.
void send_size(Window* window);
void send_move(Window* window);
// Gives a top-level window its pixels and backend surface, keeping what was drawn where it fits
// (unless told not to).
void fit_surface(Window* window, bool keep_pixels = true);
// The device size of a top-level window's backing store at `scale`: its own size, capped far
// beyond the screen.
SIZE surface_extent(const Window* window, const DeviceScale& scale);
// The desktop moved a top-level window by itself: update the record and send the messages.
void note_backend_move(Window* window, POINT top_left);
// The desktop sized a top-level window by itself: the same, keeping its top-left corner.
void note_backend_resize(Window* window, SIZE size);

// Gives the desktop the window's icon (every image it has).
void show_desktop_icon(Window* window, HICON icon);

// --- Show states -------------------------------------------------------------------------------
// The backend minimised or restored the window by itself: change the state without telling it.
void apply_backend_minimized(Window* window, bool minimized);
void apply_backend_maximized(Window* window);
// The screen or its work area changed: maximised windows and caption bars take their new places.
void fit_to_display();
// Asks the window for its size limits (WM_GETMINMAXINFO), starting from the work area.
MINMAXINFO query_min_max_info(Window* window);
// A width and height brought within the minimum and maximum tracking sizes; the minimum wins
// where a program gave a maximum below it.
SIZE within_tracking_limits(SIZE size, const MINMAXINFO& limits);
// Hides without WM_SHOWWINDOW (destruction, and the last step of hiding).
void hide_quietly(Window* window);
// Sets WS_VISIBLE, shows the surface and has everything in the window drawn (the step of
// showing between WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED).
void reveal(Window* window);

// --- Queue -------------------------------------------------------------------------------------
void drop_messages_for(HWND hwnd);
void reset_queue();
bool has_posted_work();  // posted messages or a quit
// The backend events waiting to be handled are taken into the queue.
void drain_backend_events();
void handle_backend_event(const Event& event);
void reset_session();
// The session is ending (a signal): close the active window, or quit when nothing closes.
void end_session();

// --- Painting ----------------------------------------------------------------------------------
bool needs_paint(const Window* window);
// The next window, parents before children, that is showing and has something to paint.
Window* next_window_to_paint(HWND filter);
void mark_paint_retrieved(Window* window);
void paint_pending_frames();
void validate_all(Window* window);
void release_dcs_of(HWND hwnd);  // a window going away takes its DCs with it
void reset_paint();

// --- Timers ------------------------------------------------------------------------------------
bool next_timer_message(MSG& msg, HWND filter, bool remove);
int next_timer_timeout_ms();  // -1 when no timer is running
void kill_timers_of(HWND hwnd);
size_t live_timer_count();
void reset_timers();

// --- Process -----------------------------------------------------------------------------------
void reset_started();

}  // namespace plat
