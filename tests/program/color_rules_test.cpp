// The two color rules: the low byte of each component counts, and the inverse is the per-byte
// complement.
#include <gtest/gtest.h>

#include "app/app_state.h"
#include "case_name.h"

namespace {

struct ColorCase {
    const char* name;
    ColorTriple triple;
    COLORREF made;
    COLORREF inverse;
};

const ColorCase kColorCases[] = {
    {"defaults", {236, 233, 216}, 0x00D8E9EC, 0x00271613},
    {"white", {255, 255, 255}, 0x00FFFFFF, 0x00000000},
    {"black", {0, 0, 0}, 0x00000000, 0x00FFFFFF},
    {"256 wraps to 0", {256, 0, 0}, 0x00000000, 0x00FFFFFF},
    {"300 wraps to 44", {300, 0, 0}, 0x0000002C, 0x00FFFFD3},
    {"minus 1 wraps to 255", {-1, 0, 0}, 0x000000FF, 0x00FFFF00},
    {"wrapping in every position", {256, 300, -1}, 0x00FF2C00, 0x0000D3FF},
    {"wrapping rotated", {-1, 256, 300}, 0x002C00FF, 0x00D3FF00},
    {"extremes of four characters", {-999, 9999, 0}, 0x00000F19, 0x00FFF0E6},
    {"blue only", {0, 0, 255}, 0x00FF0000, 0x0000FFFF},
};

class ColorRules : public ::testing::TestWithParam<ColorCase> {};

TEST_P(ColorRules, MakesAndInvertsTheLowBytes) {
    const ColorCase& c = GetParam();
    EXPECT_EQ(MakeColorRef(c.triple), c.made);
    EXPECT_EQ(InverseColorRef(c.triple), c.inverse);
}

INSTANTIATE_TEST_SUITE_P(Table, ColorRules, ::testing::ValuesIn(kColorCases), CaseName<ColorCase>);

// Over the whole range the dialog can store, each byte is the component modulo 256 and the
// inverse is the complement of the value, whatever position the component sits in.
TEST(ColorRulesRange, EveryStorableComponentWrapsAndComplements) {
    for (int c = -999; c <= 9999; ++c) {
        COLORREF byte = (COLORREF)(((c % 256) + 256) % 256);
        ColorTriple triple = {c, 7, c};
        COLORREF made = MakeColorRef(triple);
        ASSERT_EQ(made, byte | (7u << 8) | (byte << 16)) << c;
        ASSERT_EQ(InverseColorRef(triple), made ^ 0x00FFFFFFu) << c;
    }
}

TEST(ColorRulesRange, MakingAValueLeavesTheStoredIntegerAlone) {
    ColorTriple triple = {300, -1, 256};
    MakeColorRef(triple);
    InverseColorRef(triple);
    EXPECT_EQ(triple.red, 300);
    EXPECT_EQ(triple.green, -1);
    EXPECT_EQ(triple.blue, 256);
}

}  // namespace
