// The seam between the program and its accessibility module. ATK, GLib and D-Bus live in the
// module (vandrell-accessibility.so), which the program loads only when the session has a bus to
// ask whether assistive technologies are on: a program nobody reads out maps none of them, which
// saves a quarter of its start-up and a third of its memory. The program's own copies of the
// functions in accessibility.h and accessible_events.h hand each call on to the module's.
#pragma once

#include <windows.h>

// Every event of accessible_events.h: its name, its parameters and the arguments passing them on.
// A new event is one more line here.
#define PLAT_ACCESSIBLE_EVENTS(X)                                                    \
    X(accessible_focus, (HWND hwnd, bool focused), (hwnd, focused))                  \
    X(accessible_activated, (HWND hwnd, bool active), (hwnd, active))                \
    X(accessible_shown, (HWND hwnd, bool shown), (hwnd, shown))                      \
    X(accessible_destroyed, (HWND hwnd), (hwnd))                                     \
    X(accessible_text_changed, (HWND hwnd), (hwnd))                                  \
    X(accessible_selection_changed, (HWND hwnd, int old, int now), (hwnd, old, now)) \
    X(accessible_expanded, (HWND hwnd, bool expanded), (hwnd, expanded))             \
    X(accessible_menu_hot, (HWND popup, int old, int now), (popup, old, now))        \
    X(accessible_modal, (HWND hwnd, bool modal), (hwnd, modal))                      \
    X(accessible_bounds_changed, (HWND hwnd), (hwnd))

namespace plat {

struct AccessibilityModule {
    void (*start)();
    bool (*running)();
// `params` is the parenthesised parameter list itself, so it cannot be wrapped again.
#define PLAT_ACCESSIBLE_EVENT_FIELD(name, params, args) void(*name) params;  // NOLINT(bugprone-macro-parentheses)
    PLAT_ACCESSIBLE_EVENTS(PLAT_ACCESSIBLE_EVENT_FIELD)
#undef PLAT_ACCESSIBLE_EVENT_FIELD
};

}  // namespace plat

// The module's one entry point, found by name when it is loaded.
extern "C" const plat::AccessibilityModule* vandrell_accessibility_module();
