// The program's icon, drawn in code: a small window with a caption, a header band and two colored
// panes around a divider. Shapes are axis-aligned and few, so it still reads at 16 pixels.
#pragma once

#include <cstdint>
#include <vector>

namespace icongen {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;  // 0xAARRGGBB, straight alpha, top row first
};

// The artwork rendered at size x size pixels, antialiased by supersampling.
Image render_artwork(int size);

}  // namespace icongen
