// The signals that end a desktop session (SIGTERM, SIGINT, SIGHUP) become the session's end in
// the message loop, as a close request to the active window: a self-pipe the backend's wait
// watches.
#pragma once

namespace plat {

// Installs the handlers and registers the pipe with the backend. Call once, after set_backend().
void watch_session_signals();

}  // namespace plat
