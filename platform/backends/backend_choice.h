// Which backend the program opens: PLAT_BACKEND=x11|wayland|headless forces one; otherwise the
// Wayland compositor named by WAYLAND_DISPLAY when it answers and offers xdg_wm_base, else X11.
#pragma once

#include <string>

namespace plat {

enum class BackendKind { None, Headless, X11, Wayland };

struct BackendChoice {
    BackendKind first = BackendKind::X11;
    BackendKind fallback = BackendKind::None;  // tried when `first` does not open
    std::string error;                         // set when PLAT_BACKEND names no backend
};

// From the values of PLAT_BACKEND and WAYLAND_DISPLAY (null when unset).
BackendChoice choose_backend(const char* forced, const char* wayland_display);

}  // namespace plat
