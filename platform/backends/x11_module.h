// XCB, its extensions, xkbcommon-x11 and libXcursor (which brings Xlib) live in the X11 module
// (vandrell-x11.so), which the program loads only when it opens the X11 backend: a run on Wayland
// maps none of them, which saves it a sixth of its start-up.
#pragma once

#include <memory>
#include <string>

#include "backends/backend.h"

namespace plat {

// A new X11 backend from the module; null with `error` set when the module does not load.
std::unique_ptr<Backend> load_x11_backend(std::string& error);

}  // namespace plat

// The module's one entry point, found by name when it is loaded.
extern "C" plat::Backend* vandrell_x11_backend();
