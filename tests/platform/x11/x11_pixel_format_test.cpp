#include "backends/x11/x11_pixel_format.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <vector>

#include "case_printer.h"

namespace {

// GoogleTest prints a case through argument-dependent lookup, which finds this declaration in the
// case types' namespace; clang-tidy does not see that use.
using test_support::PrintTo;  // NOLINT(misc-unused-using-decls)

using namespace plat::x11;

VisualDescription true_color(int depth, int bpp, uint32_t r, uint32_t g, uint32_t b, bool msb_first = false) {
    return VisualDescription{XCB_VISUAL_CLASS_TRUE_COLOR, depth, bpp, 32, r, g, b, msb_first};
}

struct Accepted {
    const char* name;
    VisualDescription visual;
    uint32_t rgb;       // the layer's word
    uint32_t expected;  // the server's pixel for it
    bool native;
};

class PixelFormatAccepts : public ::testing::TestWithParam<Accepted> {};

TEST_P(PixelFormatAccepts, ConvertsEachChannelToItsBits) {
    std::string why;
    const std::optional<PixelFormat> format = pixel_format_for(GetParam().visual, why);
    ASSERT_TRUE(format) << why;
    EXPECT_EQ(format->native(), GetParam().native);
    EXPECT_EQ(PixelConverter(*format).pixel(GetParam().rgb), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Visuals, PixelFormatAccepts,
    ::testing::Values(
        // 236 of 255 in 5 bits is 29 (28.7 rounded), 233 in 6 bits 58, 216 in 5 bits 26.
        Accepted{"Rgb565", true_color(16, 16, 0xF800, 0x07E0, 0x001F), 0xECE9D8, 29u << 11 | 58u << 5 | 26u, false},
        Accepted{"Rgb565White", true_color(16, 16, 0xF800, 0x07E0, 0x001F), 0xFFFFFF, 0xFFFF, false},
        Accepted{"Rgb555", true_color(15, 16, 0x7C00, 0x03E0, 0x001F), 0xFF0000, 0x7C00, false},
        // 10 bits: 255 is 1023, 128 is 514 (513.5 rounded up), 1 is 4.
        Accepted{"Rgb101010", true_color(30, 32, 0x3FF00000, 0xFFC00, 0x3FF), 0xFF8001, 1023u << 20 | 514u << 10 | 4u,
                 false},
        Accepted{"Bgr888", true_color(24, 32, 0xFF, 0xFF00, 0xFF0000), 0x123456, 0x563412, false},
        Accepted{"Rgb888", true_color(24, 32, 0xFF0000, 0xFF00, 0xFF), 0x123456, 0x123456, true},
        Accepted{"Rgb888BigEndian", true_color(24, 32, 0xFF0000, 0xFF00, 0xFF, true), 0x123456, 0x123456, false},
        Accepted{"Rgb888Packed", true_color(24, 24, 0xFF0000, 0xFF00, 0xFF), 0x123456, 0x123456, false}),
    [](const auto& p) { return std::string(p.param.name); });

struct Refused {
    const char* name;
    VisualDescription visual;
    const char* why;
};

class PixelFormatRefuses : public ::testing::TestWithParam<Refused> {};

TEST_P(PixelFormatRefuses, SaysWhatTheScreenIs) {
    std::string why;
    EXPECT_FALSE(pixel_format_for(GetParam().visual, why));
    EXPECT_EQ(why, GetParam().why);
}

INSTANTIATE_TEST_SUITE_P(
    Visuals, PixelFormatRefuses,
    ::testing::Values(
        Refused{"PseudoColor", VisualDescription{XCB_VISUAL_CLASS_PSEUDO_COLOR, 8, 8}, "8-bit PseudoColor"},
        Refused{"GrayScale", VisualDescription{XCB_VISUAL_CLASS_GRAY_SCALE, 8, 8}, "8-bit GrayScale"},
        Refused{"DirectColor", VisualDescription{XCB_VISUAL_CLASS_DIRECT_COLOR, 24, 32, 32, 0xFF0000, 0xFF00, 0xFF},
                "24-bit DirectColor"},
        Refused{"PixelsSmallerThanTheDepth", true_color(24, 16, 0xFF0000, 0xFF00, 0xFF),
                "24-bit TrueColor with 16-bit pixels"},
        Refused{"OverlappingMasks", true_color(16, 16, 0xFC00, 0x07E0, 0x001F), "16-bit TrueColor with 16-bit pixels"},
        Refused{"SplitMask", true_color(16, 16, 0xF801, 0x07E0, 0x001E), "16-bit TrueColor with 16-bit pixels"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(PixelConverter, WritesPixelsInTheServersByteOrder) {
    std::string why;
    const std::vector<uint32_t> words = {0xFFFFFF, 0x000000, 0xFF0000};
    const auto little = pixel_format_for(true_color(16, 16, 0xF800, 0x07E0, 0x001F), why);
    const auto big = pixel_format_for(true_color(16, 16, 0xF800, 0x07E0, 0x001F, true), why);
    const auto packed = pixel_format_for(true_color(24, 24, 0xFF0000, 0xFF00, 0xFF, true), why);
    std::vector<uint8_t> out(9, 0xAA);
    PixelConverter(*little).convert(words.data(), words.size(), out.data());
    EXPECT_EQ(out, (std::vector<uint8_t>{0xFF, 0xFF, 0x00, 0x00, 0x00, 0xF8, 0xAA, 0xAA, 0xAA}));
    PixelConverter(*big).convert(words.data(), words.size(), out.data());
    EXPECT_EQ(out, (std::vector<uint8_t>{0xFF, 0xFF, 0x00, 0x00, 0xF8, 0x00, 0xAA, 0xAA, 0xAA}));
    PixelConverter(*packed).convert(words.data(), words.size(), out.data());
    EXPECT_EQ(out, (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00}));
}

// Rows of a ZPixmap image end on the scanline pad: an odd width at 16 bits still takes whole words.
TEST(PixelFormat, RowsAreWholeScanlineUnits) {
    PixelFormat f{16, 16, 32, 0xF800, 0x07E0, 0x001F, false};
    EXPECT_EQ(f.stride(3), 8u);
    EXPECT_EQ(f.stride(4), 8u);
    f.bits_per_pixel = 24;
    EXPECT_EQ(f.stride(3), 12u);
    EXPECT_EQ(f.stride(5), 16u);
    f.bits_per_pixel = 32;
    EXPECT_EQ(f.stride(3), 12u);
}

}  // namespace
