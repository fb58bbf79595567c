// GDI brushes: a paint leaks none, and every way of closing the program releases the header
// brush exactly once, leaving only the three class brushes.
#include "case_name.h"
#include "program_fixture.h"

namespace {

using plat::testing::live_objects;
using plat::testing::run_winmain;

struct ClosePath {
    const char* name;
    Step close;
};

Step ClickClose() {
    return [](Screen& s) {
        Box b = ChildBox(g_hCloseButton);
        ClickInClient(s, b.x + b.width / 2, b.y + b.height / 2);
    };
}

const ClosePath kClosePaths[] = {
    {"close_button", ClickClose()},
    {"tab_then_return",
     [](Screen& s) {
         s.key(VK_TAB);
         s.key(VK_RETURN);
     }},
    {"system_close", [](Screen&) { PostMessageA(g_hMainWnd, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    {"alt_f4",
     [](Screen& s) {
         s.chord({VK_MENU, VK_F4});
     }},
};

class BrushTest : public ProgramTest, public ::testing::WithParamInterface<ClosePath> {};

TEST_P(BrushTest, ClosingReleasesTheHeaderBrushOnce) {
    size_t running = 0;
    RunResult result = run_winmain({[&](Screen&) {
                                        ASSERT_NE(g_hHeaderBrush, nullptr);
                                        running = live_objects().brushes;
                                        // Repaints of every kind, header included, leave the count alone.
                                        InvalidateRect(g_hMainWnd, NULL, TRUE);
                                    },
                                    [&](Screen&) {
                                        EXPECT_EQ(live_objects().brushes, running);
                                        SetWindowTextA(g_hHeader, "x");
                                        PostMessageA(g_hMainWnd, WM_SIZE, SIZE_RESTORED, 0);
                                    },
                                    [&](Screen&) { EXPECT_EQ(live_objects().brushes, running); }, GetParam().close});
    EXPECT_TRUE(QuitWith(result, 0));
    EXPECT_EQ(g_hHeaderBrush, nullptr);
    EXPECT_EQ(live_objects().brushes, running - 1);
    EXPECT_EQ(live_objects().stale_deletes, 0u) << "a path deleted the header brush twice";
    EXPECT_EQ(plat::testing::screen().find_window("Vandrell window with dynamic color changing"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Paths, BrushTest, ::testing::ValuesIn(kClosePaths), CaseName<ClosePath>);

// Opening and submitting the dialog makes no lasting brush either.
TEST_F(ProgramTest, DialogRunLeavesTheBrushCountAlone) {
    size_t running = 0;
    EXPECT_TRUE(StepsRanOut(run_winmain({[&](Screen& s) {
                                             running = live_objects().brushes;
                                             s.key(VK_RETURN);
                                         },
                                         [](Screen& s) { s.key(VK_RETURN); },
                                         [&](Screen& s) {
                                             EXPECT_EQ(s.find_window("RGB Values"), nullptr);
                                             EXPECT_EQ(live_objects().brushes, running);
                                         }})));
}

}  // namespace
