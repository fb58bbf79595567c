// A list's items and the selection of lists and combo boxes, read and changed through the list
// box messages. A combo box's selection is its list's: the item indices are the same, and
// choosing one goes through the combo box, so that its field and its parent hear of it as when
// the user clicks the item.
#include <strings.h>

#include <algorithm>
#include <string>

#include "accessibility/item_accessible.h"
#include "accessibility/item_parts.h"
#include "accessibility/window_roles.h"
#include "accessibility/window_text.h"
#include "controls/combo_list.h"

namespace plat {
namespace {

bool class_named(HWND hwnd, const char* name) {
    char found[32] = "";
    GetClassNameA(hwnd, found, sizeof found);
    return strcasecmp(found, name) == 0;
}

int current_item(HWND list) {
    return list ? static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0)) : -1;
}

bool item_in_view(HWND list, int index) {
    RECT item = list_item_rect(list, index);
    RECT client{0, 0, 0, 0};
    GetClientRect(list, &client);
    MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&client), 2);
    RECT both{0, 0, 0, 0};
    return IntersectRect(&both, &item, &client) != FALSE;
}

// The list an object's selection is about: its own, or for a combo box the one it drops.
HWND selection_list(AtkSelection* selection) {
    HWND hwnd = accessible_hwnd(ATK_OBJECT(selection));
    return role_of_window(hwnd) == ATK_ROLE_COMBO_BOX ? list_of_combo(hwnd) : hwnd;
}

gboolean add_selection(AtkSelection* selection, gint i) {
    return choose_list_item(selection_list(selection), i);
}

gboolean clear_selection(AtkSelection*) {
    return FALSE;  // a click cannot leave a list without its selected item either
}

AtkObject* ref_selection(AtkSelection* selection, gint i) {
    HWND list = selection_list(selection);
    AtkObject* item = i == 0 ? item_accessible(list, current_item(list)) : nullptr;
    return item ? ATK_OBJECT(g_object_ref(item)) : nullptr;
}

gint get_selection_count(AtkSelection* selection) {
    return current_item(selection_list(selection)) >= 0 ? 1 : 0;
}

gboolean is_child_selected(AtkSelection* selection, gint i) {
    return i >= 0 && i == current_item(selection_list(selection));
}

gboolean remove_selection(AtkSelection*, gint) {
    return FALSE;
}

gboolean select_all_selection(AtkSelection*) {
    return FALSE;  // single-selection lists only
}

}  // namespace

HWND list_of_combo(HWND combo) {
    if (!class_named(combo, "ComboBox")) return nullptr;
    return reinterpret_cast<HWND>(SendMessageA(combo, controls::kComboGetList, 0, 0));
}

HWND combo_of_list(HWND list) {
    if (!class_named(list, "ComboLBox")) return nullptr;
    return reinterpret_cast<HWND>(SendMessageA(list, controls::kComboListGetCombo, 0, 0));
}

int list_item_count(HWND list) {
    return std::max(0, static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0)));
}

std::string list_item_text(HWND list, int index) {
    const auto length = static_cast<int>(SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0));
    if (length <= 0) return {};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

// Items out of the list's view are there but not showing, as rows scrolled away in a toolkit's
// list are.
void add_list_item_states(HWND list, int index, AtkStateSet* set) {
    if (IsWindowEnabled(list)) {
        atk_state_set_add_state(set, ATK_STATE_ENABLED);
        atk_state_set_add_state(set, ATK_STATE_SENSITIVE);
    }
    atk_state_set_add_state(set, ATK_STATE_SELECTABLE);
    if (IsWindowVisible(list) && item_in_view(list, index)) {
        atk_state_set_add_state(set, ATK_STATE_VISIBLE);
        atk_state_set_add_state(set, ATK_STATE_SHOWING);
    }
    if (index == current_item(list)) atk_state_set_add_state(set, ATK_STATE_SELECTED);
}

RECT list_item_rect(HWND list, int index) {
    RECT rect{0, 0, 0, 0};
    if (SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect)) == LB_ERR)
        return RECT{0, 0, 0, 0};
    MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

bool choose_list_item(HWND list, int index) {
    if (!list || index < 0 || index >= list_item_count(list) || !IsWindowEnabled(list)) return false;
    if (HWND combo = combo_of_list(list))
        return IsWindowEnabled(combo) && SendMessageA(combo, controls::kComboChoose, static_cast<WPARAM>(index), 0);
    const bool changed = index != current_item(list);
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    if (changed && (GetWindowLongA(list, GWL_STYLE) & LBS_NOTIFY))
        SendMessageA(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(list));
    return true;
}

void selection_iface_init(AtkSelectionIface* iface) {
    iface->add_selection = add_selection;
    iface->clear_selection = clear_selection;
    iface->ref_selection = ref_selection;
    iface->get_selection_count = get_selection_count;
    iface->is_child_selected = is_child_selected;
    iface->remove_selection = remove_selection;
    iface->select_all_selection = select_all_selection;
}

}  // namespace plat
