#include "artwork.h"

#include <algorithm>
#include <cmath>

namespace icongen {
namespace {

// Edges sit on multiples of 3 units (whole pixels at 16) or 1.5 units (whole pixels at 32) where
// they can, so the small sizes stay crisp.
const Box kFrame{1.5, 4.5, 46.5, 43.5, 3};
const Box kClient{3, 6, 45, 42, 1.5};

const Shape kShapes[] = {
    {kFrame, 0x1E2940, false},                        // window frame
    {{3, 6, 45, 15, 0}, 0x3B74D9, true},              // caption band
    {{6, 9, 10.5, 12, 0.6}, 0xF5F7FA, true},          // caption icon
    {{37.5, 9, 42, 12, 0.6}, 0xF5F7FA, true},         // close box
    {{3, 15, 45, 21, 0}, 0xEEF1F6, true},             // header band
    {{12, 16.5, 36, 19.5, 1}, 0x66718A, true},        // header text
    {{3, 21, 45, 42, 0}, 0xEEF1F6, true},             // divider (the client shows between the panes)
    {{3, 21, 21, 42, 0}, 0xE8542F, true},             // left pane
    {{24, 21, 45, 42, 0}, 0x24A39D, true},            // right pane
    {{21.9, 25.5, 23.1, 37.5, 0.6}, 0x9AA3B5, true},  // divider grip
};

// The color of the topmost shape under a point, with its alpha (0 where nothing is drawn).
uint32_t sample(double x, double y) {
    uint32_t color = 0;
    for (const Shape& shape : kShapes) {
        if (shape.clip_to_client && !kClient.contains(x, y)) continue;
        if (shape.box.contains(x, y)) color = 0xFF000000u | shape.rgb;
    }
    return color;
}

// Averages n x n samples in premultiplied form, then returns straight alpha.
uint32_t render_pixel(int px, int py, double scale, int n) {
    double a = 0, r = 0, g = 0, b = 0;
    for (int sy = 0; sy < n; ++sy) {
        for (int sx = 0; sx < n; ++sx) {
            uint32_t c = sample((px + (sx + 0.5) / n) * scale, (py + (sy + 0.5) / n) * scale);
            double alpha = (c >> 24) / 255.0;
            a += alpha;
            r += alpha * ((c >> 16) & 0xFF);
            g += alpha * ((c >> 8) & 0xFF);
            b += alpha * (c & 0xFF);
        }
    }
    if (a == 0) return 0;
    auto channel = [&](double v) { return static_cast<uint32_t>(std::lround(v / a)); };
    auto alpha = static_cast<uint32_t>(std::lround(a * 255.0 / (n * n)));
    return (alpha << 24) | (channel(r) << 16) | (channel(g) << 8) | channel(b);
}

}  // namespace

bool Box::contains(double x, double y) const {
    if (x < left || x >= right || y < top || y >= bottom) return false;
    double cx = std::clamp(x, left + radius, right - radius);
    double cy = std::clamp(y, top + radius, bottom - radius);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

std::span<const Shape> artwork_shapes() {
    return kShapes;
}

Box artwork_client() {
    return kClient;
}

Image render_artwork(int size) {
    Image image{size, size, std::vector<uint32_t>(static_cast<size_t>(size) * size)};
    double scale = kDesignSize / size;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x)
            image.argb[static_cast<size_t>(y) * size + x] = render_pixel(x, y, scale, 8);
    }
    return image;
}

}  // namespace icongen
