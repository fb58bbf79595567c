// The Wayland backend: the program as a client of the compositor named by WAYLAND_DISPLAY, on
// libwayland-client with xdg-shell, shared-memory buffers, libwayland-cursor and xkbcommon.
#pragma once

#include <memory>

#include "backends/backend.h"

namespace plat {

std::unique_ptr<Backend> make_wayland_backend();

}  // namespace plat
