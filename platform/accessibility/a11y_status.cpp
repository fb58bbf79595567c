#include "accessibility/a11y_status.h"

#include <dbus/dbus.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace plat {
namespace {

constexpr int kReplyTimeoutMs = 500;  // a launcher that hangs must not hold up start-up for long

bool env_is(const char* name, const char* value) {
    const char* set = std::getenv(name);
    return set && std::strcmp(set, value) == 0;
}

// A session bus is named by the environment or sits at the user's runtime directory; without
// either, libdbus would try to autolaunch one, which is not ours to do.
bool session_bus_known() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime && *runtime && access((std::string(runtime) + "/bus").c_str(), F_OK) == 0;
}

// One boolean property of org.a11y.Status; false on any failure.
bool status_property(DBusConnection* bus, const char* property) {
    DBusMessage* call =
        dbus_message_new_method_call("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Get");
    if (!call) return false;
    const char* interface = "org.a11y.Status";
    dbus_message_append_args(call, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &property, DBUS_TYPE_INVALID);
    // Asking must not start the launcher: a session without one has no assistive technology.
    dbus_message_set_auto_start(call, FALSE);
    DBusError error;
    dbus_error_init(&error);
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(bus, call, kReplyTimeoutMs, &error);
    dbus_message_unref(call);
    dbus_error_free(&error);
    if (!reply) return false;
    dbus_bool_t value = FALSE;
    DBusMessageIter iter;
    DBusMessageIter variant;
    if (dbus_message_iter_init(reply, &iter) && dbus_message_iter_get_arg_type(&iter) == DBUS_TYPE_VARIANT) {
        dbus_message_iter_recurse(&iter, &variant);
        if (dbus_message_iter_get_arg_type(&variant) == DBUS_TYPE_BOOLEAN)
            dbus_message_iter_get_basic(&variant, &value);
    }
    dbus_message_unref(reply);
    return value;
}

}  // namespace

bool session_wants_accessibility() {
    if (env_is("NO_AT_BRIDGE", "1")) return false;
    if (!session_bus_known()) return false;
    DBusError error;
    dbus_error_init(&error);
    // A private connection, closed again: the bridge makes its own to the accessibility bus.
    DBusConnection* bus = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
    dbus_error_free(&error);
    if (!bus) return false;
    dbus_connection_set_exit_on_disconnect(bus, FALSE);
    const bool wanted = status_property(bus, "IsEnabled") || status_property(bus, "ScreenReaderEnabled");
    dbus_connection_close(bus);
    dbus_connection_unref(bus);
    return wanted;
}

}  // namespace plat
