// The system menu's hook. The menu itself arrives with the menu classes; until then opening it
// shows nothing, which is also what a window without a menu bar shows for F10 and a lone Alt.
#include "core/nonclient.h"

namespace plat {

void open_system_menu(Window* window, UINT command, LPARAM lParam) {
    (void)window;
    (void)command;
    (void)lParam;
}

}  // namespace plat
