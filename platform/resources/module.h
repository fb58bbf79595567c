// Modules (HINSTANCE): the executable's own, which holds the resources registered for it, and
// the ones tests make. Each module refers to one resource table.
#pragma once

#include <windows.h>

#include "resources/resource_table.h"

namespace plat::resources {

// The executable's module; it exists (with no resources) even when nothing was registered.
HINSTANCE executable_module();

// The table of a live module (null module means the executable's), or nullptr for a handle that
// names no module. A module without resources has an empty table.
const ResourceTable* module_table(HINSTANCE module);

// The entry a resource handle names within the module's table, or nullptr.
const ResourceEntry* resource_entry(HINSTANCE module, HRSRC resource);

}  // namespace plat::resources
