// The process entry point: picks and opens the backend, then runs the program's WinMain with
// the command line after the program name.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "backends/backend.h"
#include "backends/headless/headless_backend.h"
#include "backends/sdl/sdl_backend.h"

namespace {

const char* base_name(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

bool wants_headless() {
    const char* choice = std::getenv("PLAT_BACKEND");
    return choice && std::strcmp(choice, "headless") == 0;
}

std::string command_line(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    std::unique_ptr<plat::Backend> backend =
        wants_headless() ? plat::make_headless_backend() : plat::make_sdl_backend();
    std::string error;
    if (!backend->open(error)) {
        std::fprintf(stderr,
                     "%s: cannot open a display (%s); set DISPLAY to an X server, for example DISPLAY=:0, or "
                     "WAYLAND_DISPLAY to a Wayland compositor\n",
                     base_name(argc > 0 ? argv[0] : "vandrell"), error.c_str());
        return 1;
    }
    plat::set_backend(std::move(backend));
    std::string line = command_line(argc, argv);
    return WinMain(GetModuleHandleA(nullptr), nullptr, line.data(), SW_SHOWDEFAULT);
}
