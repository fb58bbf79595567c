// Resources linked into an executable. The resource compiler turns a resource script into a
// source file that defines one table of these entries and registers it for the executable's
// module with PLATFORM_RESOURCE_MODULE; FindResourceA and friends look resources up in it.
// The data of each entry is the resource's native binary form (DLGTEMPLATE, GRPICONDIR, ...).
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

struct ResourceEntry {
    uint16_t type_id;       // numeric type (RT_ICON = 3, RT_DIALOG = 5, RT_GROUP_ICON = 14, ...), 0 if named
    const char* type_name;  // named type, or nullptr
    uint16_t name_id;       // numeric name, 0 if named
    const char* name;       // upper-cased name, or nullptr
    uint16_t language;      // LANGID, e.g. 0x0409
    const uint8_t* data;
    size_t size;
};

struct ResourceTable {
    const ResourceEntry* entries;
    size_t count;
};

// Registers the table as the resources of the executable's own module (GetModuleHandleA(NULL)).
// Returns true, so it can initialise a static.
bool register_executable_resources(const ResourceTable* table);

}  // namespace plat
