#include "backends/x11_module.h"

#include "core/modules.h"

namespace plat {

std::unique_ptr<Backend> load_x11_backend(std::string& error) {
    std::string why;
    auto entry = reinterpret_cast<decltype(&vandrell_x11_backend)>(
        module_entry("vandrell-x11.so", "vandrell_x11_backend", &why));
    if (!entry) {
        error = "the X11 backend does not load: " + why;
        return nullptr;
    }
    return std::unique_ptr<Backend>(entry());
}

}  // namespace plat
