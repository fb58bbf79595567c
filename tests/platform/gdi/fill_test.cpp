#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "case_printer.h"
#include "memory_dc.h"
#include "printed_name.h"

// The focus rectangles' table takes bare RECTs, whose printer argument-dependent lookup seeks in
// the global namespace.
static void PrintTo(const RECT& r, std::ostream* out) {
    *out << plat::testing_gdi::rect_text(r);
}

namespace plat {
namespace {

// GoogleTest prints a case through argument-dependent lookup, which finds this declaration in the
// case types' namespace; clang-tidy does not see that use.
using test_support::PrintTo;  // NOLINT(misc-unused-using-decls)

using testing_gdi::GdiTest;
using testing_gdi::MemoryDc;
using testing_gdi::rect_text;
using testing_gdi::same_rect;

constexpr COLORREF kRed = RGB(255, 0, 0);

struct FillCase {
    const char* name;
    POINT origin;
    RECT clip;      // surface coordinates
    RECT rect;      // logical
    RECT expected;  // surface rectangle that turns red; {0,0,0,0} for none
};

class FillRectTest : public GdiTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillRectTest, FillsExactlyTheClippedRectangleAndMarksIt) {
    const FillCase& c = GetParam();
    MemoryDc m(20, 20, RGB(255, 255, 255), c.origin, c.clip);
    HBRUSH red = CreateSolidBrush(kRed);
    EXPECT_NE(FillRect(m.dc, &c.rect, red), 0);
    bool none = c.expected.right == 0;
    RECT ink = m.ink_box();
    EXPECT_TRUE(same_rect(ink, c.expected)) << rect_text(ink);
    if (!none) {
        EXPECT_EQ(m.count(kRed, c.expected),
                  (c.expected.right - c.expected.left) * (c.expected.bottom - c.expected.top));
    }
    if (none) {
        EXPECT_TRUE(m.surface.dirty.empty());
        return;
    }
    ASSERT_EQ(m.surface.dirty.rects().size(), 1u);
    EXPECT_TRUE(same_rect(m.surface.dirty.rects()[0], c.expected)) << rect_text(m.surface.dirty.rects()[0]);
    DeleteObject(red);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FillRectTest,
    ::testing::Values(FillCase{"Inside", {0, 0}, {0, 0, 20, 20}, {2, 3, 6, 8}, {2, 3, 6, 8}},
                      FillCase{"ClippedByClip", {0, 0}, {5, 5, 10, 10}, {0, 0, 20, 20}, {5, 5, 10, 10}},
                      FillCase{"ClippedBySurface", {0, 0}, {0, 0, 20, 20}, {15, -4, 40, 3}, {15, 0, 20, 3}},
                      FillCase{"ClipLargerThanSurface", {0, 0}, {-10, -10, 50, 50}, {-5, 18, 3, 30}, {0, 18, 3, 20}},
                      FillCase{"Offset", {4, 6}, {0, 0, 20, 20}, {0, 0, 3, 2}, {4, 6, 7, 8}},
                      FillCase{"OffsetAndClipped", {4, 6}, {4, 6, 8, 9}, {-2, -2, 10, 10}, {4, 6, 8, 9}},
                      FillCase{"EmptyRect", {0, 0}, {0, 0, 20, 20}, {5, 5, 5, 9}, {0, 0, 0, 0}},
                      FillCase{"InvertedRect", {0, 0}, {0, 0, 20, 20}, {8, 8, 2, 2}, {0, 0, 0, 0}},
                      FillCase{"OutsideClip", {0, 0}, {0, 0, 5, 5}, {6, 6, 9, 9}, {0, 0, 0, 0}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(GdiTest, FillRectAcceptsSystemColorIndexPlusOne) {
    MemoryDc m(4, 4);
    RECT r{0, 0, 4, 4};
    EXPECT_NE(FillRect(m.dc, &r, reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_HIGHLIGHT + 1))), 0);
    EXPECT_EQ(m.at(3, 3), RGB(49, 106, 197));
    EXPECT_EQ(gdi::live_brush_count(), 0u);
}

TEST_F(GdiTest, FillRectWithNullBrushPaintsNothingAndBadInputFails) {
    MemoryDc m(4, 4);
    RECT r{0, 0, 4, 4};
    EXPECT_NE(FillRect(m.dc, &r, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))), 0);
    EXPECT_EQ(m.ink_box().right, 0);
    HBRUSH gone = CreateSolidBrush(kRed);
    DeleteObject(gone);
    EXPECT_EQ(FillRect(m.dc, &r, gone), 0);
    EXPECT_EQ(FillRect(m.dc, &r, nullptr), 0);
    EXPECT_EQ(FillRect(m.dc, nullptr, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
    EXPECT_EQ(FillRect(nullptr, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
    EXPECT_EQ(m.ink_box().right, 0);
}

TEST_F(GdiTest, FrameRectDrawsAOnePixelRing) {
    MemoryDc m(8, 8);
    RECT r{1, 1, 7, 6};
    HBRUSH red = CreateSolidBrush(kRed);
    EXPECT_NE(FrameRect(m.dc, &r, red), 0);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            bool inside = x >= 1 && x < 7 && y >= 1 && y < 6;
            bool border = inside && (x == 1 || x == 6 || y == 1 || y == 5);
            EXPECT_EQ(m.at(x, y), border ? kRed : RGB(255, 255, 255)) << x << "," << y;
        }
    }
    DeleteObject(red);
}

TEST_F(GdiTest, InvertRectFlipsEveryChannelAndTwiceRestores) {
    MemoryDc m(6, 6, RGB(10, 200, 30));
    RECT r{1, 1, 4, 4};
    EXPECT_TRUE(InvertRect(m.dc, &r));
    EXPECT_EQ(m.at(2, 2), RGB(245, 55, 225));
    EXPECT_EQ(m.at(4, 4), RGB(10, 200, 30));
    EXPECT_TRUE(InvertRect(m.dc, &r));
    EXPECT_EQ(m.at(2, 2), RGB(10, 200, 30));
}

// A background where every pixel differs, so a pixel inverted twice or missed shows.
void paint_pattern(MemoryDc& m) {
    for (int y = 0; y < m.surface.height; ++y) {
        for (int x = 0; x < m.surface.width; ++x)
            m.set(x, y, RGB(x * 9, y * 11, (x * y) & 0xFF));
    }
}

class FocusRectTest : public GdiTest, public ::testing::WithParamInterface<RECT> {};

TEST_P(FocusRectTest, DottedBorderAndTwiceRestoresEveryPixel) {
    MemoryDc m(24, 24);
    paint_pattern(m);
    const plat::PixelVector before = m.surface.pixels;
    const RECT r = GetParam();
    ASSERT_TRUE(DrawFocusRect(m.dc, &r));
    int changed_count = 0;
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 24; ++x) {
            size_t i = static_cast<size_t>(y) * 24 + x;
            bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
            bool on_border = inside && (x == r.left || x == r.right - 1 || y == r.top || y == r.bottom - 1);
            // Every other pixel of the border, by the parity of x + y, is inverted; nothing else.
            bool dot = on_border && ((x + y) & 1) == 0;
            EXPECT_EQ(m.surface.pixels[i], dot ? before[i] ^ 0xFFFFFF : before[i]) << x << "," << y;
            changed_count += dot ? 1 : 0;
        }
    }
    EXPECT_GT(changed_count, 0);
    ASSERT_TRUE(DrawFocusRect(m.dc, &r));
    EXPECT_EQ(m.surface.pixels, before);
}

std::string RectName(const ::testing::TestParamInfo<RECT>& info) {
    const RECT& r = info.param;
    return std::to_string(r.left) + "_" + std::to_string(r.top) + "_to_" + std::to_string(r.right) + "_" +
           std::to_string(r.bottom);
}

INSTANTIATE_TEST_SUITE_P(Rects, FocusRectTest,
                         ::testing::Values(RECT{2, 2, 12, 9}, RECT{3, 3, 4, 4}, RECT{1, 5, 2, 15}, RECT{4, 4, 20, 5},
                                           RECT{5, 5, 7, 7}, RECT{0, 0, 24, 24}, RECT{3, 2, 10, 10}),
                         RectName);

// A DC whose origin is not the surface's, clipped at odd and even columns and rows: the dots
// keep the parity of the DC's coordinates, whichever pixel of a side the clip starts on.
struct DottedClipCase {
    const char* name;
    POINT origin;  // surface coordinates of the DC's (0, 0)
    RECT clip;     // surface coordinates
};

const DottedClipCase kDottedClipCases[] = {
    {"odd_origin", {1, 0}, {0, 0, 24, 24}},
    {"odd_origin_both_ways", {3, 5}, {0, 0, 24, 24}},
    {"clip_from_an_odd_column", {0, 0}, {5, 0, 24, 24}},
    {"clip_from_an_odd_row", {2, 1}, {0, 7, 24, 24}},
    {"clip_inside_on_every_side", {1, 1}, {4, 5, 13, 16}},
};

class DottedClipTest : public GdiTest, public ::testing::WithParamInterface<DottedClipCase> {};

TEST_P(DottedClipTest, DotsFollowTheDcCoordinates) {
    const DottedClipCase& c = GetParam();
    MemoryDc m(24, 24, plat::testing_gdi::kPaper, c.origin, c.clip);
    paint_pattern(m);
    const plat::PixelVector before = m.surface.pixels;
    const RECT r{1, 2, 17, 15};  // DC coordinates
    ASSERT_TRUE(DrawFocusRect(m.dc, &r));
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 24; ++x) {
            const int dx = x - c.origin.x, dy = y - c.origin.y;
            const bool clipped = x >= c.clip.left && x < c.clip.right && y >= c.clip.top && y < c.clip.bottom;
            const bool inside = dx >= r.left && dx < r.right && dy >= r.top && dy < r.bottom;
            const bool on_border = inside && (dx == r.left || dx == r.right - 1 || dy == r.top || dy == r.bottom - 1);
            const bool dot = clipped && on_border && ((dx + dy) & 1) == 0;
            const size_t i = static_cast<size_t>(y) * 24 + x;
            EXPECT_EQ(m.surface.pixels[i], dot ? before[i] ^ 0xFFFFFF : before[i]) << x << "," << y;
        }
    }
    ASSERT_TRUE(DrawFocusRect(m.dc, &r));
    EXPECT_EQ(m.surface.pixels, before);
}

std::string DottedClipName(const ::testing::TestParamInfo<DottedClipCase>& param) {
    return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, DottedClipTest, ::testing::ValuesIn(kDottedClipCases), DottedClipName);

// At a whole scale each dot is the block of device pixels its logical pixel covers: the border
// is the one of scale 1 enlarged, whatever the DC's origin and clip, and a second call restores
// every pixel.
struct ScaledFocusCase {
    const char* name;
    int scale;
    POINT origin;  // logical surface coordinates of the DC's (0, 0)
    RECT clip;     // logical surface coordinates
    RECT rect;     // DC coordinates
};

const ScaledFocusCase kScaledFocusCases[] = {
    {"two_whole_surface", 2, {0, 0}, {0, 0, 24, 24}, {1, 2, 17, 15}},
    {"two_tall_tracker", 2, {0, 0}, {0, 0, 24, 24}, {5, 1, 11, 23}},
    {"two_odd_origin_and_clip", 2, {3, 1}, {2, 5, 19, 21}, {-2, 0, 15, 17}},
    {"three_odd_origin", 3, {1, 2}, {0, 0, 24, 24}, {0, 1, 9, 20}},
    {"four_cut_by_the_clip", 4, {0, 0}, {1, 0, 20, 18}, {2, 1, 22, 23}},
};

class ScaledFocusRectTest : public GdiTest, public ::testing::WithParamInterface<ScaledFocusCase> {};

TEST_P(ScaledFocusRectTest, IsTheOneScaleBorderEnlarged) {
    const ScaledFocusCase& c = GetParam();
    MemoryDc one(24, 24, plat::testing_gdi::kPaper, c.origin, c.clip);
    paint_pattern(one);
    const plat::PixelVector one_before = one.surface.pixels;
    ASSERT_TRUE(DrawFocusRect(one.dc, &c.rect));
    const int k = c.scale;
    MemoryDc scaled(24 * k, 24 * k, plat::testing_gdi::kPaper, c.origin, c.clip);
    scaled.surface.scale = DeviceScale::from_factor(k);
    paint_pattern(scaled);
    const plat::PixelVector before = scaled.surface.pixels;
    ASSERT_TRUE(DrawFocusRect(scaled.dc, &c.rect));
    int differing = 0;
    for (int y = 0; y < 24 * k && differing < 5; ++y) {
        for (int x = 0; x < 24 * k; ++x) {
            const size_t i = static_cast<size_t>(y) * 24 * k + x, j = static_cast<size_t>(y / k) * 24 + x / k;
            const bool dot = one.surface.pixels[j] != one_before[j];
            if (scaled.surface.pixels[i] == (dot ? before[i] ^ 0xFFFFFF : before[i])) continue;
            ADD_FAILURE() << "device " << x << "," << y << (dot ? " not inverted" : " inverted");
            ++differing;
        }
    }
    ASSERT_TRUE(DrawFocusRect(scaled.dc, &c.rect));
    EXPECT_EQ(scaled.surface.pixels, before);
}

std::string ScaledFocusName(const ::testing::TestParamInfo<ScaledFocusCase>& param) {
    return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ScaledFocusRectTest, ::testing::ValuesIn(kScaledFocusCases), ScaledFocusName);

TEST_F(GdiTest, FocusRectStaysInsideTheClip) {
    MemoryDc m(20, 20, RGB(255, 255, 255), POINT{0, 0}, RECT{0, 0, 10, 20});
    RECT r{2, 2, 18, 18};
    DrawFocusRect(m.dc, &r);
    EXPECT_LE(m.ink_box().right, 10);
    DrawFocusRect(m.dc, &r);
    EXPECT_EQ(m.ink_box().right, 0);
}

using namespace testing_gdi::palette;
constexpr COLORREF kBlue = RGB(0, 0, 200);

struct EdgeCase {
    const char* name;
    UINT edge;
    UINT flags;
    // Expected colors along the diagonal (0,0),(1,1),(2,2) and the far corner side
    // (9,9),(8,8), plus the top-right corner pixel (9,0).
    COLORREF p00, p11, p22, p99, p88, p90;
    RECT adjusted;
};

class DrawEdgeTest : public GdiTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(DrawEdgeTest, PaintsBordersFromThePalette) {
    const EdgeCase& c = GetParam();
    MemoryDc m(10, 10, kBlue);
    RECT r{0, 0, 10, 10};
    ASSERT_TRUE(DrawEdge(m.dc, &r, c.edge, c.flags));
    EXPECT_EQ(m.at(0, 0), c.p00);
    EXPECT_EQ(m.at(1, 1), c.p11);
    EXPECT_EQ(m.at(2, 2), c.p22);
    EXPECT_EQ(m.at(9, 9), c.p99);
    EXPECT_EQ(m.at(8, 8), c.p88);
    EXPECT_EQ(m.at(9, 0), c.p90);
    EXPECT_TRUE(same_rect(r, c.adjusted)) << rect_text(r);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DrawEdgeTest,
    ::testing::Values(
        EdgeCase{"Raised", EDGE_RAISED, BF_RECT, kLight, kHighlight, kBlue, kDark, kShadow, kDark, {0, 0, 10, 10}},
        EdgeCase{"Sunken", EDGE_SUNKEN, BF_RECT, kShadow, kDark, kBlue, kHighlight, kLight, kHighlight, {0, 0, 10, 10}},
        EdgeCase{"Etched",
                 EDGE_ETCHED,
                 BF_RECT,
                 kShadow,
                 kHighlight,
                 kBlue,
                 kHighlight,
                 kShadow,
                 kHighlight,
                 {0, 0, 10, 10}},
        EdgeCase{"Bump", EDGE_BUMP, BF_RECT, kLight, kDark, kBlue, kDark, kLight, kDark, {0, 0, 10, 10}},
        EdgeCase{"SunkenAdjust",
                 EDGE_SUNKEN,
                 BF_RECT | BF_ADJUST,
                 kShadow,
                 kDark,
                 kBlue,
                 kHighlight,
                 kLight,
                 kHighlight,
                 {2, 2, 8, 8}},
        EdgeCase{"OuterOnlyAdjust",
                 BDR_RAISEDOUTER,
                 BF_RECT | BF_ADJUST,
                 kLight,
                 kBlue,
                 kBlue,
                 kDark,
                 kBlue,
                 kDark,
                 {1, 1, 9, 9}},
        EdgeCase{"TopLeftOnly",
                 EDGE_RAISED,
                 BF_TOP | BF_LEFT | BF_ADJUST,
                 kLight,
                 kHighlight,
                 kBlue,
                 kBlue,
                 kBlue,
                 kLight,
                 {2, 2, 10, 10}},
        EdgeCase{"Middle",
                 EDGE_RAISED,
                 BF_RECT | BF_MIDDLE,
                 kLight,
                 kHighlight,
                 RGB(236, 233, 216),
                 kDark,
                 kShadow,
                 kDark,
                 {0, 0, 10, 10}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(GdiTest, DrawEdgeRowsOfASunkenEdge) {
    // One row across a sunken 8 x 6 edge, left to right, and one column top to bottom.
    MemoryDc m(8, 6, kBlue);
    RECT r{0, 0, 8, 6};
    DrawEdge(m.dc, &r, EDGE_SUNKEN, BF_RECT);
    std::vector<COLORREF> row2, col3;
    for (int x = 0; x < 8; ++x)
        row2.push_back(m.at(x, 2));
    for (int y = 0; y < 6; ++y)
        col3.push_back(m.at(3, y));
    EXPECT_EQ(row2, (std::vector<COLORREF>{kShadow, kDark, kBlue, kBlue, kBlue, kBlue, kLight, kHighlight}));
    EXPECT_EQ(col3, (std::vector<COLORREF>{kShadow, kDark, kBlue, kBlue, kLight, kHighlight}));
}

// A fill of what a fill left in the same color writes nothing, but anything else drawn there
// in between must be filled over again: a fill that trusted a stale memory of the area would
// leave the drawing showing.
struct RefillCase {
    const char* name;
    void (*between)(HDC dc);  // null: nothing is drawn between the two fills
};

void fill_blue(HDC dc, const RECT& r) {
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(dc, &r, blue);
    DeleteObject(blue);
}

const RefillCase kRefillCases[] = {
    {"nothing_between", nullptr},
    {"inverted_part",
     [](HDC dc) {
         RECT r{10, 10, 30, 90};
         InvertRect(dc, &r);
     }},
    {"focus_rectangle",
     [](HDC dc) {
         RECT r{5, 5, 95, 95};
         DrawFocusRect(dc, &r);
     }},
    {"text", [](HDC dc) { TextOutA(dc, 20, 40, "Refill", 6); }},
    {"small_fill_of_another_color",
     [](HDC dc) {
         fill_blue(dc, RECT{50, 50, 52, 52});
     }},
    {"large_fill_of_another_color",
     [](HDC dc) {
         fill_blue(dc, RECT{0, 20, 100, 80});
     }},
    {"sunken_edge",
     [](HDC dc) {
         RECT r{10, 10, 90, 90};
         DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
     }},
};

void PrintTo(const RefillCase& c, std::ostream* out) {
    *out << c.name;
}

class RefillTest : public GdiTest, public ::testing::WithParamInterface<RefillCase> {};

TEST_P(RefillTest, SecondFillCoversWhateverWasDrawnAndOnlyThat) {
    const RefillCase& c = GetParam();
    MemoryDc m(100, 100);
    HBRUSH red = CreateSolidBrush(kRed);
    RECT all{0, 0, 100, 100};
    FillRect(m.dc, &all, red);
    if (c.between) c.between(m.dc);
    m.surface.dirty.clear();
    FillRect(m.dc, &all, red);
    DeleteObject(red);
    EXPECT_EQ(m.ink_box(kRed).right, 0) << "pixels left from before the fill: " << rect_text(m.ink_box(kRed));
    EXPECT_EQ(m.surface.dirty.empty(), c.between == nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, RefillTest, ::testing::ValuesIn(kRefillCases),
                         [](const ::testing::TestParamInfo<RefillCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace plat
