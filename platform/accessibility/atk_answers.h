// How answers leave through ATK's C calls: a string the caller does not free stays alive in the
// object until the next call replaces it, and a rectangle goes out through four out-parameters.
#pragma once

#include <atk/atk.h>

#include <string>

namespace plat {

// Replaces `kept` by a copy of `text` and returns it; the object frees the last one when it is
// finalized.
inline const gchar* keep_copy(char*& kept, const std::string& text) {
    g_free(kept);
    kept = g_strdup(text.c_str());
    return kept;
}

inline void put_extents(const AtkRectangle& box, gint* x, gint* y, gint* width, gint* height) {
    *x = box.x;
    *y = box.y;
    *width = box.width;
    *height = box.height;
}

}  // namespace plat
