// The one backend the window manager talks to.
#include "backends/backend.h"

#include <cassert>

namespace plat {
namespace {

std::unique_ptr<Backend> g_backend;  // set at start-up or by tests

}  // namespace

Backend& backend() {
    assert(g_backend && "no backend: call set_backend() first");
    return *g_backend;
}

void set_backend(std::unique_ptr<Backend> b) {
    g_backend = std::move(b);
}

bool has_backend() {
    return g_backend != nullptr;
}

}  // namespace plat
