#include "accessibility/window_roles.h"

#include <strings.h>

#include <string>

#include "accessibility/item_parts.h"
#include "core/window.h"

namespace plat {
namespace {

bool class_is(const Window* window, const char* name) {
    return window->cls && strcasecmp(window->cls->name.c_str(), name) == 0;
}

// Mnemonic ampersands are markup, not text; "&&" is one ampersand.
std::string without_mnemonics(const std::string& text) {
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        else if (text[i] == '&')
            continue;
        plain += text[i];
    }
    return plain;
}

bool takes_label_name(AtkRole role) {
    return role == ATK_ROLE_COMBO_BOX || role == ATK_ROLE_ENTRY || role == ATK_ROLE_LIST || role == ATK_ROLE_SCROLL_BAR;
}

bool showing(const Window* window) {
    for (; window; window = window->parent)
        if (!window->visible()) return false;
    return true;
}

bool is_push_button(const Window* window) {
    return class_is(window, "Button");
}

// The focus the user sees: the window with the keyboard focus, or a push button that draws the
// focus look because its window gave it that look while keeping the focus itself.
bool looks_focused(const Window* window) {
    if (GetFocus() == window->handle) return true;
    // A focus look in a window that is not the active one is no focus: the keyboard is elsewhere,
    // in the dialog the window opened, say, and a screen reader must find one focused object.
    const Window* top = window;
    while (top->parent)
        top = top->parent;
    return top->active && is_push_button(window) && (SendMessageA(window->handle, BM_GETSTATE, 0, 0) & BST_FOCUS) != 0;
}

bool focusable(const Window* window, AtkRole role) {
    if (!window->parent) return true;
    return role == ATK_ROLE_PUSH_BUTTON || role == ATK_ROLE_COMBO_BOX || role == ATK_ROLE_ENTRY ||
           role == ATK_ROLE_LIST || (window->style & WS_TABSTOP) != 0;
}

bool is_label(const Window* window) {
    return class_is(window, "Static") && window->visible() && !window->text.empty();
}

// The label that names a control: the nearest static text left of it on its row, as dialogs lay
// a label out before its box; failing that, the static just before it in the dialog's order.
const Window* row_label(const Window* control) {
    const RECT& box = control->rect;
    const Window* best = nullptr;
    for (const Window* sibling : control->parent->children) {
        if (!is_label(sibling)) continue;
        const RECT& r = sibling->rect;
        const LONG middle = (r.top + r.bottom) / 2;
        if (middle < box.top || middle >= box.bottom || r.right > box.left) continue;
        if (!best || r.right > best->rect.right) best = sibling;
    }
    if (best) return best;
    const std::vector<Window*>& siblings = control->parent->children;
    for (size_t i = 1; i < siblings.size(); ++i)
        if (siblings[i] == control && is_label(siblings[i - 1])) return siblings[i - 1];
    return nullptr;
}

// The heading of the control's column: the nearest static text above it that spans it.
const Window* column_heading(const Window* control) {
    const RECT& box = control->rect;
    const LONG middle = (box.left + box.right) / 2;
    const Window* best = nullptr;
    for (const Window* sibling : control->parent->children) {
        if (!is_label(sibling)) continue;
        const RECT& r = sibling->rect;
        if (r.bottom > box.top || middle < r.left || middle >= r.right) continue;
        if (!best || r.bottom > best->rect.bottom) best = sibling;
    }
    return best;
}

}  // namespace

AtkRole role_of_window(HWND hwnd) {
    const Window* window = window_from_handle(hwnd);
    if (!window) return ATK_ROLE_INVALID;
    if (!window->parent) {
        if (class_is(window, "#32770")) return ATK_ROLE_DIALOG;
        if (class_is(window, "#32768")) return ATK_ROLE_MENU;
        if (class_is(window, "ComboLBox")) return ATK_ROLE_LIST;
        return ATK_ROLE_FRAME;
    }
    if (class_is(window, "Button")) return ATK_ROLE_PUSH_BUTTON;  // the layer's buttons are push buttons
    if (class_is(window, "Static")) return ATK_ROLE_LABEL;
    if (class_is(window, "Edit")) return ATK_ROLE_ENTRY;
    if (class_is(window, "ComboBox")) return ATK_ROLE_COMBO_BOX;
    if (class_is(window, "ListBox") || class_is(window, "ComboLBox")) return ATK_ROLE_LIST;
    if (class_is(window, "ScrollBar")) return ATK_ROLE_SCROLL_BAR;
    return ATK_ROLE_PANEL;
}

std::string name_of_window(HWND hwnd) {
    const Window* window = window_from_handle(hwnd);
    if (!window) return {};
    // A combo box's list is named as its combo box.
    if (HWND combo = combo_of_list(hwnd)) return name_of_window(combo);
    const AtkRole role = role_of_window(hwnd);
    // An edit's text is its value, not its name.
    if (role != ATK_ROLE_ENTRY && role != ATK_ROLE_COMBO_BOX && !window->text.empty())
        return without_mnemonics(window->text);
    if (!window->parent || !takes_label_name(role)) return {};
    if (const Window* label = row_label(window)) return without_mnemonics(label->text);
    return {};
}

std::string description_of_window(HWND hwnd) {
    if (HWND combo = combo_of_list(hwnd)) return description_of_window(combo);
    const Window* window = window_from_handle(hwnd);
    if (!window || !window->parent || !takes_label_name(role_of_window(hwnd))) return {};
    const Window* heading = column_heading(window);
    return heading ? without_mnemonics(heading->text) : std::string();
}

void add_window_states(HWND hwnd, AtkStateSet* set) {
    const Window* window = window_from_handle(hwnd);
    if (!window || window->destroying) {
        atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
        return;
    }
    const AtkRole role = role_of_window(hwnd);
    if (window->enabled()) {
        atk_state_set_add_state(set, ATK_STATE_ENABLED);
        atk_state_set_add_state(set, ATK_STATE_SENSITIVE);
    }
    if (window->visible()) atk_state_set_add_state(set, ATK_STATE_VISIBLE);
    if (showing(window)) atk_state_set_add_state(set, ATK_STATE_SHOWING);
    if (focusable(window, role)) atk_state_set_add_state(set, ATK_STATE_FOCUSABLE);
    if (window->parent && looks_focused(window)) atk_state_set_add_state(set, ATK_STATE_FOCUSED);
    if (!window->parent && window->active) atk_state_set_add_state(set, ATK_STATE_ACTIVE);
    if (role == ATK_ROLE_PUSH_BUTTON && (window->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
        atk_state_set_add_state(set, ATK_STATE_DEFAULT);
    if (!window->parent && window->modal) atk_state_set_add_state(set, ATK_STATE_MODAL);
    if (role == ATK_ROLE_ENTRY) {
        atk_state_set_add_state(set, ATK_STATE_EDITABLE);
        atk_state_set_add_state(set, ATK_STATE_SINGLE_LINE);
    }
    if (role == ATK_ROLE_COMBO_BOX) {
        atk_state_set_add_state(set, ATK_STATE_EXPANDABLE);
        const bool dropped = SendMessageA(window->handle, CB_GETDROPPEDSTATE, 0, 0) != 0;
        atk_state_set_add_state(set, dropped ? ATK_STATE_EXPANDED : ATK_STATE_COLLAPSED);
    }
}

}  // namespace plat
