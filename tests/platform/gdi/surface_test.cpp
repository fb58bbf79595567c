#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "case_printer.h"
#include "gdi/pixel_memory.h"
#include "gdi/surface.h"
#include "memory_dc.h"

namespace plat {
namespace {

// GoogleTest prints a case through argument-dependent lookup, which finds this declaration in the
// case types' namespace; clang-tidy does not see that use.
using test_support::PrintTo;  // NOLINT(misc-unused-using-decls)

using testing_gdi::rect_text;
using testing_gdi::same_rect;

struct DirtyCase {
    const char* name;
    std::vector<RECT> added;
    std::vector<RECT> expected;
};

class DirtyListTest : public ::testing::TestWithParam<DirtyCase> {};

TEST_P(DirtyListTest, MergesAsRectanglesArrive) {
    DirtyList list;
    for (const RECT& r : GetParam().added)
        list.add(r);
    ASSERT_EQ(list.rects().size(), GetParam().expected.size());
    for (size_t i = 0; i < list.rects().size(); ++i) {
        EXPECT_TRUE(same_rect(list.rects()[i], GetParam().expected[i]))
            << rect_text(list.rects()[i]) << " vs " << rect_text(GetParam().expected[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DirtyListTest,
    ::testing::Values(DirtyCase{"EmptyIgnored", {{5, 5, 5, 9}, {3, 3, 1, 8}}, {}},
                      DirtyCase{
                          "DisjointStaySeparate", {{0, 0, 10, 10}, {20, 0, 30, 10}}, {{0, 0, 10, 10}, {20, 0, 30, 10}}},
                      DirtyCase{"OverlappingMerge", {{0, 0, 10, 10}, {5, 5, 15, 15}}, {{0, 0, 15, 15}}},
                      DirtyCase{"AdjacentMerge", {{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 20, 10}}},
                      DirtyCase{"ContainedAbsorbed", {{0, 0, 10, 10}, {2, 2, 4, 4}}, {{0, 0, 10, 10}}},
                      DirtyCase{"BridgeJoinsAll", {{0, 0, 10, 10}, {40, 0, 50, 10}, {8, 2, 42, 4}}, {{0, 0, 50, 10}}},
                      DirtyCase{"NotClippedHere", {{-5, -5, 3, 3}}, {{-5, -5, 3, 3}}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// The four sides of a frame 6 x 406 logical pixels large (the divider's tracking rectangle) go as
// one rectangle at every scale, as at 1; two far apart frames stay two.
TEST(DirtyList, SidesOfAThinFrameMergeAtEveryScale) {
    for (double factor : {1.0, 1.5, 2.0, 3.0}) {
        const DeviceScale scale = DeviceScale::from_factor(factor);
        DirtyList list;
        for (int left : {100, 300}) {
            const RECT frame = scale.to_device(RECT{left, 80, left + 6, 486});
            const int line = scale.line_width();
            list.add(RECT{frame.left, frame.top, frame.right, frame.top + line}, scale);
            list.add(RECT{frame.left, frame.bottom - line, frame.right, frame.bottom}, scale);
            list.add(RECT{frame.left, frame.top + line, frame.left + line, frame.bottom - line}, scale);
            list.add(RECT{frame.right - line, frame.top + line, frame.right, frame.bottom - line}, scale);
        }
        ASSERT_EQ(list.rects().size(), 2u) << "at " << factor;
        EXPECT_TRUE(same_rect(list.rects()[0], scale.to_device(RECT{100, 80, 106, 486}))) << "at " << factor;
        EXPECT_TRUE(same_rect(list.rects()[1], scale.to_device(RECT{300, 80, 306, 486}))) << "at " << factor;
    }
}

TEST(DirtyList, ManyScatteredRectanglesCollapseToTheirBounds) {
    DirtyList list;
    for (int i = 0; i < 40; ++i)
        list.add(RECT{i * 10, i * 10, i * 10 + 2, i * 10 + 2});
    ASSERT_LE(list.rects().size(), 16u);
    RECT all{0, 0, 0, 0};
    for (const RECT& r : list.rects()) {
        all.right = std::max(all.right, r.right);
        all.bottom = std::max(all.bottom, r.bottom);
    }
    EXPECT_EQ(all.right, 392);
    EXPECT_EQ(all.bottom, 392);
}

// What presenting sends as fills and what as pixels: the large parts a fill left in one color,
// and the rest, together covering the rectangle exactly once.
struct SplitCase {
    const char* name;
    std::vector<std::pair<RECT, uint32_t>> fills;  // in order
    std::vector<RECT> drawn_after;                 // drawn over by anything but a fill
    RECT presented;
    int64_t solid_pixels;  // of `presented`, sent as fills
};

const SplitCase kSplitCases[] = {
    {"NothingKnown", {}, {}, {0, 0, 200, 100}, 0},
    {"OneFillCoversAll", {{{0, 0, 400, 300}, 0xffffff}}, {}, {10, 10, 200, 100}, int64_t{190} * 90},
    {"PanesBesideABackground",
     {{{0, 0, 400, 300}, 0xece9d8}, {{4, 80, 150, 220}, 0xffffff}, {{154, 80, 396, 220}, 0xffffff}},
     {{0, 0, 400, 30}, {150, 80, 154, 220}},
     {0, 0, 400, 300},
     // The background's bands above and below the panes (less the caption), and the panes: the
     // strips beside the panes are too small to remember.
     400 * 50 + 400 * 80 + 146 * 140 + 242 * 140},
    {"TextCutsAHoleInAPane",
     {{{0, 0, 400, 300}, 0xffffff}},
     {{100, 100, 180, 116}},
     {0, 0, 400, 300},
     400 * 100 + 400 * 184},  // the text's row beside it is too small to remember
    {"SmallPartsGoAsPixels", {{{0, 0, 400, 300}, 0xffffff}}, {}, {390, 0, 420, 100}, 0},
};

class SolidSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SolidSplitTest, LargeSolidPartsAndTheRestCoverTheRectangleOnce) {
    const SplitCase& c = GetParam();
    SolidAreas solid;
    std::vector<SolidAreas::Area> to_write;
    for (const auto& [r, pixel] : c.fills)
        solid.filled(r, pixel, false, to_write);
    for (const RECT& r : c.drawn_after)
        solid.forget(r, to_write);
    EXPECT_TRUE(to_write.empty());
    std::vector<SolidAreas::Area> parts;
    std::vector<RECT> rest;
    ASSERT_TRUE(solid.split(c.presented, parts, rest, 128));
    const RECT& p = c.presented;
    std::vector<int> covered(static_cast<size_t>((p.right - p.left) * (p.bottom - p.top)));
    auto cover = [&](const RECT& r) {
        for (LONG y = r.top; y < r.bottom; ++y)
            for (LONG x = r.left; x < r.right; ++x)
                if (x >= p.left && x < p.right && y >= p.top && y < p.bottom)
                    ++covered[static_cast<size_t>(y - p.top) * static_cast<size_t>(p.right - p.left) +
                              static_cast<size_t>(x - p.left)];
                else
                    ADD_FAILURE() << "outside: " << x << "," << y;
    };
    int64_t solid_pixels = 0;
    for (const SolidAreas::Area& a : parts) {
        cover(a.rect);
        solid_pixels += int64_t{a.rect.right - a.rect.left} * (a.rect.bottom - a.rect.top);
        // The part holds the color of the last fill there.
        for (auto it = c.fills.rbegin(); it != c.fills.rend(); ++it) {
            if (a.rect.left >= it->first.left && a.rect.right <= it->first.right && a.rect.top >= it->first.top &&
                a.rect.bottom <= it->first.bottom) {
                EXPECT_EQ(a.pixel, it->second) << rect_text(a.rect);
                break;
            }
        }
    }
    for (const RECT& r : rest)
        cover(r);
    EXPECT_EQ(solid_pixels, c.solid_pixels);
    EXPECT_EQ(std::count(covered.begin(), covered.end(), 1), static_cast<std::ptrdiff_t>(covered.size()));
}

INSTANTIATE_TEST_SUITE_P(Cases, SolidSplitTest, ::testing::ValuesIn(kSplitCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(SolidSplit, TooManyPiecesLeaveTheRectangleWhole) {
    SolidAreas solid;
    std::vector<SolidAreas::Area> to_write;
    solid.filled(RECT{0, 0, 1000, 1000}, 0xffffff, false, to_write);
    for (int i = 0; i < 8; ++i)
        solid.forget(RECT{100 * i + 10, 100 * i + 10, 100 * i + 12, 100 * i + 12}, to_write);
    std::vector<SolidAreas::Area> parts;
    std::vector<RECT> rest;
    EXPECT_FALSE(solid.split(RECT{0, 0, 1000, 1000}, parts, rest, 4));
    EXPECT_TRUE(parts.empty());
    EXPECT_TRUE(rest.empty());
}

// On a surface whose display fills its solid areas, large fills are only recorded: whatever is
// drawn over them, read from them or cut out of them must see the pixels a written fill leaves.
// Each scene is painted on such a surface and on an ordinary one, both starting from the same
// memory, and once the first has written what is left unwritten the two must be equal.
struct UnwrittenScene {
    const char* name;
    void (*paint)(HDC dc);
};

void fill(HDC dc, RECT r, COLORREF c) {
    HBRUSH brush = CreateSolidBrush(c);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

const UnwrittenScene kUnwrittenScenes[] = {
    {"PanesWithTextFocusAndInversion",
     [](HDC dc) {
         fill(dc, {0, 0, 600, 400}, RGB(236, 233, 216));
         fill(dc, {4, 80, 150, 320}, RGB(255, 255, 255));
         fill(dc, {154, 80, 596, 320}, RGB(255, 255, 255));
         SetBkMode(dc, TRANSPARENT);
         TextOutA(dc, 200, 100, "Text over an unwritten pane", 27);
         RECT focus{100, 150, 300, 200};
         DrawFocusRect(dc, &focus);
         RECT strip{148, 80, 156, 320};
         InvertRect(dc, &strip);
     }},
    {"ManyPixelsCutALargeFill",
     [](HDC dc) {
         fill(dc, {0, 0, 600, 400}, RGB(10, 20, 30));
         for (int i = 0; i < 60; ++i)
             SetPixel(dc, (i * 37) % 600, (i * 53) % 400, RGB(200, 0, 0));
     }},
    {"SameColorSmallFillThenRead",
     [](HDC dc) {
         fill(dc, {0, 0, 600, 400}, RGB(255, 255, 255));
         fill(dc, {10, 10, 30, 30}, RGB(255, 255, 255));
         const COLORREF seen = GetPixel(dc, 20, 20);
         fill(dc, {40, 10, 60, 30}, seen == RGB(255, 255, 255) ? RGB(0, 128, 0) : RGB(128, 0, 0));
         RECT inside{5, 5, 35, 35};
         InvertRect(dc, &inside);
     }},
    {"OverlappingFillsOfManyColors",
     [](HDC dc) {
         for (int i = 0; i < 40; ++i)
             fill(dc, {i * 13, i * 7, i * 13 + 120, i * 7 + 90}, RGB(i * 6, 255 - i * 6, 90));
         RECT all{0, 0, 600, 400};
         DrawFocusRect(dc, &all);
     }},
};

class UnwrittenFillTest : public ::testing::TestWithParam<UnwrittenScene> {};

TEST_P(UnwrittenFillTest, ShowsWhatAWrittenFillWouldOnceWritten) {
    testing_gdi::MemoryDc written(600, 400, RGB(1, 2, 3)), unwritten(600, 400, RGB(1, 2, 3));
    unwritten.surface.fills_unwritten = true;
    GetParam().paint(written.dc);
    GetParam().paint(unwritten.dc);
    unwritten.surface.prepare(unwritten.surface.bounds());
    EXPECT_FALSE(unwritten.surface.solid.any_unwritten());
    int differ = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 600; ++x)
            differ += written.at(x, y) != unwritten.at(x, y);
    EXPECT_EQ(differ, 0);
}

INSTANTIATE_TEST_SUITE_P(Scenes, UnwrittenFillTest, ::testing::ValuesIn(kUnwrittenScenes),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// What makes the difference: the large fill is left unwritten until something needs its pixels.
TEST(UnwrittenFill, LeavesTheMemoryAloneUntilItIsRead) {
    testing_gdi::MemoryDc dc(600, 400, RGB(1, 2, 3));
    dc.surface.fills_unwritten = true;
    fill(dc.dc, {0, 0, 600, 400}, RGB(255, 255, 255));
    EXPECT_EQ(dc.at(300, 200), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(dc.dc, 300, 200), RGB(255, 255, 255));
    EXPECT_EQ(dc.at(300, 200), RGB(255, 255, 255));
    EXPECT_EQ(dc.at(10, 10), RGB(1, 2, 3)) << "only what was read is written";
}

TEST(Surface, ResizeSetsSizeAndMarksEverythingDirty) {
    Surface s;
    s.resize(30, 20);
    s.dirty.add(RECT{1, 1, 2, 2});
    s.resize(8, 6);
    EXPECT_EQ(s.width, 8);
    EXPECT_EQ(s.height, 6);
    EXPECT_EQ(s.pixels.size(), 48u);
    ASSERT_EQ(s.dirty.rects().size(), 1u);
    EXPECT_TRUE(same_rect(s.dirty.rects()[0], RECT{0, 0, 8, 6}));
}

TEST(Surface, ResizeToNothingLeavesNothingDirty) {
    Surface s;
    s.resize(-3, 10);
    EXPECT_EQ(s.width, 0);
    EXPECT_TRUE(s.pixels.empty());
    EXPECT_TRUE(s.dirty.empty());
}

// A lender whose memory shows what wrote to it: it hands memory out filled with a mark instead of
// zeroed, so any pixel a surface clears itself is no longer the mark.
class MarkedMemory final : public PixelMemory {
public:
    static constexpr uint32_t kMark = 0x5a5a5a5a;
    void* allocate(size_t bytes) override {
        void* memory = std::malloc(bytes);
        std::memset(memory, 0x5a, bytes);
        return memory;
    }
    bool release(void* memory, size_t) override {
        std::free(memory);
        return true;
    }
};

size_t unmarked(const Surface& s) {
    size_t count = 0;
    for (const uint32_t pixel : s.pixels)
        count += pixel != MarkedMemory::kMark;
    return count;
}

// Pixel memory comes zeroed from the kernel; a surface made or resized takes fresh memory and
// leaves it to the first paint, which writes every pixel: a pass of its own would be the first
// touch of every page (7.7 MB for an 800 x 600 window at scale 2). Also when it had pixels before.
TEST(SurfaceResize, TakesFreshMemoryAndWritesNothingInIt) {
    MarkedMemory marked;
    set_pixel_memory(&marked);
    Surface s;
    const std::pair<int, int> sizes[] = {{1600, 1200}, {1600, 1200}, {1000, 700}, {1920, 1080}};
    for (const auto& [w, h] : sizes) {
        ASSERT_TRUE(s.resize(w, h));
        EXPECT_EQ(s.pixels.size(), size_t(w) * h);
        EXPECT_EQ(unmarked(s), 0u) << "pixels written by the resize to " << w << " x " << h;
        std::fill(s.pixels.begin(), s.pixels.end(), 0x00112233u);  // a paint
    }
    s.resize(0, 0);
    set_pixel_memory(nullptr);
}

}  // namespace
}  // namespace plat
