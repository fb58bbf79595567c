// The platform's own window classes. The window manager registers them when it starts.
#pragma once

namespace plat::controls {

// "Static", "Button", "Edit", "ListBox", "ComboBox", "ComboLBox", "ScrollBar" and the popup menu.
void register_control_classes();

}  // namespace plat::controls
