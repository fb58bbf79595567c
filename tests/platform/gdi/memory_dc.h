// A memory surface with a DC on it, for tests that paint and then look at pixels.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "gdi/dc.h"
#include "gdi/surface.h"

namespace plat::testing_gdi {

constexpr COLORREF kPaper = RGB(255, 255, 255);

// The 3D colors of the palette as painted pixels show them, for the tests of bevels and edges.
namespace palette {
constexpr COLORREF kFace = RGB(236, 233, 216);
constexpr COLORREF kHighlight = RGB(255, 255, 255);
constexpr COLORREF kLight = RGB(241, 239, 226);
constexpr COLORREF kShadow = RGB(172, 168, 153);
constexpr COLORREF kDark = RGB(113, 111, 100);
}  // namespace palette

struct MemoryDc {
    Surface surface;
    HDC dc = nullptr;

    MemoryDc(int width, int height, COLORREF background = kPaper, POINT origin = {0, 0}, RECT clip = {0, 0, 0, 0}) {
        surface.resize(width, height);
        for (uint32_t& p : surface.pixels)
            p = pixel_from_colorref(background);
        surface.dirty.clear();
        if (clip.right == 0 && clip.bottom == 0) clip = RECT{0, 0, width, height};
        dc = gdi::create_dc(gdi::DcTarget{&surface, origin, clip, nullptr});
    }
    ~MemoryDc() { gdi::destroy_dc(dc); }
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;

    // Surface coordinates.
    COLORREF at(int x, int y) const { return colorref_from_pixel(surface.row(y)[x]); }
    void set(int x, int y, COLORREF c) { surface.row(y)[x] = pixel_from_colorref(c); }

    // The bounding box of pixels that are not `background`, in surface coordinates; empty if none.
    RECT ink_box(COLORREF background = kPaper) const {
        RECT box{surface.width, surface.height, 0, 0};
        for (int y = 0; y < surface.height; ++y) {
            for (int x = 0; x < surface.width; ++x) {
                if (at(x, y) == background) continue;
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
        }
        if (box.right <= box.left) return RECT{0, 0, 0, 0};
        return box;
    }

    // Pixels within `tolerance` of `c` in every channel (anti-aliased ink is rarely exact).
    int count_near(COLORREF c, const RECT& area, int tolerance = 40) const {
        int n = 0;
        auto close = [&](int a, int b) { return a - b <= tolerance && b - a <= tolerance; };
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                COLORREF p = at(x, y);
                n += close(GetRValue(p), GetRValue(c)) && close(GetGValue(p), GetGValue(c)) &&
                     close(GetBValue(p), GetBValue(c));
            }
        }
        return n;
    }

    int count(COLORREF c, const RECT& area) const {
        int n = 0;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x)
                n += at(x, y) == c ? 1 : 0;
        }
        return n;
    }
};

inline std::string rect_text(const RECT& r) {
    char text[64];
    std::snprintf(text, sizeof text, "{%d,%d,%d,%d}", static_cast<int>(r.left), static_cast<int>(r.top),
                  static_cast<int>(r.right), static_cast<int>(r.bottom));
    return text;
}

inline bool same_rect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Frees whatever a test made, so each test checks its own leaks.
class GdiTest : public ::testing::Test {
protected:
    void TearDown() override { gdi::reset_objects(); }
};

}  // namespace plat::testing_gdi
