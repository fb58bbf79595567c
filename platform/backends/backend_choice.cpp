#include "backends/backend_choice.h"

#include <string_view>

namespace plat {

BackendChoice choose_backend(const char* forced, const char* wayland_display) {
    BackendChoice choice;
    const std::string_view asked = forced ? forced : "";
    if (asked == "headless") {
        choice.first = BackendKind::Headless;
    } else if (asked == "wayland") {
        choice.first = BackendKind::Wayland;
    } else if (asked == "x11") {
        choice.first = BackendKind::X11;
    } else if (!asked.empty()) {
        choice.first = BackendKind::None;
        choice.error = "PLAT_BACKEND=" + std::string(asked) + " names no backend; use x11, wayland or headless";
    } else if (wayland_display && *wayland_display) {
        // A Wayland session still runs X clients through XWayland when the compositor lacks
        // what we need.
        choice.first = BackendKind::Wayland;
        choice.fallback = BackendKind::X11;
    }
    return choice;
}

}  // namespace plat
