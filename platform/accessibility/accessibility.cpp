#include "accessibility/accessibility.h"

#include <atk-bridge.h>
#include <atk/atk.h>

#include "accessibility/a11y_status.h"
#include "accessibility/glib_wait_source.h"
#include "accessibility/window_accessible.h"
#include "backends/backend.h"

namespace plat {
namespace {

bool g_running = false;

AtkObject* util_get_root() {
    return application_accessible();
}
const gchar* util_get_toolkit_name() {
    return "vandrell-platform";
}
const gchar* util_get_toolkit_version() {
    return "1.0";
}

// The bridge asks ATK's utility class for the application's root and the toolkit's name; a
// toolkit answers by filling in the class.
void install_util() {
    auto* util = static_cast<AtkUtilClass*>(g_type_class_ref(ATK_TYPE_UTIL));
    util->get_root = util_get_root;
    util->get_toolkit_name = util_get_toolkit_name;
    util->get_toolkit_version = util_get_toolkit_version;
}

// Whatever GLib or the bridge would say about a bus that fails or goes away is not the user's
// concern; the bridge logs through GLib's structured writer, which only a writer of our own stops.
GLogWriterOutput quiet_writer(GLogLevelFlags, const GLogField*, gsize, gpointer) {
    return G_LOG_WRITER_HANDLED;
}

}  // namespace

void start_accessibility() {
    if (g_running || !session_wants_accessibility()) return;
    static GlibWaitSource source;  // lives as long as the process
    g_log_set_writer_func(quiet_writer, nullptr, nullptr);
    install_util();
    if (atk_bridge_adaptor_init(nullptr, nullptr) != 0) return;
    backend().add_wait_source(&source);
    g_running = true;
}

bool accessibility_running() {
    return g_running;
}

}  // namespace plat
