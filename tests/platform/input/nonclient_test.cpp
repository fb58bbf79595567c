// Hit testing of the frame and caption, and what the caption boxes do.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/def_window_proc.h"
#include "core/nonclient.h"
#include "core/press_tracker.h"

namespace plat::nonclient {
namespace {

constexpr DWORD kMainStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// The program's 800 x 600 main window: client 792 x 566 at (4, 30).
int hit_main(POINT point) {
    theme::CaptionParts parts = theme::caption_parts(800, kMainStyle, 0);
    return hit_test_parts(parts, RECT{4, 30, 796, 596}, SIZE{800, 600}, point);
}

TEST(HitTest, MainWindowParts) {
    theme::CaptionParts parts = theme::caption_parts(800, kMainStyle, 0);
    auto centre = [](const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; };
    struct Case {
        const char* name;
        POINT point;
        int hit;
    } cases[] = {
        {"client top-left", {4, 30}, HTCLIENT},
        {"client bottom-right", {795, 595}, HTCLIENT},
        {"client centre", {400, 300}, HTCLIENT},
        {"icon", centre(parts.icon), HTSYSMENU},
        {"minimise box", centre(parts.minimize_box), HTMINBUTTON},
        {"maximise box", centre(parts.maximize_box), HTMAXBUTTON},
        {"close box", centre(parts.close_box), HTCLOSE},
        {"close box left edge", {parts.close_box.left, parts.close_box.top}, HTCLOSE},
        {"just left of the close box", {parts.close_box.left - 1, centre(parts.close_box).y}, HTCAPTION},
        {"caption between title and boxes", {500, 15}, HTCAPTION},
        {"caption under the title", {100, 10}, HTCAPTION},
        {"top border", {400, 1}, HTBORDER},
        {"left frame", {1, 300}, HTBORDER},
        {"right frame", {798, 300}, HTBORDER},
        {"bottom frame", {400, 598}, HTBORDER},
        {"top-left corner", {0, 0}, HTBORDER},
        {"bottom-right corner", {799, 599}, HTBORDER},
        {"left of the window", {-1, 300}, HTNOWHERE},
        {"right of the window", {800, 300}, HTNOWHERE},
        {"below the window", {400, 600}, HTNOWHERE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hit_main(c.point), c.hit) << c.name;
}

TEST(HitTest, WindowWithoutCaptionIsFrameAndClient) {
    theme::CaptionParts parts = theme::caption_parts(100, WS_BORDER, 0);
    RECT client{1, 1, 99, 49};
    EXPECT_EQ(hit_test_parts(parts, client, SIZE{100, 50}, POINT{0, 0}), HTBORDER);
    EXPECT_EQ(hit_test_parts(parts, client, SIZE{100, 50}, POINT{1, 1}), HTCLIENT);
    EXPECT_EQ(hit_test_parts(parts, RECT{0, 0, 100, 50}, SIZE{100, 50}, POINT{0, 0}), HTCLIENT);
}

TEST(CaptionBoxes, CommandsLooksAndGreying) {
    constexpr ShowState kNormal = ShowState::Normal, kMaximized = ShowState::Maximized,
                        kMinimized = ShowState::Minimized;
    constexpr DWORD kMaximizeOnly = WS_CAPTION | WS_SYSMENU | WS_MAXIMIZEBOX;
    struct Case {
        int hit;
        ShowState state;
        DWORD style;
        UINT command;
        theme::CaptionBox look;
        bool enabled;
    } cases[] = {
        {HTMINBUTTON, kNormal, kMainStyle, SC_MINIMIZE, theme::CaptionBox::Minimize, true},
        {HTMAXBUTTON, kNormal, kMainStyle, SC_MAXIMIZE, theme::CaptionBox::Maximize, true},
        {HTMAXBUTTON, kMaximized, kMainStyle, SC_RESTORE, theme::CaptionBox::Restore, true},
        {HTCLOSE, kNormal, kMainStyle, SC_CLOSE, theme::CaptionBox::Close, true},
        {HTMAXBUTTON, kNormal, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, SC_MAXIMIZE, theme::CaptionBox::Maximize,
         false},
        {HTMINBUTTON, kNormal, kMaximizeOnly, SC_MINIMIZE, theme::CaptionBox::Minimize, false},
        {HTCAPTION, kNormal, kMainStyle, 0, theme::CaptionBox::None, false},
        // A minimised window's caption: restore, maximise and close.
        {HTMINBUTTON, kMinimized, kMainStyle, SC_RESTORE, theme::CaptionBox::Restore, true},
        {HTMINBUTTON, kMinimized, kMaximizeOnly, SC_RESTORE, theme::CaptionBox::Restore, true},
        {HTMAXBUTTON, kMinimized, kMainStyle, SC_MAXIMIZE, theme::CaptionBox::Maximize, true},
        {HTCLOSE, kMinimized, kMainStyle, SC_CLOSE, theme::CaptionBox::Close, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(box_command(c.hit, c.state), c.command) << c.hit;
        EXPECT_EQ(box_of_hit(c.hit, c.state), c.look) << c.hit;
        EXPECT_EQ(box_enabled(c.hit, c.style, c.state), c.enabled) << c.hit;
    }
}

TEST(CaptionBoxes, DoubleClickOnCaptionMaximisesOrRestores) {
    struct Case {
        int hit;
        DWORD style;
        ShowState state;
        UINT command;
    } cases[] = {
        {HTCAPTION, kMainStyle, ShowState::Normal, SC_MAXIMIZE},
        {HTCAPTION, kMainStyle, ShowState::Maximized, SC_RESTORE},
        {HTCAPTION, kMainStyle, ShowState::Minimized, SC_RESTORE},
        {HTCAPTION, WS_CAPTION | WS_SYSMENU, ShowState::Normal, 0},
        {HTCAPTION, WS_CAPTION | WS_SYSMENU, ShowState::Minimized, SC_RESTORE},
        {HTSYSMENU, kMainStyle, ShowState::Normal, SC_CLOSE},
        {HTBORDER, kMainStyle, ShowState::Normal, 0},
        {HTCLOSE, kMainStyle, ShowState::Normal, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(caption_double_click_command(c.hit, c.style, c.state), c.command) << c.hit;
    }
}

// The caption boxes drive the shared press machine: a release fires only over the box.
TEST(CaptionBoxes, PressMachineFiresOnlyOnReleaseOverThePart) {
    struct Case {
        const char* name;
        std::vector<bool> moves;  // over the part or not, in order
        bool release_over;
        bool fires;
        bool pressed_before_release;
    } cases[] = {
        {"press and release", {}, true, true, true},
        {"slide off and release", {false}, false, false, false},
        {"slide off and back", {false, true}, true, true, true},
        {"release off after coming back", {false, true}, false, false, true},
    };
    for (const Case& c : cases) {
        PressTracker tracker;
        EXPECT_TRUE(tracker.press()) << c.name;
        for (bool over : c.moves)
            tracker.move(over);
        EXPECT_EQ(tracker.looks_pressed(), c.pressed_before_release) << c.name;
        EXPECT_EQ(tracker.release(c.release_over), c.fires) << c.name;
        EXPECT_FALSE(tracker.looks_pressed()) << c.name;
    }
}

TEST(GetTextCopy, BoundedAndAlwaysTerminated) {
    struct Case {
        size_t size;
        size_t copied;
        const char* result;
    } cases[] = {
        {0, 0, "#########"}, {1, 0, ""},        {2, 1, "V"},
        {7, 6, "Vandre"},    {8, 7, "Vandrel"},  // exactly the text and its zero
        {9, 7, "Vandrel"},
    };
    const std::string text = "Vandrel";
    for (const Case& c : cases) {
        char buffer[16];
        std::memset(buffer, '#', sizeof buffer);
        buffer[9] = '\0';
        EXPECT_EQ(defproc::copy_text_bounded(text, buffer, c.size), c.copied) << c.size;
        EXPECT_STREQ(buffer, c.result) << c.size;
        for (size_t i = c.size; i < 9; ++i)
            EXPECT_EQ(buffer[i], '#') << "wrote past the buffer at " << i << " for size " << c.size;
    }
    EXPECT_EQ(defproc::copy_text_bounded(text, nullptr, 5), 0u);
}

}  // namespace
}  // namespace plat::nonclient
