#include "core/modules.h"

#include <dlfcn.h>
#include <unistd.h>

namespace plat {
namespace {

// The directory the running executable is in, with its slash.
std::string executable_dir() {
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return {};
    const std::string exe(path, static_cast<size_t>(length));
    return exe.substr(0, exe.rfind('/') + 1);
}

}  // namespace

void* module_entry(const char* name, const char* entry, std::string* error) {
    const std::string dir = executable_dir();
    std::string why = std::string(name) + " is in neither " + dir + " nor " + dir + VANDRELL_MODULE_FROM_PROGRAM;
    if (dir.empty()) why = "the program cannot find its own directory";
    for (const std::string& path : {dir + name, dir + VANDRELL_MODULE_FROM_PROGRAM "/" + name}) {
        if (dir.empty() || access(path.c_str(), R_OK) != 0) continue;
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            why = dlerror();
            continue;
        }
        if (void* found = dlsym(handle, entry)) return found;
        why = path + " has no " + entry;
        dlclose(handle);
    }
    if (error) *error = why;
    return nullptr;
}

}  // namespace plat
