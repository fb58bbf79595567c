// The scroll bar: where each part lies for a range of sizes and positions, what a point hits, how
// a dragged thumb maps back to a position; then on the screen, what its parent hears from clicks,
// held buttons (auto-repeat on the headless clock) and thumb drags, and its range messages.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "case_printer.h"
#include "control_fixture.h"
#include "controls/scrollbar_geometry.h"
#include "test_output.h"

namespace {

// GoogleTest prints a case through argument-dependent lookup, which finds this declaration in the
// case types' namespace; clang-tidy does not see that use.
using test_support::PrintTo;  // NOLINT(misc-unused-using-decls)

using plat::controls::ScrollPart;
using plat::controls::ScrollParts;
using plat::controls::ScrollRange;

struct Span {
    int start, end;  // along the bar; equal when the part does not show
};

struct PartsCase {
    const char* name;
    int length;  // of a vertical bar 17 wide
    ScrollRange range;
    Span line_up, page_up, thumb, page_down, line_down;
};

Span along(const RECT& rect) {
    return Span{rect.top, rect.bottom};
}

bool same(Span a, Span b) {
    return (a.start == b.start && a.end == b.end) || (a.start == a.end && b.start == b.end);
}

class ScrollPartsTable : public ::testing::TestWithParam<PartsCase> {};

TEST_P(ScrollPartsTable, PartsLieWhereExpected) {
    const PartsCase& c = GetParam();
    ScrollParts parts = plat::controls::scroll_parts(RECT{0, 0, 17, c.length}, true, c.range);
    EXPECT_TRUE(same(along(parts.line_up), c.line_up)) << parts.line_up.top << ".." << parts.line_up.bottom;
    EXPECT_TRUE(same(along(parts.page_up), c.page_up)) << parts.page_up.top << ".." << parts.page_up.bottom;
    EXPECT_TRUE(same(along(parts.thumb), c.thumb)) << parts.thumb.top << ".." << parts.thumb.bottom;
    EXPECT_TRUE(same(along(parts.page_down), c.page_down)) << parts.page_down.top << ".." << parts.page_down.bottom;
    EXPECT_TRUE(same(along(parts.line_down), c.line_down)) << parts.line_down.top << ".." << parts.line_down.bottom;
}

// A 100-pixel bar leaves a 66-pixel track between its 17-pixel arrows.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ScrollPartsTable,
    ::testing::Values(
        PartsCase{"small_page_at_min", 100, {0, 99, 10, 0}, {0, 17}, {0, 0}, {17, 25}, {25, 83}, {83, 100}},
        PartsCase{"small_page_at_max", 100, {0, 99, 10, 90}, {0, 17}, {17, 75}, {75, 83}, {0, 0}, {83, 100}},
        PartsCase{"pos_past_max_is_clamped", 100, {0, 99, 10, 500}, {0, 17}, {17, 75}, {75, 83}, {0, 0}, {83, 100}},
        PartsCase{"half_page_at_max", 117, {0, 9, 5, 5}, {0, 17}, {17, 59}, {59, 100}, {0, 0}, {100, 117}},
        PartsCase{
            "no_page_square_thumb_midway", 100, {0, 100, 0, 50}, {0, 17}, {17, 42}, {42, 59}, {59, 83}, {83, 100}},
        PartsCase{"range_fits_no_thumb", 100, {0, 9, 10, 0}, {0, 17}, {17, 83}, {0, 0}, {0, 0}, {83, 100}},
        PartsCase{"empty_range_no_thumb", 100, {0, 0, 0, 0}, {0, 17}, {17, 83}, {0, 0}, {0, 0}, {83, 100}},
        PartsCase{"track_shorter_than_thumb", 40, {0, 99, 10, 0}, {0, 17}, {17, 23}, {0, 0}, {0, 0}, {23, 40}},
        PartsCase{"arrows_share_a_short_bar", 30, {0, 99, 10, 0}, {0, 15}, {0, 0}, {0, 0}, {0, 0}, {15, 30}},
        PartsCase{"negative_range", 100, {-50, 49, 50, -50}, {0, 17}, {0, 0}, {17, 50}, {50, 83}, {83, 100}}),
    [](const ::testing::TestParamInfo<PartsCase>& param_info) { return std::string(param_info.param.name); });

TEST(ScrollParts, HorizontalBarLaysOutAlongX) {
    ScrollParts parts = plat::controls::scroll_parts(RECT{10, 5, 110, 22}, false, ScrollRange{0, 99, 10, 90});
    EXPECT_EQ(parts.line_up.left, 10);
    EXPECT_EQ(parts.line_up.right, 27);
    EXPECT_EQ(parts.thumb.left, 85);
    EXPECT_EQ(parts.thumb.right, 93);
    EXPECT_EQ(parts.thumb.top, 5);
    EXPECT_EQ(parts.thumb.bottom, 22);
    EXPECT_EQ(parts.line_down.right, 110);
}

TEST(ScrollParts, PointsHitTheirPart) {
    ScrollParts parts = plat::controls::scroll_parts(RECT{0, 0, 17, 100}, true, ScrollRange{0, 99, 10, 40});
    struct Hit {
        POINT point;
        ScrollPart part;
    };
    // The thumb for pos 40 starts at 17 + 58 * 40 / 90 = 42.8, rounded to 43, and is 8 long.
    for (Hit hit :
         {Hit{{8, 0}, ScrollPart::LineUp}, Hit{{8, 16}, ScrollPart::LineUp}, Hit{{8, 17}, ScrollPart::PageUp},
          Hit{{8, 42}, ScrollPart::PageUp}, Hit{{8, 43}, ScrollPart::Thumb}, Hit{{8, 50}, ScrollPart::Thumb},
          Hit{{8, 51}, ScrollPart::PageDown}, Hit{{8, 82}, ScrollPart::PageDown}, Hit{{8, 83}, ScrollPart::LineDown},
          Hit{{8, 99}, ScrollPart::LineDown}, Hit{{8, 100}, ScrollPart::None}, Hit{{17, 45}, ScrollPart::None},
          Hit{{-1, 45}, ScrollPart::None}}) {
        EXPECT_EQ(plat::controls::scroll_part_at(parts, hit.point), hit.part) << hit.point.x << "," << hit.point.y;
    }
}

TEST(ScrollThumb, EveryPositionSurvivesTheRoundTripThroughPixels) {
    RECT bounds{0, 0, 17, 300};
    for (ScrollRange range : {ScrollRange{0, 255, 3, 0}, ScrollRange{0, 20, 0, 0}, ScrollRange{-10, 10, 4, 0}}) {
        for (int pos = range.min; pos <= plat::controls::scroll_max_pos(range); ++pos) {
            range.pos = pos;
            int start = plat::controls::scroll_parts(bounds, true, range).thumb.top;
            EXPECT_EQ(plat::controls::scroll_pos_for_thumb(bounds, true, range, start), pos) << range.max << " " << pos;
        }
    }
}

TEST(ScrollThumb, DraggingPastTheEndsStopsAtTheLimits) {
    RECT bounds{0, 0, 17, 100};
    ScrollRange range{0, 99, 10, 0};
    EXPECT_EQ(plat::controls::scroll_pos_for_thumb(bounds, true, range, -40), 0);
    EXPECT_EQ(plat::controls::scroll_pos_for_thumb(bounds, true, range, 400), 90);
    EXPECT_EQ(plat::controls::scroll_pos_for_thumb(bounds, true, ScrollRange{0, 9, 10, 0}, 50), 0);
}

TEST(ScrollRangeRules, MaximumPositionLeavesTheLastPageInView) {
    struct Case {
        ScrollRange range;
        int max_pos;
        bool fits;
    };
    for (Case c : {Case{{0, 99, 10, 0}, 90, false}, Case{{0, 99, 0, 0}, 99, false}, Case{{0, 99, 1, 0}, 99, false},
                   Case{{0, 99, 100, 0}, 0, true}, Case{{0, 99, 99, 0}, 1, false}, Case{{5, 5, 0, 0}, 5, true},
                   Case{{10, 0, 0, 0}, 10, true}}) {
        EXPECT_EQ(plat::controls::scroll_max_pos(c.range), c.max_pos) << c.range.max << "/" << c.range.page;
        EXPECT_EQ(plat::controls::scroll_range_fits(c.range), c.fits) << c.range.max << "/" << c.range.page;
    }
    EXPECT_EQ(plat::controls::clamp_scroll_pos(ScrollRange{0, 99, 10, 0}, 95), 90);
    EXPECT_EQ(plat::controls::clamp_scroll_pos(ScrollRange{0, 99, 10, 0}, -3), 0);
}

// --- On the screen -------------------------------------------------------------------------

struct Scroll {
    int code;
    int pos;
    HWND from;
};

struct ScrollLog {
    std::vector<Scroll> events;
    bool apply = false;  // act like a real parent: move the bar as asked
};

ScrollLog* g_scroll_log = nullptr;  // the log of the live ScrollBarTest

void apply_scroll(HWND bar, int code, int pos) {
    SCROLLINFO info{sizeof(info), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(bar, SB_CTL, &info);
    int page = static_cast<int>(info.nPage);
    switch (code) {
        case SB_LINEUP:
            info.nPos -= 1;
            break;
        case SB_LINEDOWN:
            info.nPos += 1;
            break;
        case SB_PAGEUP:
            info.nPos -= page;
            break;
        case SB_PAGEDOWN:
            info.nPos += page;
            break;
        case SB_THUMBTRACK:
            info.nPos = pos;
            break;
        default:
            return;
    }
    info.fMask = SIF_POS;
    SetScrollInfo(bar, SB_CTL, &info, TRUE);
}

LRESULT CALLBACK ScrollParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_VSCROLL && msg != WM_HSCROLL) return controls_test::ParentProc(hwnd, msg, wParam, lParam);
    HWND bar = reinterpret_cast<HWND>(lParam);
    g_scroll_log->events.push_back({LOWORD(wParam), static_cast<short>(HIWORD(wParam)), bar});
    if (g_scroll_log->apply) apply_scroll(bar, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
    return 0;
}

// A vertical bar 17 x 100 at (20, 20), range 0..99 with a page of 10: its track runs from y 37
// to 103 and an 8-pixel thumb travels 58 pixels over positions 0..90.
constexpr int kBarX = 20, kBarY = 20;

class ScrollBarTest : public controls_test::ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        g_scroll_log = &scroll_log_;
        SetWindowLongPtrA(parent_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ScrollParentProc));
    }
    void TearDown() override {
        g_scroll_log = nullptr;
        ControlTest::TearDown();
    }
    HWND make_bar(int pos = 40, int max = 99, UINT page = 10) {
        HWND bar = make("ScrollBar", "", SBS_VERT, kBarX, kBarY, 17, 100);
        SCROLLINFO info{sizeof(info), SIF_ALL, 0, max, page, pos, 0};
        SetScrollInfo(bar, SB_CTL, &info, TRUE);
        pump();
        return bar;
    }
    std::vector<int> codes() const {
        std::vector<int> out;
        for (const Scroll& s : scroll_log_.events)
            out.push_back(s.code);
        return out;
    }
    int pos_of(HWND bar) {
        SCROLLINFO info{sizeof(info), SIF_POS, 0, 0, 0, 0, 0};
        GetScrollInfo(bar, SB_CTL, &info);
        return info.nPos;
    }
    void hold_at(int y) {
        screen().move_mouse(kBarX + 8, kBarY + y);
        screen().press();
        pump();
    }
    void release() {
        screen().release();
        pump();
    }
    void tick(uint32_t ms) {
        screen().advance_time(ms);
        pump();
    }
    ScrollLog scroll_log_;
};

TEST_F(ScrollBarTest, ClickOnEachPartTellsTheParentAndEndsTheScroll) {
    struct Case {
        int y;
        int code;
    };
    // Position 40 puts the thumb at 43..51 in the bar.
    for (Case c : {Case{5, SB_LINEUP}, Case{25, SB_PAGEUP}, Case{70, SB_PAGEDOWN}, Case{95, SB_LINEDOWN}}) {
        scroll_log_.events.clear();
        HWND bar = make_bar();
        screen().click(kBarX + 8, kBarY + c.y);
        pump();
        ASSERT_EQ(codes(), (std::vector<int>{c.code, SB_ENDSCROLL})) << "y " << c.y;
        EXPECT_EQ(scroll_log_.events[0].from, bar);
        EXPECT_EQ(pos_of(bar), 40) << "the bar waits for its parent to move it";
        DestroyWindow(bar);
    }
}

TEST_F(ScrollBarTest, HeldArrowRepeatsAfterAFirstDelayThenSteadily) {
    make_bar();
    hold_at(95);
    EXPECT_EQ(codes(), (std::vector<int>{SB_LINEDOWN}));
    tick(249);
    EXPECT_EQ(scroll_log_.events.size(), 1u) << "no repeat before the first delay";
    tick(1);
    EXPECT_EQ(scroll_log_.events.size(), 2u);
    for (int i = 0; i < 5; ++i)
        tick(40);
    EXPECT_EQ(scroll_log_.events.size(), 7u);
    release();
    tick(400);
    EXPECT_EQ(codes(), (std::vector<int>{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN,
                                         SB_LINEDOWN, SB_ENDSCROLL}));
}

TEST_F(ScrollBarTest, RepeatPausesWhileThePointerIsOffTheArrow) {
    make_bar();
    hold_at(5);
    tick(250);
    ASSERT_EQ(scroll_log_.events.size(), 2u);
    screen().move_mouse(kBarX + 60, kBarY + 5);
    pump();
    for (int i = 0; i < 3; ++i)
        tick(40);
    EXPECT_EQ(scroll_log_.events.size(), 2u);
    screen().move_mouse(kBarX + 8, kBarY + 5);
    pump();
    tick(40);
    EXPECT_EQ(scroll_log_.events.size(), 3u);
    screen().move_mouse(kBarX + 60, kBarY + 5);
    release();
    EXPECT_EQ(codes().back(), SB_ENDSCROLL);
    EXPECT_EQ(codes().size(), 4u) << "a release off the arrow scrolls no further";
}

TEST_F(ScrollBarTest, HeldPageAreaRepeatsUntilTheThumbReachesThePointer) {
    scroll_log_.apply = true;
    HWND bar = make_bar(0);
    hold_at(70);  // in the page-down area, below the thumb at 17..25
    for (int i = 0; i < 20; ++i)
        tick(i == 0 ? 250 : 40);
    release();
    // Page by page the thumb comes under the pointer at 70, then stops: thumb start 17 + 58 * pos / 90.
    int pos = pos_of(bar);
    int thumb_top = 17 + (58 * pos + 45) / 90;
    EXPECT_LE(thumb_top, 70);
    EXPECT_GT(thumb_top + 8, 70 - 6) << "pos " << pos;
    EXPECT_LT(pos, 90);
    EXPECT_EQ(codes().back(), SB_ENDSCROLL);
}

TEST_F(ScrollBarTest, ThumbDragTracksThePointerAndEndsWithThePosition) {
    HWND bar = make_bar(0);
    hold_at(20);  // on the thumb at 17..25, 3 pixels below its top
    EXPECT_TRUE(scroll_log_.events.empty());
    screen().move_mouse(kBarX + 8, kBarY + 49);  // the thumb's top to 46: 29 of 58 pixels
    pump();
    ASSERT_FALSE(scroll_log_.events.empty());
    EXPECT_EQ(scroll_log_.events.back().code, SB_THUMBTRACK);
    EXPECT_EQ(scroll_log_.events.back().pos, 45);
    SCROLLINFO info{sizeof(info), SIF_POS | SIF_TRACKPOS, 0, 0, 0, 0, 0};
    GetScrollInfo(bar, SB_CTL, &info);
    EXPECT_EQ(info.nTrackPos, 45);
    EXPECT_EQ(info.nPos, 0);
    screen().move_mouse(kBarX + 8, kBarY + 300);  // far past the end
    pump();
    EXPECT_EQ(scroll_log_.events.back().pos, 90);
    release();
    size_t n = scroll_log_.events.size();
    ASSERT_GE(n, 2u);
    EXPECT_EQ(scroll_log_.events[n - 2].code, SB_THUMBPOSITION);
    EXPECT_EQ(scroll_log_.events[n - 2].pos, 90);
    EXPECT_EQ(scroll_log_.events[n - 1].code, SB_ENDSCROLL);
}

TEST_F(ScrollBarTest, NothingToScrollMeansNoThumbAndNoMessages) {
    make_bar(0, 9, 10);
    for (int y : {5, 50, 95})
        screen().click(kBarX + 8, kBarY + y);
    pump();
    EXPECT_TRUE(scroll_log_.events.empty());
    // Without a thumb the track between the arrows is one even pattern from end to end.
    for (int y = kBarY + 17; y < kBarY + 81; ++y) {
        for (int x = kBarX; x < kBarX + 17; ++x) {
            ASSERT_EQ(screen().pixel(x, y), screen().pixel(x, y + 2)) << x << "," << y;
        }
    }
}

TEST_F(ScrollBarTest, ScrollInfoClampsThePositionToTheLastPage) {
    HWND bar = make_bar();
    struct Case {
        UINT mask;
        int min, max;
        UINT page;
        int pos;
        int returned;  // the position SetScrollInfo answers
        UINT page_after;
    };
    for (Case c : {Case{SIF_POS, 0, 0, 0, 95, 90, 10}, Case{SIF_POS, 0, 0, 0, -5, 0, 10},
                   Case{SIF_RANGE, 0, 49, 0, 0, 0, 10}, Case{SIF_ALL, 0, 49, 10, 45, 40, 10},
                   Case{SIF_PAGE, 0, 0, 80, 0, 0, 50}, Case{SIF_ALL, 10, 20, 0, 30, 20, 0}}) {
        SCROLLINFO info{sizeof(info), c.mask, c.min, c.max, c.page, c.pos, 0};
        EXPECT_EQ(SetScrollInfo(bar, SB_CTL, &info, FALSE), c.returned) << c.mask << " " << c.pos;
        SCROLLINFO got{sizeof(got), SIF_ALL, 0, 0, 0, 0, 0};
        ASSERT_TRUE(GetScrollInfo(bar, SB_CTL, &got));
        EXPECT_EQ(got.nPos, c.returned);
        EXPECT_EQ(got.nPage, c.page_after);
    }
}

TEST_F(ScrollBarTest, BadArgumentsFailWithTheNativeValues) {
    HWND bar = make_bar();
    SCROLLINFO info{sizeof(info), SIF_POS, 0, 0, 0, 5, 0};
    EXPECT_EQ(SetScrollInfo(bar, SB_VERT, &info, TRUE), 0);
    EXPECT_EQ(SetScrollInfo(nullptr, SB_CTL, &info, TRUE), 0);
    EXPECT_EQ(SetScrollInfo(bar, SB_CTL, nullptr, TRUE), 0);
    SCROLLINFO wrong{3, SIF_POS, 0, 0, 0, 5, 0};
    EXPECT_EQ(SetScrollInfo(bar, SB_CTL, &wrong, TRUE), 0);
    EXPECT_FALSE(GetScrollInfo(bar, SB_CTL, &wrong));
    EXPECT_EQ(pos_of(bar), 40);
    DestroyWindow(bar);
    EXPECT_FALSE(GetScrollInfo(bar, SB_CTL, &info)) << "a destroyed bar's handle is stale";
    EXPECT_EQ(plat::testing::live_objects().timers, 0u);
}

TEST_F(ScrollBarTest, ArrowsLookPressedOnlyWhileHeld) {
    make_bar();
    auto face = [&] { return screen().pixel(kBarX + 3, kBarY + 3); };
    COLORREF released = face();
    hold_at(5);
    COLORREF held_look_edge = screen().pixel(kBarX, kBarY);
    release();
    EXPECT_EQ(face(), released);
    EXPECT_NE(held_look_edge, screen().pixel(kBarX, kBarY)) << "the pressed arrow's edge differs from the raised one";
    ASSERT_TRUE(screen().save_png(TestOutputPath("scrollbar.png")));
}

}  // namespace
