// The program's icon, drawn in code: a small window with a caption, a header band and two colored
// panes around a divider. Shapes are axis-aligned and few, so it still reads at 16 pixels.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace icongen {

// Coordinates are in a 48-unit design grid, scaled to the requested size.
struct Box {
    double left, top, right, bottom, radius;
    bool contains(double x, double y) const;
};

struct Shape {
    Box box;
    uint32_t rgb;
    bool clip_to_client;  // inner parts stay inside the frame's rounded corners
};

constexpr double kDesignSize = 48;

// The artwork as shapes painted in order, and the client area the clipped ones stay inside.
std::span<const Shape> artwork_shapes();
Box artwork_client();

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;  // 0xAARRGGBB, straight alpha, top row first
};

// The artwork rendered at size x size pixels, antialiased by supersampling.
Image render_artwork(int size);

}  // namespace icongen
