// The process entry point: picks and opens the backend, then runs the program's WinMain with
// the command line after the program name.
#include <sys/resource.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "accessibility/accessibility.h"
#include "backends/backend.h"
#include "backends/backend_choice.h"
#include "backends/headless/headless_backend.h"
#include "backends/wayland/wl_backend.h"
#include "backends/x11_module.h"
#include "core/core_internal.h"
#include "core/session_signals.h"
#include "gdi/font.h"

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

// Null for no backend, or with `error` set when the backend's module does not load.
std::unique_ptr<plat::Backend> make_backend(plat::BackendKind kind, std::string& error) {
    switch (kind) {
        case plat::BackendKind::Headless:
            return plat::make_headless_backend();
        case plat::BackendKind::Wayland:
            return plat::make_wayland_backend();
        case plat::BackendKind::X11:
            return plat::load_x11_backend(error);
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
        std::string why;
        std::unique_ptr<plat::Backend> backend = make_backend(kind, why);
        if (backend && backend->open(why)) return backend;
        if (why.empty()) continue;
        error.append(error.empty() ? "" : "; ").append(why);
    }
    return nullptr;
}

// The descriptors the program may hold at once: the display, the signal pipe, with the
// accessibility bridge its two buses and GLib's wake-ups (ten at most, measured), and the files
// fontconfig and FreeType open while they read fonts.
constexpr rlim_t kDescriptorsNeeded = 16;

// A soft limit on open files below that is raised where the hard limit allows. Otherwise the
// program says so at once, rather than fail later where a library takes the blame (fontconfig
// without its configuration, a display without its socket).
bool enough_descriptors(std::string& error) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= kDescriptorsNeeded) return true;
    if (limit.rlim_max >= kDescriptorsNeeded) {
        limit.rlim_cur = kDescriptorsNeeded;
        if (setrlimit(RLIMIT_NOFILE, &limit) == 0) return true;
    }
    error = "the limit on open files is " + std::to_string(limit.rlim_cur) + " (ulimit -n), and the program needs " +
            std::to_string(kDescriptorsNeeded);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const char* program = base_name(argc > 0 ? argv[0] : "vandrell");
    std::string error;
    if (!enough_descriptors(error)) {
        std::fprintf(stderr, "%s: %s\n", program, error.c_str());
        return 1;
    }
    plat::set_work_while_connecting(plat::gdi::load_stock_faces);
    std::unique_ptr<plat::Backend> backend = open_backend(error);
    if (!backend) {
        std::fprintf(stderr,
                     "%s: cannot open a display (%s); set DISPLAY to an X server, for example DISPLAY=:0, or "
                     "WAYLAND_DISPLAY to a Wayland compositor\n",
                     program, error.c_str());
        return 1;
    }
    plat::set_backend(std::move(backend));
    plat::run_work_while_connecting();
    plat::watch_session_signals();
    plat::start_accessibility();
    std::string line = command_line(argc, argv);
    int code = 0;
    try {
        code = WinMain(GetModuleHandleA(nullptr), nullptr, line.data(), SW_SHOWDEFAULT);
    } catch (const std::bad_alloc&) {
        // Where running out of memory has a documented failure (a window not made, a list item
        // refused) the program gets that; anywhere else it ends with one line, not an abort.
        std::fprintf(stderr, "%s: out of memory\n", program);
        return 1;
    }
    // A program that could not make its window for want of memory has said so; it did not run.
    const int exit_code = code == 0 && plat::no_window_was_made_for_want_of_memory() ? 1 : code;
    // The windows left are destroyed at exit; a display that is gone by then changes nothing.
    plat::note_program_leaving(exit_code);
    return exit_code;
}
