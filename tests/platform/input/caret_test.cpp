// The caret: counted hiding, inverted pixels, blinking only while shown, out of the way of paints.
#include "input_fixture.h"

namespace input_test {
namespace {

using Caret = InputTest;

constexpr POINT kCaretAt{20, 30};  // client coordinates of the main window

COLORREF caret_pixel() {
    plat::paint_and_present_all();
    return plat::testing::screen().pixel(kMainClient.x + kCaretAt.x, kMainClient.y + kCaretAt.y);
}

TEST_F(Caret, ShowAndHideAreCounted) {
    COLORREF background = caret_pixel();
    ASSERT_TRUE(CreateCaret(main_, nullptr, 2, 16));
    SetCaretPos(kCaretAt.x, kCaretAt.y);
    EXPECT_EQ(caret_pixel(), background) << "a new caret starts hidden";
    struct Step {
        BOOL (*call)(HWND);
        bool shows;
    } steps[] = {
        {ShowCaret, true}, {HideCaret, false}, {HideCaret, false}, {ShowCaret, false}, {ShowCaret, true},
    };
    for (const Step& s : steps) {
        s.call(main_);
        EXPECT_EQ(caret_pixel() != background, s.shows);
    }
    EXPECT_TRUE(DestroyCaret());
    EXPECT_EQ(caret_pixel(), background) << "destroying it takes it off the screen";
    EXPECT_FALSE(DestroyCaret());
    EXPECT_FALSE(ShowCaret(main_));
}

TEST_F(Caret, BlinksThroughATimerOnlyWhileShown) {
    size_t base = plat::testing::live_objects().timers;
    CreateCaret(main_, nullptr, 2, 16);
    EXPECT_EQ(plat::testing::live_objects().timers, base);
    ShowCaret(main_);
    EXPECT_EQ(plat::testing::live_objects().timers, base + 1);
    SetCaretPos(kCaretAt.x, kCaretAt.y);
    COLORREF shown = caret_pixel();
    screen().advance_time(GetCaretBlinkTime());
    pump();
    COLORREF blinked = caret_pixel();
    EXPECT_NE(blinked, shown);
    screen().advance_time(GetCaretBlinkTime());
    pump();
    EXPECT_EQ(caret_pixel(), shown);
    HideCaret(main_);
    EXPECT_EQ(plat::testing::live_objects().timers, base);
    DestroyCaret();
    EXPECT_EQ(GetCaretBlinkTime(), 530u);
}

TEST_F(Caret, PaintingDoesNotSmearIt) {
    COLORREF background = caret_pixel();
    CreateCaret(main_, nullptr, 2, 16);
    SetCaretPos(kCaretAt.x, kCaretAt.y);
    ShowCaret(main_);
    COLORREF shown = caret_pixel();
    ASSERT_NE(shown, background);
    InvalidateRect(main_, nullptr, TRUE);
    pump();
    EXPECT_EQ(caret_pixel(), shown) << "hidden for the paint and drawn again after it";
    HideCaret(main_);
    EXPECT_EQ(caret_pixel(), background);
}

TEST_F(Caret, OnlyTheOwnerOrNullMayShowIt) {
    HWND other = child(main_, 300, 300, 10, 10);
    CreateCaret(main_, nullptr, 2, 16);
    EXPECT_FALSE(ShowCaret(other));
    EXPECT_TRUE(ShowCaret(nullptr));
    EXPECT_FALSE(CreateCaret(reinterpret_cast<HWND>(0x5555), nullptr, 1, 1));
    DestroyWindow(main_);
    EXPECT_FALSE(DestroyCaret()) << "the caret died with its window";
}

}  // namespace
}  // namespace input_test
