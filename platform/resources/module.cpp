// Module handles and the resource lookup entry points.
#include "resources/module.h"

#include <strings.h>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/handles.h"
#include "testing/platform_testing.h"

namespace plat::resources {
namespace {

struct Module {
    const ResourceTable* table = nullptr;
};

const ResourceTable kNoResources = {nullptr, 0};

// Function-local statics: the generated resource file registers its table while statics are
// being initialised, possibly before anything in this file.
HandleTable<Module>& modules() {
    static HandleTable<Module> table(HandleKind::Instance);
    return table;
}

HINSTANCE& executable_handle() {
    static HINSTANCE handle = nullptr;
    return handle;
}

// A resource name or type: an ordinal (MAKEINTRESOURCE or "#123") or a case-insensitive string.
struct Key {
    uint16_t id = 0;
    const char* name = nullptr;
};

Key make_key(LPCSTR value) {
    if (IS_INTRESOURCE(value)) return Key{static_cast<uint16_t>(reinterpret_cast<uintptr_t>(value)), nullptr};
    if (value[0] == '#') return Key{static_cast<uint16_t>(std::strtoul(value + 1, nullptr, 10)), nullptr};
    return Key{0, value};
}

bool matches(const Key& key, uint16_t id, const char* name) {
    if (!key.name) return name == nullptr && id == key.id;
    return name != nullptr && strcasecmp(key.name, name) == 0;
}

}  // namespace

HINSTANCE executable_module() {
    HINSTANCE& handle = executable_handle();
    if (!handle) handle = static_cast<HINSTANCE>(modules().add(std::make_unique<Module>(Module{&kNoResources})));
    return handle;
}

const ResourceTable* module_table(HINSTANCE module) {
    Module* found = modules().get(module ? module : executable_module());
    return found ? found->table : nullptr;
}

const ResourceEntry* resource_entry(HINSTANCE module, HRSRC resource) {
    const ResourceTable* table = module_table(module);
    if (!table || !resource || table->count == 0) return nullptr;
    auto address = reinterpret_cast<uintptr_t>(resource);
    auto first = reinterpret_cast<uintptr_t>(table->entries);
    if (address < first || (address - first) % sizeof(ResourceEntry) != 0) return nullptr;
    size_t index = (address - first) / sizeof(ResourceEntry);
    return index < table->count ? &table->entries[index] : nullptr;
}

}  // namespace plat::resources

namespace plat {

bool register_executable_resources(const ResourceTable* table) {
    resources::Module* module = resources::modules().get(resources::executable_module());
    module->table = table ? table : &resources::kNoResources;
    return true;
}

namespace testing {

HINSTANCE make_module(const ResourceTable* table) {
    auto module = std::make_unique<resources::Module>(resources::Module{table ? table : &resources::kNoResources});
    return static_cast<HINSTANCE>(resources::modules().add(std::move(module)));
}

}  // namespace testing
}  // namespace plat

using plat::resources::module_table;

extern "C" {

HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName) {
    // Only the executable itself is known by name-less lookup; no other module has a file name.
    if (moduleName) return nullptr;
    return plat::resources::executable_module();
}

HRSRC WINAPI FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
    const plat::ResourceTable* table = module_table(module);
    if (!table || !name || !type) return nullptr;
    plat::resources::Key name_key = plat::resources::make_key(name);
    plat::resources::Key type_key = plat::resources::make_key(type);
    for (size_t i = 0; i < table->count; ++i) {
        const plat::ResourceEntry& entry = table->entries[i];
        if (matches(type_key, entry.type_id, entry.type_name) && matches(name_key, entry.name_id, entry.name)) {
            return reinterpret_cast<HRSRC>(const_cast<plat::ResourceEntry*>(&entry));
        }
    }
    return nullptr;
}

HGLOBAL WINAPI LoadResource(HMODULE module, HRSRC resource) {
    const plat::ResourceEntry* entry = plat::resources::resource_entry(module, resource);
    return entry ? const_cast<uint8_t*>(entry->data) : nullptr;
}

// Resource data is part of the executable image, so "locking" is the identity.
LPVOID WINAPI LockResource(HGLOBAL data) {
    return data;
}

DWORD WINAPI SizeofResource(HMODULE module, HRSRC resource) {
    const plat::ResourceEntry* entry = plat::resources::resource_entry(module, resource);
    return entry ? static_cast<DWORD>(entry->size) : 0;
}

}  // extern "C"
