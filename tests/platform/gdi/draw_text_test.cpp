#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "case_printer.h"
#include "gdi/draw_text.h"
#include "gdi/text.h"
#include "memory_dc.h"
#include "printed_name.h"

namespace plat {
namespace {

// GoogleTest prints a case through argument-dependent lookup, which finds this declaration in the
// case types' namespace; clang-tidy does not see that use.
using test_support::PrintTo;  // NOLINT(misc-unused-using-decls)

using testing_gdi::GdiTest;
using testing_gdi::MemoryDc;
using testing_gdi::rect_text;

// Every character 5 pixels wide, so layouts are easy to reason about.
int fixed_measure(std::string_view s) {
    return static_cast<int>(s.size()) * 5;
}

struct LayoutCase {
    const char* name;
    const char* text;
    int width;
    UINT format;
    std::vector<std::string> lines;
    std::vector<int> underlines;
};

class LayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTest, SplitsPrefixesAndCuts) {
    const LayoutCase& c = GetParam();
    std::vector<gdi::TextLine> lines = gdi::layout_text(c.text, c.width, c.format, fixed_measure);
    std::vector<std::string> texts;
    std::vector<int> underlines;
    for (const gdi::TextLine& line : lines) {
        texts.push_back(line.text);
        underlines.push_back(line.underline);
        EXPECT_EQ(line.width, fixed_measure(line.text));
    }
    EXPECT_EQ(texts, c.lines);
    EXPECT_EQ(underlines, c.underlines);
}

constexpr UINT kWrap = DT_WORDBREAK;
constexpr UINT kOne = DT_SINGLELINE;

INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutTest,
    ::testing::Values(
        LayoutCase{"FitsOnOneLine", "Hello world", 100, kWrap, {"Hello world"}, {-1}},
        LayoutCase{"BreaksBetweenWords", "Hello world", 30, kWrap, {"Hello", "world"}, {-1, -1}},
        LayoutCase{"FillsLinesGreedily", "aa bb cc", 25, kWrap, {"aa bb", "cc"}, {-1, -1}},
        LayoutCase{"DropsSpacesAtBreaks", "aa    bb", 10, kWrap, {"aa", "bb"}, {-1, -1}},
        LayoutCase{"LongWordStaysWhole", "toolongword x", 20, kWrap, {"toolongword", "x"}, {-1, -1}},
        LayoutCase{"NoWrapWithoutWordBreak", "Hello world", 30, 0, {"Hello world"}, {-1}},
        LayoutCase{"NewlinesSplitLines", "a\r\nb\nc", 100, 0, {"a", "b", "c"}, {-1, -1, -1}},
        LayoutCase{"SingleLineKeepsNewlines", "a\nb", 100, kOne | kWrap, {"a\nb"}, {-1}},
        LayoutCase{"EmptyText", "", 100, kOne, {""}, {-1}},
        LayoutCase{"MnemonicFirst", "&File", 100, kOne, {"File"}, {0}},
        LayoutCase{"MnemonicInside", "Save &As", 100, kOne, {"Save As"}, {5}},
        LayoutCase{"DoubledAmpersand", "A && B", 100, kOne, {"A & B"}, {-1}},
        LayoutCase{"AmpersandThenMnemonic", "&&&x", 100, kOne, {"&x"}, {1}},
        LayoutCase{"TrailingAmpersandDropped", "Go&", 100, kOne, {"Go"}, {-1}},
        LayoutCase{"NoPrefixKeepsAmpersands", "&File", 100, kOne | DT_NOPREFIX, {"&File"}, {-1}},
        LayoutCase{"MnemonicOnWrappedLine", "Hello &world", 30, kWrap, {"Hello", "world"}, {-1, 0}},
        LayoutCase{"EllipsisCutsWhatDoesNotFit", "abcdefghij", 30, kOne | DT_END_ELLIPSIS, {"abc..."}, {-1}},
        LayoutCase{"EllipsisLeavesWhatFits", "abcdef", 30, kOne | DT_END_ELLIPSIS, {"abcdef"}, {-1}},
        LayoutCase{"EllipsisDropsACutMnemonic", "abcdef&gh", 30, kOne | DT_END_ELLIPSIS, {"abc..."}, {-1}},
        LayoutCase{"EllipsisKeepsAVisibleMnemonic", "a&bcdefgh", 30, kOne | DT_END_ELLIPSIS, {"abc..."}, {1}},
        LayoutCase{"EllipsisInTinyRoom", "abcdef", 10, kOne | DT_END_ELLIPSIS, {"..."}, {-1}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

class DrawTextTest : public GdiTest {
protected:
    DrawTextTest() : m(200, 60) {
        SelectObject(m.dc, GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(m.dc, TRANSPARENT);
    }
    int draw(const char* text, RECT rect, UINT format) { return DrawTextA(m.dc, text, -1, &rect, format); }
    MemoryDc m;
};

struct AlignCase {
    const char* name;
    UINT format;
    int expect_left;    // -1: do not check
    int expect_right;   // -1: do not check
    int expect_center;  // -1: do not check (x, doubled, so half pixels count)
};

class AlignTest : public DrawTextTest, public ::testing::WithParamInterface<AlignCase> {};

// The rectangle is (20, 10)-(180, 50); its centre is at x = 100, y = 30.
TEST_P(AlignTest, InkLandsWhereTheFormatSays) {
    const AlignCase& c = GetParam();
    draw("Mmm Hello", RECT{20, 10, 180, 50}, c.format | DT_SINGLELINE);
    RECT ink = m.ink_box();
    ASSERT_GT(ink.right, ink.left);
    if (c.expect_left >= 0) {
        EXPECT_NEAR(ink.left, c.expect_left, 2) << rect_text(ink);
    }
    if (c.expect_right >= 0) {
        EXPECT_NEAR(ink.right, c.expect_right, 2) << rect_text(ink);
    }
    if (c.expect_center >= 0) {
        EXPECT_NEAR(ink.left + ink.right, c.expect_center, 3) << rect_text(ink);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, AlignTest,
                         ::testing::Values(AlignCase{"Left", DT_LEFT, 20, -1, -1},
                                           AlignCase{"Center", DT_CENTER, -1, -1, 200},
                                           AlignCase{"Right", DT_RIGHT, -1, 180, -1}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

struct VerticalCase {
    const char* name;
    UINT format;
    int cell_top;  // where the 13-pixel cell starts
    int result;
};

class VerticalTest : public DrawTextTest, public ::testing::WithParamInterface<VerticalCase> {};

TEST_P(VerticalTest, SingleLinesAlignVerticallyAndReturnTheirBottom) {
    const VerticalCase& c = GetParam();
    EXPECT_EQ(draw("Hxg", RECT{20, 10, 180, 50}, c.format | DT_SINGLELINE), c.result);
    RECT ink = m.ink_box();
    EXPECT_GE(ink.top, c.cell_top);
    EXPECT_LE(ink.bottom, c.cell_top + 13);
    EXPECT_GE(ink.bottom, c.cell_top + 10);  // the descender of g reaches the lower part of the cell
}

INSTANTIATE_TEST_SUITE_P(Formats, VerticalTest,
                         ::testing::Values(VerticalCase{"Top", DT_TOP, 10, 13},
                                           VerticalCase{"VCenter", DT_VCENTER, 23, 26},
                                           VerticalCase{"Bottom", DT_BOTTOM, 37, 40}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(DrawTextTest, CenteredInkIsCentredToAPixel) {
    for (const char* text : {"OK", "Cancel", "Close", "Click To Change Window Color"}) {
        MemoryDc fresh(200, 30);
        SelectObject(fresh.dc, GetStockObject(DEFAULT_GUI_FONT));
        RECT r{0, 0, 200, 30};
        DrawTextA(fresh.dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        RECT ink = fresh.ink_box();
        EXPECT_NEAR(ink.left + ink.right, 200, 3) << text << " " << rect_text(ink);
    }
}

TEST_F(DrawTextTest, ClipsToTheRectangleUnlessNoClip) {
    draw("Wide text that does not fit", RECT{0, 0, 40, 20}, DT_SINGLELINE);
    EXPECT_LE(m.ink_box().right, 40);
    MemoryDc free_dc(200, 20);
    SelectObject(free_dc.dc, GetStockObject(DEFAULT_GUI_FONT));
    RECT r{0, 0, 40, 20};
    DrawTextA(free_dc.dc, "Wide text that does not fit", -1, &r, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(free_dc.ink_box().right, 60);
}

TEST_F(DrawTextTest, EndEllipsisKeepsInkInsideAndLeavesFittingTextAlone) {
    EXPECT_EQ(draw("The quick brown fox jumps over", RECT{0, 0, 60, 20}, DT_SINGLELINE | DT_END_ELLIPSIS), 13);
    RECT cut = m.ink_box();
    EXPECT_LE(cut.right, 60);
    EXPECT_GT(cut.right, 45);  // the ellipsis is drawn at the end of the room
    MemoryDc plain(200, 20), with(200, 20);
    for (MemoryDc* d : {&plain, &with})
        SelectObject(d->dc, GetStockObject(DEFAULT_GUI_FONT));
    RECT r{0, 0, 100, 20};
    DrawTextA(plain.dc, "Fits", -1, &r, DT_SINGLELINE);
    DrawTextA(with.dc, "Fits", -1, &r, DT_SINGLELINE | DT_END_ELLIPSIS);
    EXPECT_EQ(plain.surface.pixels, with.surface.pixels);
}

TEST_F(DrawTextTest, CalcRectMeasuresWithoutDrawing) {
    RECT r{10, 5, 300, 5};
    int height = DrawTextA(m.dc, "Close", -1, &r, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(height, 13);
    EXPECT_EQ(r.right - r.left, gdi::text_width(m.dc, "Close"));
    EXPECT_EQ(r.top, 5);
    EXPECT_EQ(r.bottom, 18);
    EXPECT_EQ(m.ink_box().right, 0);
    RECT wrapped{0, 0, 60, 0};
    height = DrawTextA(m.dc, "Changing the values will change the colors", -1, &wrapped, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_GE(height, 3 * 13);
    EXPECT_EQ(height % 13, 0);
    EXPECT_EQ(wrapped.bottom, height);
    EXPECT_LE(wrapped.right, 60);
    EXPECT_EQ(m.ink_box().right, 0);
}

TEST_F(DrawTextTest, WordBreakDrawsSeveralLines) {
    EXPECT_EQ(draw("one two three four five six", RECT{0, 0, 50, 60}, DT_WORDBREAK), 3 * 13);
    RECT ink = m.ink_box();
    EXPECT_GT(ink.bottom, 26);
    EXPECT_LE(ink.right, 50);
}

// The row where the mnemonic underline lies: a run of ink exactly under the marked character.
int underline_run_length(const MemoryDc& d, int row, int from, int to) {
    int run = 0;
    for (int x = from; x < to; ++x)
        run += d.at(x, row) == RGB(0, 0, 0) ? 1 : 0;
    return run;
}

TEST_F(DrawTextTest, MnemonicUnderlinesOnlyItsCharacter) {
    TEXTMETRICA tm{};
    GetTextMetricsA(m.dc, &tm);
    std::vector<int> adv = gdi::char_advances(m.dc, "File");
    draw("F&ile", RECT{0, 0, 200, 20}, DT_SINGLELINE);
    int row = tm.tmAscent + 1;
    int i_left = adv[0];
    EXPECT_EQ(underline_run_length(m, row, i_left, i_left + adv[1]), adv[1]);
    EXPECT_EQ(underline_run_length(m, row, i_left + adv[1], 60), 0);
    EXPECT_LT(underline_run_length(m, row, 0, i_left), adv[0]);
    MemoryDc hidden(200, 20), plain(200, 20);
    for (MemoryDc* d : {&hidden, &plain})
        SelectObject(d->dc, GetStockObject(DEFAULT_GUI_FONT));
    RECT r{0, 0, 200, 20};
    DrawTextA(hidden.dc, "F&ile", -1, &r, DT_SINGLELINE | DT_HIDEPREFIX);
    DrawTextA(plain.dc, "File", -1, &r, DT_SINGLELINE);
    EXPECT_EQ(hidden.surface.pixels, plain.surface.pixels);
}

TEST_F(DrawTextTest, OpaqueModeFillsBehindTheTextOnly) {
    SetBkMode(m.dc, OPAQUE);
    SetBkColor(m.dc, RGB(0, 0, 160));
    draw("Hi", RECT{0, 0, 200, 40}, DT_SINGLELINE);
    EXPECT_EQ(m.at(0, 0), RGB(0, 0, 160));
    EXPECT_EQ(m.at(150, 5), RGB(255, 255, 255));
    EXPECT_EQ(m.at(1, 20), RGB(255, 255, 255));
}

TEST_F(DrawTextTest, BadArgumentsDrawNothing) {
    RECT r{0, 0, 50, 20};
    EXPECT_EQ(DrawTextA(nullptr, "x", -1, &r, 0), 0);
    EXPECT_EQ(DrawTextA(m.dc, "x", -1, nullptr, 0), 0);
    EXPECT_EQ(DrawTextA(m.dc, nullptr, 3, &r, 0), 0);
    EXPECT_EQ(m.ink_box().right, 0);
}

TEST_F(DrawTextTest, LengthLimitsTheText) {
    RECT r{0, 0, 200, 20};
    DrawTextA(m.dc, "Close", 2, &r, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(r.right, gdi::text_width(m.dc, "Cl"));
}

}  // namespace
}  // namespace plat

namespace plat {
namespace {

struct TabCase {
    const char* text;
    const char* expanded;
};

// The text with its tabs and line breaks spelled out.
void PrintTo(const TabCase& c, std::ostream* out) {
    for (const char* ch = c.text; *ch; ++ch) {
        if (*ch == '\t')
            *out << " tab ";
        else if (*ch == '\n')
            *out << " newline ";
        else
            *out << *ch;
    }
}

class ExpandTabsTest : public ::testing::TestWithParam<TabCase> {};

// Characters 5 pixels wide and stops every 20 pixels: a tab reaches the next multiple of 4 columns.
TEST_P(ExpandTabsTest, TabsReachTheNextStop) {
    EXPECT_EQ(gdi::expand_tabs(GetParam().text, 20, fixed_measure), GetParam().expanded);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExpandTabsTest,
                         ::testing::Values(TabCase{"\tx", "    x"}, TabCase{"ab\tc", "ab  c"},
                                           TabCase{"abcd\te", "abcd    e"}, TabCase{"a\nb\tc", "a\nb   c"},
                                           TabCase{"none", "none"}),
                         PrintedName());

}  // namespace
}  // namespace plat
