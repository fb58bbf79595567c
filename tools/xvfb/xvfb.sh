#!/bin/sh
# A private X server for the end-to-end tests.
#   xvfb.sh start DIR   starts Xvfb (1024x768x24, or XVFB_SCREEN; no TCP) on a display it picks
#                       itself, waits until it accepts connections, prints the display (":N")
#                       and records it in DIR/display and its PID in DIR/pid. When Xvfb is not installed it
#                       prints why and records the reason in DIR/missing; it then fails when CI
#                       is set, and otherwise succeeds, so that the tests that need it skip
#                       themselves on a machine without it.
#                       With E2E_WINDOW_MANAGER set (openbox, metacity), it then starts that
#                       window manager on it and waits until the manager has taken the screen
#                       over; its PID goes to DIR/wm-pid.
#   xvfb.sh stop DIR    stops the server recorded in DIR by its PID, and its window manager.
set -eu

xvfb=${XVFB:-Xvfb}  # the server binary; overridable to try the tests' skip path
screen=${XVFB_SCREEN:-1024x768x24}  # width x height x depth
xvfb_args=${XVFB_ARGS:-}  # more options for the server, e.g. "-extension MIT-SHM"

usage() { echo "usage: $0 start|stop DIR" >&2; exit 2; }
[ $# -eq 2 ] || usage
action=$1
dir=$2

# True while process $1 runs (an exited one may linger as a zombie until it is reaped).
is_running() {
  state=$(sed -n 's/^[0-9]* (.*) \(.\).*/\1/p' "/proc/$1/stat" 2>/dev/null || true)
  [ -n "$state" ] && [ "$state" != Z ]
}

# Stops the window manager whose PID DIR/wm-pid holds.
stop_manager() {
  [ -f "$dir/wm-pid" ] || return 0
  pid=$(cat "$dir/wm-pid")
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -f "$dir/wm-pid"
}

# Starts the window manager E2E_WINDOW_MANAGER names on display $1 and waits up to 15 s until it
# has named its check window and set its client list on the root: the check comes early in a
# manager's start, the list once it has taken the screen over (a window mapped between the two
# may never be managed).
start_manager() {
  manager=${E2E_WINDOW_MANAGER:-none}
  [ "$manager" = none ] && return 0
  DISPLAY=$1 "$manager" --replace --sm-disable </dev/null >"$dir/wm.log" 2>&1 &
  echo $! >"$dir/wm-pid"
  tries=0
  until DISPLAY=$1 xprop -root _NET_SUPPORTING_WM_CHECK _NET_CLIENT_LIST 2>/dev/null |
    grep -c 'window id' | grep -q 2; do
    if ! is_running "$(cat "$dir/wm-pid")" || [ $tries -ge 150 ]; then
      echo "the window manager $manager did not start; its log follows:" >&2
      cat "$dir/wm.log" >&2
      exit 1
    fi
    sleep 0.1
    tries=$((tries + 1))
  done
}

# Stops the server whose PID DIR/pid holds, if it is still ours; waits up to 5 s for it to go.
stop_server() {
  stop_manager
  [ -f "$dir/pid" ] || return 0
  pid=$(cat "$dir/pid")
  if [ -n "$pid" ] && [ "$(cat "/proc/$pid/comm" 2>/dev/null || true)" = Xvfb ]; then
    kill "$pid" 2>/dev/null || true
    tries=0
    while is_running "$pid" && [ $tries -lt 50 ]; do sleep 0.1; tries=$((tries + 1)); done
    if is_running "$pid"; then kill -9 "$pid" 2>/dev/null || true; fi
  fi
  rm -f "$dir/pid" "$dir/display" "$dir/missing"
}

# Starts Xvfb and waits until it accepts connections. Xvfb picks the display itself: it takes
# the first number whose lock it can make, which no other server can take from it between a
# check and the start, and writes the number to fd 3 once it listens. Fails when it exits or
# stays silent for 10 s. It never resets: a server resets when its last client leaves, and a
# client that connects meanwhile (the next test's session, a probe, a manager) is turned away.
launch() {
  rm -f "$dir/displayfd"
  # Its output goes to files so that nothing waits on this script's pipes while it runs.
  # shellcheck disable=SC2086
  "$xvfb" -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset $xvfb_args 3>"$dir/displayfd" \
    </dev/null >"$dir/xvfb.log" 2>&1 &
  echo $! >"$dir/pid"
  tries=0
  while ! grep -q '^[0-9][0-9]*$' "$dir/displayfd" 2>/dev/null; do
    if ! is_running "$(cat "$dir/pid")" || [ $tries -ge 100 ]; then
      stop_server
      return 1
    fi
    sleep 0.1
    tries=$((tries + 1))
  done
}

start_server() {
  mkdir -p "$dir"
  stop_server  # one left over from an interrupted run
  rm -f "$dir/missing" "$dir/displayfd"
  if ! command -v "$xvfb" >/dev/null 2>&1; then
    echo "Xvfb is not installed (Debian package xvfb; tools/install-deps.sh test installs it)" | tee "$dir/missing"
    [ -z "${CI:-}" ] || exit 1
    return 0
  fi
  attempts=0
  until launch; do
    attempts=$((attempts + 1))
    if [ $attempts -ge 3 ]; then
      echo "Xvfb did not start; its last log follows:" >&2
      cat "$dir/xvfb.log" >&2
      exit 1
    fi
  done
  echo ":$(cat "$dir/displayfd")" >"$dir/display"
  start_manager ":$(cat "$dir/displayfd")"
  cat "$dir/display"
}

case "$action" in
  start) start_server ;;
  stop) stop_server ;;
  *) usage ;;
esac
