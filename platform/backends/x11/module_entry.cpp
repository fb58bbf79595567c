// The X11 module's entry point: a new backend for the program to open.
#include "backends/x11/x11_backend.h"
#include "backends/x11_module.h"

extern "C" __attribute__((visibility("default"))) plat::Backend* vandrell_x11_backend() {
    return plat::make_x11_backend().release();
}
