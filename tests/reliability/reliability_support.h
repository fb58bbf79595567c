// Shared pieces of the reliability tests: knobs read from the environment, and looking at the
// top-level windows the way the invariants need to.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace reliability {

// A number from the environment, or the fallback when it is unset or not a number.
inline uint64_t env_number(const char* name, uint64_t fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    char* end = nullptr;
    unsigned long long value = std::strtoull(text, &end, 0);
    return *end ? fallback : value;
}

// Every top-level window, visible or not, in z-order.
inline std::vector<HWND> top_levels() {
    std::vector<HWND> windows;
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        windows.push_back(w);
    return windows;
}

inline std::string window_text(HWND hwnd) {
    char text[256] = {};
    GetWindowTextA(hwnd, text, sizeof(text));
    return text;
}

// How many top-level windows carry the title.
inline int count_titled(const char* title) {
    int count = 0;
    for (HWND w : top_levels())
        count += window_text(w) == title;
    return count;
}

}  // namespace reliability
