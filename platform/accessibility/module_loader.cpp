// The program's side of the accessibility module: loads it when the session could want it and
// hands every call on to it; without it each call costs one test.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "accessibility/accessibility.h"
#include "accessibility/accessibility_module.h"
#include "accessibility/accessible_events.h"
#include "core/modules.h"

namespace plat {
namespace {

constexpr const char* kModuleName = "vandrell-accessibility.so";

const AccessibilityModule* g_module = nullptr;

// Only a session with a bus can have assistive technologies: one named by the environment or at
// the user's runtime directory (the module asks it whether they are on).
bool session_may_want_accessibility() {
    const char* refused = std::getenv("NO_AT_BRIDGE");
    if (refused && std::strcmp(refused, "1") == 0) return false;
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime && *runtime && access((std::string(runtime) + "/bus").c_str(), F_OK) == 0;
}

const AccessibilityModule* load_module() {
    auto entry = reinterpret_cast<decltype(&vandrell_accessibility_module)>(
        module_entry(kModuleName, "vandrell_accessibility_module"));
    return entry ? entry() : nullptr;
}

}  // namespace

void start_accessibility() {
    if (g_module || !session_may_want_accessibility()) return;
    g_module = load_module();
    if (g_module) g_module->start();
}

bool accessibility_running() {
    return g_module && g_module->running();
}

#define PLAT_ACCESSIBLE_EVENT_FORWARD(name, params, args) \
    void name params {                                    \
        if (g_module) g_module->name args;                \
    }
PLAT_ACCESSIBLE_EVENTS(PLAT_ACCESSIBLE_EVENT_FORWARD)
#undef PLAT_ACCESSIBLE_EVENT_FORWARD

}  // namespace plat
