"""The program on its own X server, seen through AT-SPI on the private session bus this runs in
(dbus-run-session): starting it, finding it on the accessibility bus, walking its tree."""
import os
import subprocess
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402


def start_xvfb():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                              pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            raise RuntimeError("Xvfb did not start")
        number += chunk
    os.close(read_end)
    return server, ":" + number.decode().strip()


def set_accessibility_enabled(enabled):
    """What a desktop's accessibility setting does: sets IsEnabled on the launcher (starting it)."""
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                  GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", enabled))),
                  None, Gio.DBusCallFlags.NONE, 5000, None)


def start_program(exe, display, extra_env=None):
    env = dict(os.environ, DISPLAY=display, PLAT_BACKEND="x11")
    env.pop("WAYLAND_DISPLAY", None)
    env.update(extra_env or {})
    return subprocess.Popen([exe], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)


def wait_until(condition, seconds=10.0, what="condition"):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError("timed out waiting for " + what)


def fresh(obj):
    """Drops what libatspi cached, so each question goes to the program."""
    obj.clear_cache()
    return obj


def find_application(name):
    def look():
        desktop = fresh(Atspi.get_desktop(0))
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_name() == name:
                return app
        return None
    return wait_until(look, what="the application " + name + " on the accessibility bus")


def children(obj):
    fresh(obj)
    return [obj.get_child_at_index(i) for i in range(obj.get_child_count())]


def states(obj):
    state_set = obj.get_state_set()
    return {Atspi.StateType(s).value_nick for s in state_set.get_states()}


def describe(obj, depth=0):
    """One line per object, indented by depth: role, name, states."""
    lines = ["  " * depth + "%s '%s' [%s]" % (obj.get_role_name(), obj.get_name(), " ".join(sorted(states(obj))))]
    for child in children(obj):
        lines += describe(child, depth + 1)
    return lines
