// Internal interface of the window manager, shared by its parts (windows and painting, the
// message queue, input routing, focus, non-client handling) and used by controls and dialogs
// where the public API has no equivalent.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "backends/backend.h"
#include "core/window.h"

namespace plat {

// --- Platform life -----------------------------------------------------------------------------
// Starts the platform on the current backend (opens nothing itself) the first time it is needed:
// registers the system classes. Safe to call more than once.
void ensure_platform_started();
// Destroys every window, class, timer and queued message (tests).
void reset_window_manager();
// Destroys every top-level window that is still open, with the messages DestroyWindow sends, as
// the native system does when the thread that made them ends.
void destroy_all_windows();

// --- Geometry ----------------------------------------------------------------------------------
RECT window_rect_on_screen(const Window* window);
RECT client_rect_on_screen(const Window* window);
POINT client_to_screen(const Window* window, POINT point);
POINT screen_to_client(const Window* window, POINT point);
// The outer rectangle of a window in the coordinates of its top-level window's surface.
RECT window_rect_on_surface(const Window* window);
// The part of the window's client area that can show on screen: its client rectangle clipped by
// every ancestor's client area, in surface coordinates.
RECT visible_client_on_surface(const Window* window);
// Recomputes `client` from the style through WM_NCCALCSIZE with a plain rectangle (creation).
void recalc_client(Window* window);
// The topmost showing top-level window whose outer rectangle holds the screen point, or null.
Window* top_level_at(POINT screen_point);
// The deepest showing, enabled-or-not descendant of `window` (or the window itself) whose outer
// rectangle holds the screen point, walking children topmost first. `skip` lets the caller pass
// over windows (for example those answering HTTRANSPARENT); null skips none.
Window* deepest_window_at(Window* window, POINT screen_point, const std::function<bool(Window*)>& skip = {});

// --- Messages ----------------------------------------------------------------------------------
LRESULT send_message(Window* window, UINT msg, WPARAM wParam, LPARAM lParam);
bool post_message(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Runs fn each time the message loop is about to wait for the backend, after painting and
// presenting. Used by the scenario harness.
void set_idle_hook(std::function<void()> hook);
// The WM_QUIT messages retrieved since the queue was last reset: how many, the code of the last,
// and whether one is posted and not yet retrieved. The scenario harness reads how a run ended.
struct QuitRecord {
    size_t taken = 0;
    int last_code = 0;
    bool pending = false;
};
QuitRecord quit_record();

// --- Painting ----------------------------------------------------------------------------------
void invalidate(Window* window, const RECT* rect, bool erase, bool include_children);
void invalidate_nonclient(Window* window);
// Tells the desktop that the window is modal for its owner while its modal loop runs.
void mark_modal(HWND hwnd, bool modal);
// The window's modal loop starts or ends: what assistive technologies are told as its modal state.
void set_modal_loop(HWND hwnd, bool running);
// Names the control the popup `hwnd` opens from (its rectangle in screen coordinates), for the
// desktop to keep the popup beside when it next shows.
void anchor_popup(HWND hwnd, const RECT& control_on_screen);
// Paints everything that is pending and presents the dirty parts of every top-level window.
void paint_and_present_all();

// --- Input (routing, capture, focus and activation) ---------------------------------------------
// Backend events the input router handles: mouse, keys, text, focus, close requests.
void push_input_event(const Event& event);
// Turns the oldest pending input event into a message for the window it goes to. Returns false
// when none is pending. May consume events that produce no message.
bool next_input_message(MSG& msg);
bool has_pending_input();
// Called when a window is destroyed, so focus, capture, activation and hover forget it.
void forget_window(Window* window);
void activate_window(Window* window, UINT how);  // WA_ACTIVE / WA_CLICKACTIVE
// The key text the last retrieved key message carried (for TranslateMessage).
std::string key_text_for(const MSG& msg);
// Called when a window is hidden: the focus and the capture leave it, and a hidden active
// top-level hands activation to its owner or the next visible window.
void window_hidden(Window* window);
// Forgets every queued event and all focus, capture, key, caret and activation state (tests;
// called by reset_window_manager).
void reset_input();
// The caret hides while its window paints (BeginPaint) and comes back after (EndPaint).
void caret_hide_for_paint(Window* window);
void caret_restore_after_paint(Window* window);

// --- Non-client --------------------------------------------------------------------------------
LRESULT default_nc_calc_size(Window* window, WPARAM wParam, LPARAM lParam);
LRESULT default_nc_hit_test(Window* window, POINT screen_point);
void paint_nonclient(Window* window);

// --- Window states -----------------------------------------------------------------------------
// Applies a show command, including minimise, maximise and restore, with the messages they send.
BOOL show_window(Window* window, int cmd);
// Moves a window to a new screen position without changing anything else (caption drags).
void move_top_level(Window* window, POINT top_left);

// --- Accounting (for tests) ---------------------------------------------------------------------
// Live cursors (defined by the cursor code) and live menus (defined by the menu code).
size_t live_cursor_count();
size_t live_menu_count();

// --- Menus --------------------------------------------------------------------------------------
// Destroys the window's copy of the system menu, if it made one (defined by the menu code).
void forget_system_menu(HWND hwnd);

// --- System classes ----------------------------------------------------------------------------
// Registers a class that every module can use ("Button", "Static", "#32770", ...).
ATOM register_system_class(const WNDCLASSEXA& wc);

}  // namespace plat
