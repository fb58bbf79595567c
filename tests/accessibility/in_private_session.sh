#!/bin/sh
# Runs a command in a session of its own: a private session bus (dbus-run-session) and a runtime
# directory of its own, where the accessibility bus's launcher puts its socket, so that cases
# running side by side do not meet on one accessibility bus.
#   in_private_session.sh RUNTIME_DIR COMMAND...
set -eu
runtime=$1
shift
rm -rf "$runtime"
mkdir -p -m 700 "$runtime"
XDG_RUNTIME_DIR=$runtime exec dbus-run-session -- "$@"
