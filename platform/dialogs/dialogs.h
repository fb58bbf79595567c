// The dialog manager. The window manager registers the dialog class when it starts.
#pragma once

namespace plat::dialogs {

void register_dialog_class();  // "#32770", the standard dialog class

}  // namespace plat::dialogs
