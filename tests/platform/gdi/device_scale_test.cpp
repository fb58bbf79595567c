#include "gdi/device_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace plat {
namespace {

DeviceScale at(double factor) {
    return DeviceScale::from_factor(factor);
}

struct EdgeCase {
    const char* name;
    double scale;
    int logical;
    int device;
};

void PrintTo(const EdgeCase& c, std::ostream* out) {
    *out << c.name;
}

class EdgeTest : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(EdgeTest, MapsTheLogicalEdgeToTheRoundedDeviceEdge) {
    EXPECT_EQ(at(GetParam().scale).to_device(GetParam().logical), GetParam().device);
}

INSTANTIATE_TEST_SUITE_P(Cases, EdgeTest,
                         ::testing::Values(EdgeCase{"one", 1, 37, 37}, EdgeCase{"two", 2, 37, 74},
                                           EdgeCase{"two_negative", 2, -5, -10}, EdgeCase{"half_rounds_up", 1.5, 1, 2},
                                           EdgeCase{"below_half_rounds_down", 1.5, 2, 3},
                                           EdgeCase{"negative_half_rounds_up", 1.5, -1, -1},
                                           EdgeCase{"quarter", 1.25, 3, 4}, EdgeCase{"quarter_even", 1.25, 4, 5},
                                           EdgeCase{"huge_is_held_to_the_int_range", 4, 2000000000, 2147483647},
                                           EdgeCase{"huge_negative", 4, -2000000000, -2147483647 - 1}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// The edges of a row of logical pixels, mapped: every device pixel lies in exactly one logical
// pixel, the one to_logical names, at every scale.
class RoundTripTest : public ::testing::TestWithParam<double> {};

TEST_P(RoundTripTest, EveryDevicePixelLiesInTheLogicalPixelItMapsBackTo) {
    DeviceScale scale = at(GetParam());
    for (int d = -300; d < 300; ++d) {
        int l = scale.to_logical(d);
        ASSERT_LE(scale.to_device(l), d) << d;
        ASSERT_GT(scale.to_device(l + 1), d) << d;
    }
}

TEST_P(RoundTripTest, LinesAreRoundScaleWideAndLeaveNoGapInsideThem) {
    DeviceScale scale = at(GetParam());
    for (int edge = -20; edge < 20; ++edge) {
        for (int lines = 0; lines < 4; ++lines) {
            // Inward from a left edge: never short of the logical edge it stands for.
            int inner = scale.line_edge(edge, lines, 1);
            EXPECT_GE(inner, scale.to_device(edge + lines));
            EXPECT_GE(scale.line_edge(edge, lines + 1, 1) - inner, scale.line_width());
            int right = scale.line_edge(edge, lines, -1);
            EXPECT_LE(right, scale.to_device(edge - lines));
            EXPECT_GE(right - scale.line_edge(edge, lines + 1, -1), scale.line_width());
        }
    }
}

// Named by the scale in hundredths: scale_125 is 1.25.
INSTANTIATE_TEST_SUITE_P(Scales, RoundTripTest, ::testing::Values(1.0, 1.25, 1.5, 1.75, 2.0, 2.25, 3.0, 4.0),
                         [](const ::testing::TestParamInfo<double>& param) {
                             return "scale_" + std::to_string(std::lround(param.param * 100));
                         });

TEST(DeviceScaleTest, LineWidthIsTheRoundedScale) {
    EXPECT_EQ(at(1).line_width(), 1);
    EXPECT_EQ(at(1.25).line_width(), 1);
    EXPECT_EQ(at(1.5).line_width(), 2);
    EXPECT_EQ(at(2).line_width(), 2);
    EXPECT_EQ(at(2.5).line_width(), 3);
    EXPECT_EQ(at(3).line_width(), 3);
}

TEST(DeviceScaleTest, AtOneAndAHalfEveryLineIsTwoPixelsWhereverItStands) {
    DeviceScale scale = at(1.5);
    for (int edge = 0; edge < 10; ++edge) {
        EXPECT_EQ(scale.line_edge(edge, 1, 1) - scale.to_device(edge), 2) << edge;
        EXPECT_EQ(scale.to_device(edge) - scale.line_edge(edge, 1, -1), 2) << edge;
    }
}

TEST(DeviceScaleTest, ALogicalRectangleCoversTheDeviceRectangleOutwards) {
    DeviceScale scale = at(1.5);
    RECT logical = scale.to_logical(RECT{2, 2, 4, 4});  // device 2..3 is logical 1..2
    EXPECT_EQ(logical.left, 1);
    EXPECT_EQ(logical.right, 3);
    RECT empty = scale.to_logical(RECT{5, 5, 5, 9});
    EXPECT_EQ(empty.right - empty.left, 0);
}

struct DpiCase {
    int dpi;
    int units;  // 1/120ths
};

void PrintTo(const DpiCase& c, std::ostream* out) {
    *out << c.dpi << " dpi";
}

class DpiTest : public ::testing::TestWithParam<DpiCase> {};

TEST_P(DpiTest, XftDpiBecomesTheScale) {
    EXPECT_EQ(DeviceScale::from_dpi(GetParam().dpi).units(), GetParam().units);
}

INSTANTIATE_TEST_SUITE_P(Cases, DpiTest,
                         ::testing::Values(DpiCase{96, 120}, DpiCase{120, 150}, DpiCase{144, 180}, DpiCase{192, 240},
                                           DpiCase{288, 360}, DpiCase{110, 138}, DpiCase{0, 120}, DpiCase{72, 120},
                                           DpiCase{2000000000, 480}),
                         [](const auto& param_info) { return "dpi_" + std::to_string(param_info.param.dpi); });

struct ParseCase {
    const char* text;
    int units;  // 0: refused
};

void PrintTo(const ParseCase& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class ParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTest, ReadsTheOverride) {
    std::optional<DeviceScale> scale = DeviceScale::parse(GetParam().text);
    EXPECT_EQ(scale ? scale->units() : 0, GetParam().units);
}

INSTANTIATE_TEST_SUITE_P(Cases, ParseTest,
                         ::testing::Values(ParseCase{"2", 240}, ParseCase{"1.5", 180}, ParseCase{"1.25", 150},
                                           ParseCase{"1", 120}, ParseCase{"0.5", 120}, ParseCase{"9", 480},
                                           ParseCase{"", 0}, ParseCase{"two", 0}, ParseCase{"2x", 0},
                                           ParseCase{"-2", 0}, ParseCase{"0", 0}),
                         [](const auto& param_info) {
                             std::string name;
                             for (const char* c = param_info.param.text; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return "text_" + name;
                         });

}  // namespace
}  // namespace plat
