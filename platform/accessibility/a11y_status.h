// Whether the session wants the program accessible: the org.a11y.Status properties of the
// accessibility bus's launcher on the session bus, as toolkits read them.
#pragma once

namespace plat {

// False when NO_AT_BRIDGE=1, when there is no session bus, when the launcher is not running (it
// is not started for the question) or when it says neither IsEnabled nor ScreenReaderEnabled.
bool session_wants_accessibility();

}  // namespace plat
