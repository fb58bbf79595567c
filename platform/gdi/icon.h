// Icons: ARGB images behind HICON handles, scaled with a box filter and drawn alpha-blended.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace plat::gdi {

struct IconPixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;  // 0xAARRGGBB, not premultiplied, row-major
};

// Makes an icon from width * height ARGB pixels. Null for empty or mismatched input.
HICON create_icon(int width, int height, const std::vector<uint32_t>& argb);
// The icon's own pixels, or nullptr for an invalid handle.
const IconPixels* icon_pixels(HICON icon);
// Every image of the resource the icon was loaded from (the desktop shows the one that fits
// best), largest first; just the icon's own pixels when it came from no group.
void set_icon_family(HICON icon, std::vector<IconPixels> images);
std::vector<IconPixels> icon_family(HICON icon);
// The icon scaled to size x size (area-averaged, so edges stay smooth); empty for an invalid handle.
IconPixels scaled_icon_pixels(HICON icon, int size);
IconPixels scaled_icon_pixels(HICON icon, int width, int height);
// The shared icon LoadIconA(NULL, IDI_APPLICATION) returns; never destroyed, not counted as live.
HICON default_application_icon();
// Frees every icon but the shared ones (tests).
void reset_icons();

}  // namespace plat::gdi
