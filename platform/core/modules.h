// The program's own modules: parts that bring libraries only some runs need (the X11 backend,
// accessibility) are shared objects loaded when a run needs them, so that the others map none of
// their libraries. A module calls back into the program, which exports its symbols for it.
#pragma once

#include <string>

namespace plat {

// The function named `entry` in the module file `name`: beside the executable in a build tree,
// else where the package installs modules. Null with `error` set (when given) if the module is
// missing or does not load.
void* module_entry(const char* name, const char* entry, std::string* error = nullptr);

}  // namespace plat
