// Screen readers and other assistive technologies see the program's windows through ATK and the
// AT-SPI bridge. Nothing of it runs unless the session says assistive technologies are on.
#pragma once

namespace plat {

// Starts the bridge when the session's accessibility bus says assistive technologies are on and
// NO_AT_BRIDGE is not set; otherwise does nothing. Call once, after the backend is set. A missing
// or failing bus leaves the program as it is, silently.
void start_accessibility();

// True once the bridge runs (tests, benchmarks).
bool accessibility_running();

}  // namespace plat
