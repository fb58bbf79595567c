// State shared by the parts of input handling (routing, keys, capture, focus and activation,
// the caret) and the helpers they call on each other. Everything here runs on the one GUI thread.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "backends/backend.h"
#include "core/input_state.h"
#include "core/window.h"

namespace plat::input {

struct SharedState {
    KeyState keys;
    DoubleClickDetector clicks;
    Window* capture = nullptr;
    Window* focus = nullptr;
    Window* active = nullptr;
    bool application_active = false;  // one of our windows is the desktop's active one
    POINT pointer{0, 0};              // where the last handled mouse event put the pointer (screen)
    bool alt_alone = false;           // Alt went down and no other key since: its release opens the menu bar
    MSG last_key_msg{};               // the last key message handed out, and the text its key typed
    std::string last_key_text;
};
SharedState& state();
// Drops every queued backend event unread.
void clear_raw_events();

// Visible top-level windows, topmost first.
std::vector<Window*> visible_top_levels();
// True when `node` is `ancestor` or lies inside it.
bool is_within(const Window* node, const Window* ancestor);

// Tells every top-level window (WM_ACTIVATEAPP) that the program became active or stopped being
// active, when it changed; `leaving` hears nothing (a window on its way out).
void tell_application_activation(bool active, const Window* leaving = nullptr);

// Hands the capture to `window` (null releases it), telling the window that loses it.
void change_capture(Window* window);

// Moves the keyboard focus without activating anything; sends WM_KILLFOCUS and WM_SETFOCUS.
void change_focus(Window* window);
// What DefWindowProcA's WM_ACTIVATE keeps: the focused child of a top-level while it is
// inactive, given back when it is activated again (false when there is none to give back).
void remember_focus(Window* top);
bool restore_focus(Window* top);
void forget_remembered_focus(Window* window);
void reset_remembered_focus();

// The top-level that should become active when `leaving` goes away: its owner, else the topmost
// other visible, enabled top-level.
Window* successor_of(Window* leaving);
// An enabled, visible top-level that `window` owns (a modal dialog over a disabled owner).
Window* enabled_popup_of(Window* window);

// Alt+Tab where no window manager switches windows: the layer activates the next application
// window in the stacking order (the last one with Shift), or the active one again when it is the
// only one, restoring it if it is minimised. False when no window may be switched to.
bool switch_windows(bool backwards);

// Translations of backend events into messages; false when the event produces none.
bool translate_mouse_event(const Event& event, MSG& msg);
bool translate_key_event(const Event& event, MSG& msg);
// A key that went up unseen (EventType::KeyLost): the key state forgets it; no message.
void forget_key(const Event& event);
bool translate_text_event(const Event& event, MSG& msg);
// Focus changes of the desktop and close requests.
bool translate_desktop_event(const Event& event, MSG& msg);

// The top-level window showing a backend surface, or null.
Window* window_of_surface(SurfaceId surface);

// Forgets what the caret knew about a dying window.
void forget_caret_owner(Window* window);
void reset_caret();
void reset_cursor();
// Forgets the pressed caption box of a dying window.
void forget_caption_press(Window* window);

}  // namespace plat::input
