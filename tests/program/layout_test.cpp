// Layout: where the size handler puts the five children for the client size the platform
// reports, at start-up, for another divider position, and after maximising and restoring.
#include <iterator>

#include "case_name.h"
#include "program_fixture.h"

namespace {

using plat::testing::run_winmain;

struct ChildRow {
    const char* name;
    HWND* child;
    Box box;
};

using LayoutTest = ProgramTest;

void ExpectRows(const ChildRow* rows, size_t count) {
    for (size_t i = 0; i < count; ++i)
        EXPECT_EQ(ChildBox(*rows[i].child), rows[i].box) << rows[i].name;
}

// The frame leaves a 792 x 566 client area of the 800 x 600 window.
TEST_F(LayoutTest, PlacesTheChildrenForTheDefaultClientAndDivider) {
    const ChildRow rows[] = {
        {"left pane", &g_hLeftPane, {0, 80, 198, 406}},
        {"right pane", &g_hRightPane, {202, 80, 590, 406}},
        {"color button", &g_hColorButton, {432, 516, 250, 26}},
        {"Close button", &g_hCloseButton, {692, 516, 80, 26}},
        {"header", &g_hHeader, {0, 0, 792, 80}},
    };
    EXPECT_TRUE(StepsRanOut(run_winmain({[&](Screen&) {
        SIZE client = ClientSize(g_hMainWnd);
        ASSERT_EQ(client.cx, 792);
        ASSERT_EQ(client.cy, 566);
        ExpectRows(rows, std::size(rows));
    }})));
}

TEST_F(LayoutTest, FollowsTheDividerAtTheNextSizeMessage) {
    const ChildRow rows[] = {
        {"left pane", &g_hLeftPane, {0, 80, 348, 406}},
        {"right pane", &g_hRightPane, {352, 80, 440, 406}},
        {"color button", &g_hColorButton, {432, 516, 250, 26}},
        {"Close button", &g_hCloseButton, {692, 516, 80, 26}},
        {"header", &g_hHeader, {0, 0, 792, 80}},
    };
    EXPECT_TRUE(StepsRanOut(run_winmain({[](Screen&) {
                                             g_dividerX = 350;
                                             PostMessageA(g_hMainWnd, WM_SIZE, SIZE_RESTORED, 0);
                                         },
                                         [&](Screen& s) {
                                             ExpectRows(rows, std::size(rows));
                                             EXPECT_EQ(ClientPixel(s, 349, 300), kDefaultMain);
                                             EXPECT_EQ(ClientPixel(s, 340, 300), kWhite);
                                             EXPECT_EQ(ClientPixel(s, 360, 300), kWhite);
                                         }})));
}

// The formulas of the layout, for a client of any size.
void ExpectLayoutFor(SIZE client, int d) {
    int w = client.cx, h = client.cy;
    const ChildRow rows[] = {
        {"left pane", &g_hLeftPane, {0, 80, d - 2, h - 160}},
        {"right pane", &g_hRightPane, {d + 2, 80, w - d - 2, h - 160}},
        {"color button", &g_hColorButton, {w - 360, h - 50, 250, 26}},
        {"Close button", &g_hCloseButton, {w - 100, h - 50, 80, 26}},
        {"header", &g_hHeader, {0, 0, w, 80}},
    };
    ExpectRows(rows, std::size(rows));
}

TEST_F(LayoutTest, MaximiseAndRestoreLayTheChildrenOutAgain) {
    RECT before = {};
    EXPECT_TRUE(StepsRanOut(run_winmain({[&](Screen&) {
                                             GetWindowRect(g_hMainWnd, &before);
                                             PostMessageA(g_hMainWnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
                                         },
                                         [](Screen& s) {
                                             EXPECT_TRUE(IsZoomed(g_hMainWnd));
                                             SIZE client = ClientSize(g_hMainWnd);
                                             EXPECT_GT(client.cx, 792);
                                             EXPECT_GT(client.cy, 566);
                                             EXPECT_EQ(g_dividerX, 200);
                                             ExpectLayoutFor(client, 200);
                                             // The buttons follow the bottom-right corner; the main color fills below
                                             // the panes.
                                             EXPECT_EQ(ClientPixel(s, 300, client.cy - 70), kDefaultMain);
                                             EXPECT_EQ(ClientPixel(s, client.cx - 300, 300), kWhite);
                                             PostMessageA(g_hMainWnd, WM_SYSCOMMAND, SC_RESTORE, 0);
                                         },
                                         [&](Screen& s) {
                                             EXPECT_FALSE(IsZoomed(g_hMainWnd));
                                             RECT after = s.window_rect(g_hMainWnd);
                                             EXPECT_TRUE(EqualRect(&after, &before));
                                             ExpectLayoutFor({792, 566}, 200);
                                         }})));
}

// While minimised the client is empty and the formulas give negative sizes; restoring brings
// the layout back.
TEST_F(LayoutTest, SurvivesMinimiseAndRestore) {
    EXPECT_TRUE(StepsRanOut(run_winmain({[](Screen&) { PostMessageA(g_hMainWnd, WM_SYSCOMMAND, SC_MINIMIZE, 0); },
                                         [](Screen&) {
                                             EXPECT_TRUE(IsIconic(g_hMainWnd));
                                             PostMessageA(g_hMainWnd, WM_SYSCOMMAND, SC_RESTORE, 0);
                                         },
                                         [](Screen& s) {
                                             EXPECT_FALSE(IsIconic(g_hMainWnd));
                                             ExpectLayoutFor({792, 566}, 200);
                                             EXPECT_EQ(ClientPixel(s, 100, 300), kWhite);
                                         }})));
}

struct ShowCase {
    const char* name;
    int cmd_show;
    bool maximised, minimised;
};

const ShowCase kShowCases[] = {
    {"default", SW_SHOWDEFAULT, false, false},
    {"maximised", SW_SHOWMAXIMIZED, true, false},
    {"minimised", SW_SHOWMINIMIZED, false, true},
};

class ShowTest : public ProgramTest, public ::testing::WithParamInterface<ShowCase> {};

// The show command is passed to ShowWindow unchanged, and the layout follows the client size
// that results; restoring brings the 792 x 566 layout.
TEST_P(ShowTest, StartsInTheAskedStateAndRestores) {
    const ShowCase& c = GetParam();
    RunOptions options;
    options.cmd_show = c.cmd_show;
    RunResult result = run_winmain({[&](Screen&) {
                                        EXPECT_EQ(IsZoomed(g_hMainWnd) != FALSE, c.maximised);
                                        EXPECT_EQ(IsIconic(g_hMainWnd) != FALSE, c.minimised);
                                        SIZE client = ClientSize(g_hMainWnd);
                                        if (c.maximised) {
                                            EXPECT_GT(client.cx, 792);
                                        }
                                        if (!c.minimised) ExpectLayoutFor(client, 200);
                                        PostMessageA(g_hMainWnd, WM_SYSCOMMAND, SC_RESTORE, 0);
                                    },
                                    [](Screen& s) {
                                        ExpectLayoutFor({792, 566}, 200);
                                        EXPECT_EQ(ClientPixel(s, 100, 300), kWhite);
                                        EXPECT_EQ(ClientPixel(s, 300, 500), kDefaultMain);
                                    }},
                                   options);
    EXPECT_TRUE(StepsRanOut(result));
}

INSTANTIATE_TEST_SUITE_P(Commands, ShowTest, ::testing::ValuesIn(kShowCases), CaseName<ShowCase>);

}  // namespace
