// The scalable icon must show what the bitmaps show: the SVG, rendered by librsvg, is compared
// pixel by pixel with the generator's own rendering of the same shapes.
#include <cairo.h>
#include <gtest/gtest.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "artwork.h"
#include "svg_writer.h"

namespace {

// Premultiplied 0xAARRGGBB pixels, top row first.
std::vector<uint32_t> render_svg(const std::string& svg, int size) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    EXPECT_NE(handle, nullptr) << (error ? error->message : "");
    std::vector<uint32_t> pixels(static_cast<size_t>(size) * size);
    if (!handle) return pixels;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{0, 0, static_cast<double>(size), static_cast<double>(size)};
    EXPECT_TRUE(rsvg_handle_render_document(handle, cr, &viewport, &error)) << (error ? error->message : "");
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < size; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        std::copy(row, row + size, pixels.begin() + static_cast<std::ptrdiff_t>(y) * size);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return pixels;
}

uint32_t premultiply(uint32_t argb) {
    const uint32_t a = argb >> 24;
    auto channel = [&](int shift) { return ((((argb >> shift) & 0xFF) * a + 127) / 255) << shift; };
    return (a << 24) | channel(16) | channel(8) | channel(0);
}

int largest_channel_difference(uint32_t p, uint32_t q) {
    int largest = 0;
    for (int shift : {24, 16, 8, 0})
        largest =
            std::max(largest, std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF)));
    return largest;
}

class SvgMatchesBitmap : public ::testing::TestWithParam<int> {};

// Antialiasing differs between the generator's supersampling and cairo's coverage only along
// edges, by a fraction of a pixel; a wrong shape, color, order or clip differs by far more.
TEST_P(SvgMatchesBitmap, AtSize) {
    const int size = GetParam();
    const icongen::Image bitmap = icongen::render_artwork(size);
    const std::vector<uint32_t> svg = render_svg(icongen::artwork_svg(), size);
    int far_off = 0;
    int worst = 0;
    for (size_t i = 0; i < svg.size(); ++i) {
        const int difference = largest_channel_difference(premultiply(bitmap.argb[i]), svg[i]);
        worst = std::max(worst, difference);
        if (difference > 24) ++far_off;
    }
    EXPECT_LE(far_off * 100, size * size) << "pixels off by more than 24 of 255: " << far_off << ", worst " << worst;
    EXPECT_LE(worst, 96);
}

INSTANTIATE_TEST_SUITE_P(IconSizes, SvgMatchesBitmap, ::testing::Values(16, 48, 256),
                         [](const ::testing::TestParamInfo<int>& size) { return std::to_string(size.param) + "px"; });

}  // namespace
