// The backend that shows windows on a real display through SDL2 (X11, or Wayland when asked).
#pragma once

#include <memory>

#include "backends/backend.h"

namespace plat {

std::unique_ptr<Backend> make_sdl_backend();

}  // namespace plat
