// The process entry point: picks and opens the backend, then runs the program's WinMain with
// the command line after the program name.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "accessibility/accessibility.h"
#include "backends/backend.h"
#include "backends/backend_choice.h"
#include "backends/headless/headless_backend.h"
#include "backends/wayland/wl_backend.h"
#include "backends/x11/x11_backend.h"
#include "core/core_internal.h"
#include "core/session_signals.h"

namespace {

const char* base_name(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

std::string command_line(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    return line;
}

std::unique_ptr<plat::Backend> make_backend(plat::BackendKind kind) {
    switch (kind) {
        case plat::BackendKind::Headless:
            return plat::make_headless_backend();
        case plat::BackendKind::Wayland:
            return plat::make_wayland_backend();
        case plat::BackendKind::X11:
            return plat::make_x11_backend();
        case plat::BackendKind::None:
            break;
    }
    return nullptr;
}

// The chosen backend, opened; null with `error` filled when none opens.
std::unique_ptr<plat::Backend> open_backend(std::string& error) {
    const plat::BackendChoice choice =
        plat::choose_backend(std::getenv("PLAT_BACKEND"), std::getenv("WAYLAND_DISPLAY"));
    error = choice.error;
    for (plat::BackendKind kind : {choice.first, choice.fallback}) {
        std::unique_ptr<plat::Backend> backend = make_backend(kind);
        if (!backend) continue;
        std::string why;
        if (backend->open(why)) return backend;
        error = error.empty() ? why : error + "; " + why;
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    std::unique_ptr<plat::Backend> backend = open_backend(error);
    if (!backend) {
        std::fprintf(stderr,
                     "%s: cannot open a display (%s); set DISPLAY to an X server, for example DISPLAY=:0, or "
                     "WAYLAND_DISPLAY to a Wayland compositor\n",
                     base_name(argc > 0 ? argv[0] : "vandrell"), error.c_str());
        return 1;
    }
    plat::set_backend(std::move(backend));
    plat::watch_session_signals();
    plat::start_accessibility();
    std::string line = command_line(argc, argv);
    const int code = WinMain(GetModuleHandleA(nullptr), nullptr, line.data(), SW_SHOWDEFAULT);
    // A program that could not make its window for want of memory has said so; it did not run.
    const int exit_code = code == 0 && plat::no_window_was_made_for_want_of_memory() ? 1 : code;
    // The windows left are destroyed at exit; a display that is gone by then changes nothing.
    plat::note_program_leaving(exit_code);
    return exit_code;
}
