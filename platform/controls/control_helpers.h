// Small pieces several controls need done the same way.
#pragma once

#include <windows.h>

namespace plat::controls {

// The client point a mouse message carries: two signed 16-bit halves.
inline POINT point_from_lparam(LPARAM lParam) {
    return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

inline RECT client_of(HWND hwnd) {
    RECT rect{0, 0, 0, 0};
    GetClientRect(hwnd, &rect);
    return rect;
}

// Repaints the whole control later; the answer (0) suits the messages that only change its look.
inline LRESULT invalidate(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, FALSE);
    return 0;
}

// The height of `font` (null: the DC's default) as the window's DC measures it; 0 if it cannot.
inline int font_height(HWND hwnd, HFONT font) {
    HDC hdc = GetDC(hwnd);
    if (!hdc) return 0;
    HGDIOBJ old = font ? SelectObject(hdc, font) : nullptr;
    TEXTMETRICA metrics{};
    BOOL measured = GetTextMetricsA(hdc, &metrics);
    if (old) SelectObject(hdc, old);
    ReleaseDC(hwnd, hdc);
    return measured ? metrics.tmHeight : 0;
}

}  // namespace plat::controls
