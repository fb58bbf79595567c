// The signals that end a desktop session (SIGTERM, SIGINT, SIGHUP) become the session's end in
// the message loop (WM_QUERYENDSESSION and WM_ENDSESSION to every top-level window, then their
// destruction): a self-pipe the backend's wait watches. A second signal ends the process at once.
#pragma once

namespace plat {

// Installs the handlers and registers the pipe with the backend. Call once, after set_backend().
void watch_session_signals();

}  // namespace plat
