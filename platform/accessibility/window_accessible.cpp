#include "accessibility/window_accessible.h"

#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "accessibility/atk_answers.h"
#include "accessibility/item_accessible.h"
#include "accessibility/item_parts.h"
#include "accessibility/screen_extents.h"
#include "accessibility/window_roles.h"
#include "accessibility/window_text.h"
#include "core/core_internal.h"
#include "core/window.h"
#include "core/window_manager.h"

// The GObject types: one for windows, one for the application. Their C names follow GObject's
// conventions because the type system builds them from these.
struct PlatWindowAccessible {
    AtkObject parent;
    HWND hwnd;
    char* name;  // the last name and description handed out, kept alive for the caller
    char* description;
    char* text;  // an edit's contents as last told, to say what a change removed
};
struct PlatWindowAccessibleClass {
    AtkObjectClass parent_class;
};
// Lists and combo boxes: the selection interface on top.
struct PlatSelectableAccessible {
    PlatWindowAccessible parent;
};
struct PlatSelectableAccessibleClass {
    PlatWindowAccessibleClass parent_class;
};
struct PlatAppAccessible {
    AtkObject parent;
};
struct PlatAppAccessibleClass {
    AtkObjectClass parent_class;
};

namespace plat {
namespace {

std::unordered_map<HWND, AtkObject*>& objects() {
    static std::unordered_map<HWND, AtkObject*> map;
    return map;
}

HWND hwnd_of(AtkObject* object);

// The child windows an assistive technology sees: the showing ones, in the window's own order.
std::vector<Window*> showing_children(HWND hwnd) {
    std::vector<Window*> shown;
    if (const Window* window = window_from_handle(hwnd))
        for (Window* child : window->children)
            if (child->visible() && !child->destroying) shown.push_back(child);
    return shown;
}

// The top-level windows that are the application's children. A combo box's list is its combo
// box's child instead, dropped or not, as a toolkit's combo box holds its popup.
std::vector<Window*> accessible_top_levels() {
    std::vector<Window*> shown;
    for (Window* window : top_level_windows())
        if (window->visible() && !window->destroying && !combo_of_list(window->handle)) shown.push_back(window);
    return shown;
}

// An object's children in order: its items (a list's, a menu's), its showing child windows, and
// for a combo box the list it drops.
struct Children {
    int items = 0;
    std::vector<Window*> windows;
    HWND list = nullptr;

    explicit Children(HWND hwnd)
        : items(item_count(hwnd)), windows(showing_children(hwnd)), list(list_of_combo(hwnd)) {}
    gint count() const { return items + static_cast<gint>(windows.size()) + (list ? 1 : 0); }
};

AtkObject* child_at(HWND hwnd, gint i) {
    const Children children(hwnd);
    if (i < 0 || i >= children.count()) return nullptr;
    if (i < children.items) return item_accessible(hwnd, i);
    const auto window = static_cast<size_t>(i - children.items);
    if (window < children.windows.size()) return accessible_for(children.windows[window]->handle);
    return accessible_for(children.list);
}

gint index_among_children(HWND parent, const Window* window) {
    const Children children(parent);
    if (window->handle == children.list) return children.count() - 1;
    for (size_t i = 0; i < children.windows.size(); ++i)
        if (children.windows[i] == window) return children.items + static_cast<gint>(i);
    return -1;
}

// --- Action: a push button's press does what a click does; a combo box's drops or closes its list
bool has_press(HWND hwnd) {
    const AtkRole role = role_of_window(hwnd);
    return role == ATK_ROLE_PUSH_BUTTON || role == ATK_ROLE_COMBO_BOX;
}

gboolean do_action(AtkAction* action, gint i) {
    HWND hwnd = hwnd_of(ATK_OBJECT(action));
    if (i != 0 || !has_press(hwnd) || !IsWindowEnabled(hwnd)) return FALSE;
    // Posted, so that a dialog the press opens runs its loop after the reply has gone out.
    if (role_of_window(hwnd) == ATK_ROLE_PUSH_BUTTON) return PostMessageA(hwnd, BM_CLICK, 0, 0);
    const bool dropped = SendMessageA(hwnd, CB_GETDROPPEDSTATE, 0, 0) != 0;
    return PostMessageA(hwnd, CB_SHOWDROPDOWN, dropped ? FALSE : TRUE, 0);
}
gint get_n_actions(AtkAction* action) {
    return has_press(hwnd_of(ATK_OBJECT(action))) ? 1 : 0;
}
const gchar* get_action_name(AtkAction*, gint i) {
    return i == 0 ? "press" : nullptr;
}
void action_init(AtkActionIface* iface) {
    iface->do_action = do_action;
    iface->get_n_actions = get_n_actions;
    iface->get_name = get_action_name;
}

// --- Component: where the window is on the screen, in the display's pixels ---------------------
void get_extents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height, AtkCoordType coords) {
    HWND hwnd = hwnd_of(ATK_OBJECT(component));
    const Window* window = window_from_handle(hwnd);
    AtkRectangle box{0, 0, 0, 0};
    if (window) box = device_extents(hwnd, window_rect_on_screen(window), coords);
    put_extents(box, x, y, width, height);
}
// Top-level windows' activate and deactivate signals come with the interface; it has no methods.
void window_iface_init(AtkWindowIface*) {}

void component_init(AtkComponentIface* iface) {
    iface->get_extents = get_extents;
}

}  // namespace
}  // namespace plat

extern "C" {
static void plat_window_accessible_init(PlatWindowAccessible*) {}
static void plat_window_accessible_class_init(PlatWindowAccessibleClass* klass);
static void plat_selectable_accessible_init(PlatSelectableAccessible*) {}
static void plat_selectable_accessible_class_init(PlatSelectableAccessibleClass*) {}
static void plat_app_accessible_init(PlatAppAccessible*) {}
static void plat_app_accessible_class_init(PlatAppAccessibleClass* klass);
}

G_DEFINE_TYPE_WITH_CODE(PlatWindowAccessible, plat_window_accessible, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, plat::component_init)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, plat::action_init)
                                G_IMPLEMENT_INTERFACE(ATK_TYPE_TEXT, plat::text_iface_init)
                                    G_IMPLEMENT_INTERFACE(ATK_TYPE_EDITABLE_TEXT, plat::editable_text_iface_init)
                                        G_IMPLEMENT_INTERFACE(ATK_TYPE_WINDOW, plat::window_iface_init))
G_DEFINE_TYPE_WITH_CODE(PlatSelectableAccessible, plat_selectable_accessible, plat_window_accessible_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_SELECTION, plat::selection_iface_init))
G_DEFINE_TYPE(PlatAppAccessible, plat_app_accessible, ATK_TYPE_OBJECT)

namespace plat {
namespace {

PlatWindowAccessible* as_window(AtkObject* object) {
    return reinterpret_cast<PlatWindowAccessible*>(object);
}

HWND hwnd_of(AtkObject* object) {
    return as_window(object)->hwnd;
}

const gchar* window_get_name(AtkObject* object) {
    // A name set through ATK (by the program or a tool) wins over the derived one.
    if (object->name) return object->name;
    PlatWindowAccessible* self = as_window(object);
    return keep_copy(self->name, name_of_window(self->hwnd));
}

const gchar* window_get_description(AtkObject* object) {
    if (object->description) return object->description;
    PlatWindowAccessible* self = as_window(object);
    return keep_copy(self->description, description_of_window(self->hwnd));
}

AtkRole window_get_role(AtkObject* object) {
    return role_of_window(hwnd_of(object));
}

AtkObject* window_get_parent(AtkObject* object) {
    return accessible_parent(hwnd_of(object));
}

gint window_get_n_children(AtkObject* object) {
    return Children(hwnd_of(object)).count();
}

AtkObject* window_ref_child(AtkObject* object, gint i) {
    AtkObject* child = child_at(hwnd_of(object), i);
    return child ? ATK_OBJECT(g_object_ref(child)) : nullptr;
}

gint window_get_index_in_parent(AtkObject* object) {
    const Window* window = window_from_handle(hwnd_of(object));
    if (!window) return -1;
    if (HWND combo = combo_of_list(window->handle)) return index_among_children(combo, window);
    if (window->parent) return index_among_children(window->parent->handle, window);
    const std::vector<Window*> tops = accessible_top_levels();
    for (size_t i = 0; i < tops.size(); ++i)
        if (tops[i] == window) return static_cast<gint>(i);
    return -1;
}

AtkStateSet* window_ref_state_set(AtkObject* object) {
    AtkStateSet* set = atk_state_set_new();
    add_window_states(hwnd_of(object), set);
    return set;
}

void window_finalize(GObject* object) {
    g_free(as_window(ATK_OBJECT(object))->name);
    g_free(as_window(ATK_OBJECT(object))->description);
    g_free(as_window(ATK_OBJECT(object))->text);
    G_OBJECT_CLASS(plat_window_accessible_parent_class)->finalize(object);
}

const gchar* app_get_name(AtkObject* object) {
    if (object->name) return object->name;
    const char* name = g_get_prgname();
    return name ? name : "";
}

gint app_get_n_children(AtkObject*) {
    return static_cast<gint>(accessible_top_levels().size());
}

AtkObject* app_ref_child(AtkObject*, gint i) {
    const std::vector<Window*> tops = accessible_top_levels();
    if (i < 0 || i >= static_cast<gint>(tops.size())) return nullptr;
    return ATK_OBJECT(g_object_ref(accessible_for(tops[static_cast<size_t>(i)]->handle)));
}

}  // namespace

HWND accessible_hwnd(AtkObject* object) {
    return as_window(object)->hwnd;
}

void accessible_text_replaced(AtkObject* object) {
    PlatWindowAccessible* self = as_window(object);
    const int length = GetWindowTextLengthA(self->hwnd);
    const gint old_length = self->text ? static_cast<gint>(strlen(self->text)) : 0;
    g_free(self->text);
    self->text = static_cast<char*>(g_malloc(static_cast<gsize>(length) + 1));
    GetWindowTextA(self->hwnd, self->text, length + 1);
    if (old_length > 0) g_signal_emit_by_name(object, "text-changed::delete", 0, old_length);
    if (length > 0) g_signal_emit_by_name(object, "text-changed::insert", 0, static_cast<gint>(strlen(self->text)));
}

AtkObject* accessible_parent(HWND hwnd) {
    const Window* window = window_from_handle(hwnd);
    if (!window) return nullptr;
    if (HWND combo = combo_of_list(hwnd)) return accessible_for(combo);
    return window->parent ? accessible_for(window->parent->handle) : application_accessible();
}

AtkObject* accessible_for(HWND hwnd) {
    if (!window_from_handle(hwnd)) return nullptr;
    AtkObject*& slot = objects()[hwnd];
    if (!slot) {
        const AtkRole role = role_of_window(hwnd);
        const bool selectable = role == ATK_ROLE_LIST || role == ATK_ROLE_COMBO_BOX;
        slot = ATK_OBJECT(g_object_new(
            selectable ? plat_selectable_accessible_get_type() : plat_window_accessible_get_type(), nullptr));
        as_window(slot)->hwnd = hwnd;
        slot->role = role;
        slot->layer = window_from_handle(hwnd)->parent ? ATK_LAYER_WIDGET : ATK_LAYER_WINDOW;
    }
    return slot;
}

AtkObject* existing_accessible(HWND hwnd) {
    const auto found = objects().find(hwnd);
    return found == objects().end() ? nullptr : found->second;
}

void forget_accessible(HWND hwnd) {
    const auto found = objects().find(hwnd);
    if (found == objects().end()) return;
    AtkObject* object = found->second;
    objects().erase(found);
    forget_items(hwnd);
    as_window(object)->hwnd = nullptr;
    atk_object_notify_state_change(object, ATK_STATE_DEFUNCT, TRUE);
    g_object_unref(object);
}

AtkObject* application_accessible() {
    static AtkObject* root = [] {
        AtkObject* object = ATK_OBJECT(g_object_new(plat_app_accessible_get_type(), nullptr));
        object->role = ATK_ROLE_APPLICATION;
        return object;
    }();
    return root;
}

}  // namespace plat

static void plat_window_accessible_class_init(PlatWindowAccessibleClass* klass) {
    AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
    atk->get_name = plat::window_get_name;
    atk->get_description = plat::window_get_description;
    atk->get_role = plat::window_get_role;
    atk->get_parent = plat::window_get_parent;
    atk->get_n_children = plat::window_get_n_children;
    atk->ref_child = plat::window_ref_child;
    atk->get_index_in_parent = plat::window_get_index_in_parent;
    atk->ref_state_set = plat::window_ref_state_set;
    G_OBJECT_CLASS(klass)->finalize = plat::window_finalize;
}

static void plat_app_accessible_class_init(PlatAppAccessibleClass* klass) {
    AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
    atk->get_name = plat::app_get_name;
    atk->get_n_children = plat::app_get_n_children;
    atk->ref_child = plat::app_ref_child;
}
