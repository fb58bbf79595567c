// The bounded text copy of WM_GETTEXT.
#include <cstring>

#include "core/def_window_proc.h"

namespace plat::defproc {

size_t copy_text_bounded(const std::string& text, char* buffer, size_t size) {
    if (!buffer || size == 0) return 0;
    size_t count = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return count;
}

}  // namespace plat::defproc
