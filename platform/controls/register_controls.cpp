// Registers the platform's control classes. One line per class; each control's window procedure
// lives in its own file.
#include "controls/controls.h"

#include "controls/control_procs.h"
#include "core/window_manager.h"

namespace plat::controls {

namespace {

// Every control keeps a pointer to its state in the first bytes of its window extra.
constexpr int kStatePointerBytes = sizeof(void*);

void register_class(const char* name, WNDPROC proc, UINT style, int window_extra, LPCSTR cursor = IDC_ARROW) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = window_extra;
    wc.hCursor = LoadCursorA(nullptr, cursor);
    wc.lpszClassName = name;
    register_system_class(wc);
}

}  // namespace

void register_control_classes() {
    register_class("Static", static_proc, CS_DBLCLKS, kStatePointerBytes);
    register_class("Button", button_proc, CS_DBLCLKS, kStatePointerBytes);        // a double click is a second press
    register_class("ScrollBar", scrollbar_proc, CS_DBLCLKS, kStatePointerBytes);  // a double click is a second press
    register_class("ListBox", listbox_proc, CS_DBLCLKS, kStatePointerBytes);
    register_class("ComboLBox", combo_list_proc, CS_DBLCLKS | CS_SAVEBITS, kStatePointerBytes);
    register_class("Edit", edit_proc, CS_DBLCLKS, kStatePointerBytes, IDC_IBEAM);
    register_class("ComboBox", combobox_proc, CS_DBLCLKS, kStatePointerBytes);
    register_class("#32768", menu_proc, CS_DBLCLKS | CS_SAVEBITS, kStatePointerBytes);  // popup menus
}

}  // namespace plat::controls
