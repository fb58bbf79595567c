#include "accessibility/item_accessible.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "accessibility/atk_answers.h"
#include "accessibility/item_parts.h"
#include "accessibility/screen_extents.h"
#include "accessibility/window_accessible.h"
#include "accessibility/window_roles.h"

// The GObject type of items. Its C names follow GObject's conventions because the type system
// builds them from these.
struct PlatItemAccessible {
    AtkObject parent;
    HWND container;
    int index;
    char* name;  // the last name handed out, kept alive for the caller
};
struct PlatItemAccessibleClass {
    AtkObjectClass parent_class;
};

namespace plat {
namespace {

std::unordered_map<HWND, std::vector<AtkObject*>>& items_by_container() {
    static std::unordered_map<HWND, std::vector<AtkObject*>> map;
    return map;
}

PlatItemAccessible* as_item(void* object) {
    return static_cast<PlatItemAccessible*>(object);
}

bool is_menu(HWND container) {
    return role_of_window(container) == ATK_ROLE_MENU;
}

bool is_list(HWND container) {
    return role_of_window(container) == ATK_ROLE_LIST;
}

// The item is gone when its container is, or when the list lost that many items since.
bool alive(const PlatItemAccessible* item) {
    return item->container && item->index < item_count(item->container);
}

// --- Component and action --------------------------------------------------------------------
void get_extents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height, AtkCoordType coords) {
    const PlatItemAccessible* item = as_item(component);
    AtkRectangle box{0, 0, 0, 0};
    if (alive(item)) box = device_extents(item->container, item_rect_on_screen(item->container, item->index), coords);
    put_extents(box, x, y, width, height);
}

void component_init(AtkComponentIface* iface) {
    iface->get_extents = get_extents;
}

gboolean do_action(AtkAction* action, gint i) {
    const PlatItemAccessible* item = as_item(action);
    return i == 0 && alive(item) && click_item(item->container, item->index);
}
gint get_n_actions(AtkAction* action) {
    const PlatItemAccessible* item = as_item(action);
    return alive(item) && item_has_click(item->container, item->index) ? 1 : 0;
}
const gchar* get_action_name(AtkAction*, gint i) {
    return i == 0 ? "click" : nullptr;
}
void action_init(AtkActionIface* iface) {
    iface->do_action = do_action;
    iface->get_n_actions = get_n_actions;
    iface->get_name = get_action_name;
}

}  // namespace
}  // namespace plat

extern "C" {
static void plat_item_accessible_init(PlatItemAccessible*) {}
static void plat_item_accessible_class_init(PlatItemAccessibleClass* klass);
}

G_DEFINE_TYPE_WITH_CODE(PlatItemAccessible, plat_item_accessible, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, plat::component_init)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, plat::action_init))

namespace plat {
namespace {

const gchar* item_get_name(AtkObject* object) {
    if (object->name) return object->name;
    PlatItemAccessible* item = as_item(object);
    return keep_copy(item->name, alive(item) ? item_name(item->container, item->index) : "");
}

AtkRole item_get_role(AtkObject* object) {
    const PlatItemAccessible* item = as_item(object);
    return alive(item) ? item_role(item->container, item->index) : object->role;
}

AtkObject* item_get_parent(AtkObject* object) {
    const PlatItemAccessible* item = as_item(object);
    return item->container ? accessible_for(item->container) : nullptr;
}

gint item_get_n_children(AtkObject*) {
    return 0;
}

AtkObject* item_ref_child(AtkObject*, gint) {
    return nullptr;
}

gint item_get_index_in_parent(AtkObject* object) {
    const PlatItemAccessible* item = as_item(object);
    return alive(item) ? item->index : -1;
}

AtkStateSet* item_ref_state_set(AtkObject* object) {
    AtkStateSet* set = atk_state_set_new();
    const PlatItemAccessible* item = as_item(object);
    if (alive(item))
        add_item_states(item->container, item->index, set);
    else
        atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
    return set;
}

void item_finalize(GObject* object) {
    g_free(as_item(object)->name);
    G_OBJECT_CLASS(plat_item_accessible_parent_class)->finalize(object);
}

}  // namespace

int item_count(HWND container) {
    if (is_list(container)) return list_item_count(container);
    if (is_menu(container)) return menu_item_count(container);
    return 0;
}

std::string item_name(HWND container, int index) {
    return is_menu(container) ? menu_item_text(container, index) : list_item_text(container, index);
}

AtkRole item_role(HWND container, int index) {
    return is_menu(container) ? menu_item_role(container, index) : ATK_ROLE_LIST_ITEM;
}

void add_item_states(HWND container, int index, AtkStateSet* set) {
    if (is_menu(container))
        add_menu_item_states(container, index, set);
    else
        add_list_item_states(container, index, set);
}

RECT item_rect_on_screen(HWND container, int index) {
    return is_menu(container) ? menu_item_rect(container, index) : list_item_rect(container, index);
}

// A menu's items other than separators click; so do a combo box's list items, which choose
// the item as a click does. A plain list's items are chosen through its selection.
bool item_has_click(HWND container, int index) {
    if (is_menu(container)) return menu_item_role(container, index) == ATK_ROLE_MENU_ITEM;
    return combo_of_list(container) != nullptr;
}

bool click_item(HWND container, int index) {
    if (!item_has_click(container, index)) return false;
    return is_menu(container) ? click_menu_item(container, index) : choose_list_item(container, index);
}

AtkObject* item_accessible(HWND container, int index) {
    if (index < 0 || index >= item_count(container)) return nullptr;
    std::vector<AtkObject*>& items = items_by_container()[container];
    if (items.size() <= static_cast<size_t>(index)) items.resize(static_cast<size_t>(index) + 1, nullptr);
    AtkObject*& slot = items[static_cast<size_t>(index)];
    if (!slot) {
        slot = ATK_OBJECT(g_object_new(plat_item_accessible_get_type(), nullptr));
        as_item(slot)->container = container;
        as_item(slot)->index = index;
        slot->role = item_role(container, index);
        slot->layer = is_menu(container) ? ATK_LAYER_POPUP : ATK_LAYER_WIDGET;
    }
    return slot;
}

AtkObject* existing_item(HWND container, int index) {
    const auto found = items_by_container().find(container);
    if (found == items_by_container().end() || index < 0 || static_cast<size_t>(index) >= found->second.size())
        return nullptr;
    return found->second[static_cast<size_t>(index)];
}

void forget_items(HWND container) {
    const auto found = items_by_container().find(container);
    if (found == items_by_container().end()) return;
    std::vector<AtkObject*> items = std::move(found->second);
    items_by_container().erase(found);
    for (AtkObject* item : items) {
        if (!item) continue;
        as_item(item)->container = nullptr;
        atk_object_notify_state_change(item, ATK_STATE_DEFUNCT, TRUE);
        g_object_unref(item);
    }
}

}  // namespace plat

static void plat_item_accessible_class_init(PlatItemAccessibleClass* klass) {
    AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
    atk->get_name = plat::item_get_name;
    atk->get_role = plat::item_get_role;
    atk->get_parent = plat::item_get_parent;
    atk->get_n_children = plat::item_get_n_children;
    atk->ref_child = plat::item_ref_child;
    atk->get_index_in_parent = plat::item_get_index_in_parent;
    atk->ref_state_set = plat::item_ref_state_set;
    G_OBJECT_CLASS(klass)->finalize = plat::item_finalize;
}
