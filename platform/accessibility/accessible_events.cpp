#include "accessibility/accessible_events.h"

#include <atk/atk.h>

#include <string>

#include "accessibility/accessibility.h"
#include "accessibility/window_accessible.h"
#include "accessibility/window_roles.h"
#include "core/window.h"

namespace plat {
namespace {

HWND g_focused = nullptr;  // the window last reported focused, so one change is told once

AtkObject* parent_accessible(const Window* window) {
    return window->parent ? accessible_for(window->parent->handle) : application_accessible();
}

void tell_focus(AtkObject* object) {
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    atk_focus_tracker_notify(object);
    G_GNUC_END_IGNORE_DEPRECATIONS
}

}  // namespace

void accessible_focus(HWND hwnd, bool focused) {
    if (!accessibility_running()) return;
    if (focused == (g_focused == hwnd)) return;
    AtkObject* object = accessible_for(hwnd);
    if (!object) return;
    if (focused) {
        if (AtkObject* old = g_focused ? existing_accessible(g_focused) : nullptr)
            atk_object_notify_state_change(old, ATK_STATE_FOCUSED, FALSE);
        g_focused = hwnd;
        atk_object_notify_state_change(object, ATK_STATE_FOCUSED, TRUE);
        tell_focus(object);
    } else {
        g_focused = nullptr;
        atk_object_notify_state_change(object, ATK_STATE_FOCUSED, FALSE);
    }
}

void accessible_activated(HWND hwnd, bool active) {
    if (!accessibility_running()) return;
    AtkObject* object = accessible_for(hwnd);
    if (!object) return;
    atk_object_notify_state_change(object, ATK_STATE_ACTIVE, active);
    g_signal_emit_by_name(object, active ? "activate" : "deactivate");
}

void accessible_shown(HWND hwnd, bool shown) {
    if (!accessibility_running()) return;
    const Window* window = window_from_handle(hwnd);
    AtkObject* object = accessible_for(hwnd);
    if (!window || !object) return;
    atk_object_notify_state_change(object, ATK_STATE_VISIBLE, shown);
    atk_object_notify_state_change(object, ATK_STATE_SHOWING, shown);
    const gint index = shown ? atk_object_get_index_in_parent(object) : -1;
    g_signal_emit_by_name(parent_accessible(window), shown ? "children-changed::add" : "children-changed::remove",
                          index, object);
}

void accessible_destroyed(HWND hwnd) {
    if (g_focused == hwnd) g_focused = nullptr;
    if (!accessibility_running()) return;
    AtkObject* object = existing_accessible(hwnd);
    const Window* window = window_from_handle(hwnd);
    if (object && window && window->visible())
        g_signal_emit_by_name(parent_accessible(window), "children-changed::remove", -1, object);
    forget_accessible(hwnd);
}

void accessible_text_changed(HWND hwnd) {
    if (!accessibility_running()) return;
    AtkObject* object = existing_accessible(hwnd);
    if (!object) return;
    if (role_of_window(hwnd) == ATK_ROLE_ENTRY) {
        accessible_text_replaced(object);
        return;
    }
    g_object_notify(G_OBJECT(object), "accessible-name");
}

}  // namespace plat
