// The divider drag: which presses start it, which moves track it, what the release leaves, and
// what a person sees meanwhile (the tracking rectangle, the cursor, the panes after release).
#include <vector>

#include "case_name.h"
#include "program_fixture.h"

namespace {

using plat::testing::run_winmain;

// The panes take the mouse at this row, so a press here reaches the main window only in the gap.
// With the divider at d the gap is the four columns d - 2 to d + 1, because the left pane ends
// before d - 2 and the right one begins at d + 2.
constexpr int kGapY = 300;   // between the panes, on the main window's own surface
// The panes end at row 486 and the buttons begin at row 516, so row 500 meets no child window
// whatever the x. That lets a case press one or two columns beside the divider and be judged by
// the program's own zone test.
constexpr int kBandY = 500;  // the band below the panes, left of the buttons

// Moves the pointer first, so the button goes down at the given point. The main window may
// therefore see a mouse move there before the press.
Step Press(int x, int y) {
    return [=](Screen& s) {
        MoveInClient(s, x, y);
        s.press(1);
    };
}
Step Move(int x, int y) {
    return [=](Screen& s) { MoveInClient(s, x, y); };
}
Step Release() {
    return [](Screen& s) { s.release(1); };
}
Step PressRight() {
    return [](Screen& s) { s.press(2); };
}
Step ReleaseRight() {
    return [](Screen& s) { s.release(2); };
}
Step KeyDown(UINT vk) {
    return [=](Screen& s) { s.key_down(vk); };
}
Step KeyUp(UINT vk) {
    return [=](Screen& s) { s.key_up(vk); };
}
Step Key(UINT vk) {
    return [=](Screen& s) { s.key(vk); };
}
// Gives up the mouse capture in the middle of a drag without any button event, so the button still
// counts as held and the program's drag flag is left alone.
Step DropCapture() {
    return [](Screen&) { ReleaseCapture(); };
}

// One input, then the divider position and drag flag it leaves.
struct Act {
    Step input;
    // The expected g_dividerX once the input has been handled. A press leaves it where it was even
    // when it lands a column off; a move inside the range then sets it to the pointer's x.
    int divider;
    int dragging;
};

struct DragCase {
    const char* name;
    int start_divider;
    // Must not be empty: the test takes the final pane layout from the last act. Each list ends
    // with a release, because the panes are compared after the drag has finished.
    std::vector<Act> acts;
};

// Three rules meet in these rows. A press counts from one column left of the divider to one column
// right of it. A move out of range, such as 149 or 501, is dropped and not clamped: after 160, a
// jump to 100 leaves 160 and not 150. A move with Shift, Ctrl or the right button held is dropped
// as well, but the drag flag stays 1, so tracking resumes later. A move to -10 arrives as the
// unsigned word 65526, which lies above the range, so 250 is kept.
const DragCase kDragCases[] = {
    {"press_at_199_drags", 200, {{Press(199, kBandY), 200, 1}, {Move(300, kBandY), 300, 1}, {Release(), 300, 0}}},
    {"press_at_200_drags_over_the_panes",
     200,
     {{Press(200, kGapY), 200, 1}, {Move(250, kGapY), 250, 1}, {Release(), 250, 0}}},
    {"press_at_201_drags_left", 200, {{Press(201, kBandY), 200, 1}, {Move(180, kGapY), 180, 1}, {Release(), 180, 0}}},
    {"press_at_198_misses", 200, {{Press(198, kBandY), 200, 0}, {Move(300, kBandY), 200, 0}, {Release(), 200, 0}}},
    {"press_at_202_misses", 200, {{Press(202, kBandY), 200, 0}, {Move(300, kBandY), 200, 0}, {Release(), 200, 0}}},
    {"press_on_a_pane_does_nothing",
     200,
     {{Press(200 - 100, kGapY), 200, 0}, {Move(300, kGapY), 200, 0}, {Release(), 200, 0}}},
    {"move_to_149_keeps_the_last_position",
     200,
     {{Press(200, kBandY), 200, 1}, {Move(160, kBandY), 160, 1}, {Move(149, kBandY), 160, 1}, {Release(), 160, 0}}},
    {"move_to_501_keeps_the_last_position_then_resumes",
     200,
     {{Press(200, kBandY), 200, 1},
      {Move(480, kBandY), 480, 1},
      {Move(501, kBandY), 480, 1},
      {Move(300, kBandY), 300, 1},
      {Release(), 300, 0}}},
    {"back_into_range_resumes",
     200,
     {{Press(200, kBandY), 200, 1}, {Move(149, kBandY), 200, 1}, {Move(170, kBandY), 170, 1}, {Release(), 170, 0}}},
    {"fast_move_from_160_to_100_stays_at_160",
     200,
     {{Press(200, kBandY), 200, 1}, {Move(160, kBandY), 160, 1}, {Move(100, kBandY), 160, 1}, {Release(), 160, 0}}},
    {"left_of_the_client_area_is_a_large_x",
     200,
     {{Press(200, kBandY), 200, 1}, {Move(250, kBandY), 250, 1}, {Move(-10, kBandY), 250, 1}, {Release(), 250, 0}}},
    {"shift_freezes_and_releasing_it_resumes",
     200,
     {{Press(200, kBandY), 200, 1},
      {Move(250, kBandY), 250, 1},
      {KeyDown(VK_SHIFT), 250, 1},
      {Move(300, kBandY), 250, 1},
      {KeyUp(VK_SHIFT), 250, 1},
      {Move(320, kBandY), 320, 1},
      {Release(), 320, 0}}},
    {"ctrl_freezes_and_releasing_it_resumes",
     200,
     {{Press(200, kBandY), 200, 1},
      {Move(250, kBandY), 250, 1},
      {KeyDown(VK_CONTROL), 250, 1},
      {Move(300, kBandY), 250, 1},
      {KeyUp(VK_CONTROL), 250, 1},
      {Move(320, kBandY), 320, 1},
      {Release(), 320, 0}}},
    {"right_button_freezes",
     200,
     {{Press(200, kBandY), 200, 1},
      {PressRight(), 200, 1},
      {Move(300, kBandY), 200, 1},
      {ReleaseRight(), 200, 1},
      {Move(320, kBandY), 320, 1},
      {Release(), 320, 0}}},
    {"press_with_shift_starts_a_drag",
     200,
     {{KeyDown(VK_SHIFT), 200, 0},
      {Press(200, kBandY), 200, 1},
      {KeyUp(VK_SHIFT), 200, 1},
      {Move(260, kBandY), 260, 1},
      {Release(), 260, 0}}},
    {"at_150_a_press_at_149_drags_but_a_move_to_149_is_dropped",
     150,
     {{Press(149, kBandY), 150, 1}, {Move(149, kBandY), 150, 1}, {Move(170, kBandY), 170, 1}, {Release(), 170, 0}}},
    {"escape_does_not_end_a_drag",
     200,
     {{Press(200, kBandY), 200, 1},
      {Move(250, kBandY), 250, 1},
      {Key(VK_ESCAPE), 250, 1},
      {Move(260, kBandY), 260, 1},
      {Release(), 260, 0}}},
    {"capture_taken_away_keeps_the_drag",
     200,
     {{Press(200, kBandY), 200, 1},
      {Move(250, kBandY), 250, 1},
      {DropCapture(), 250, 1},
      {Move(300, kBandY), 300, 1},
      {Release(), 300, 0}}},
};

// Puts the divider at the case's start through the size handler, as a finished drag would.
Step StartAt(int divider) {
    // The position is written straight into the global, and the posted size message makes the
    // program lay out its panes to match. Being posted, the message is handled after this step
    // returns, so a check of the layout belongs in a later step.
    return [=](Screen&) {
        g_dividerX = divider;
        PostMessageA(g_hMainWnd, WM_SIZE, SIZE_RESTORED, 0);
    };
}

// Compares the pane boxes, given as x, y, width and height, and then the screen itself. For d =
// 200 the left pane is 198 wide, and the right one starts at 202 with width 590, ending at the
// client width of 792.
void ExpectPanesAround(const Screen& s, int d) {
    EXPECT_EQ(ChildBox(g_hLeftPane), (Box{0, 80, d - 2, 406}));
    EXPECT_EQ(ChildBox(g_hRightPane), (Box{d + 2, 80, 790 - d, 406}));
    // Columns d - 2 and d + 1 are the outermost ones of the gap, so a pane that is one pixel too
    // wide on either side would paint over them.
    EXPECT_EQ(ClientPixel(s, d - 2, kGapY), kDefaultMain);
    EXPECT_EQ(ClientPixel(s, d + 1, kGapY), kDefaultMain);
    // Six columns off the divider is well inside either pane, which shows that the panes were
    // painted there and not merely moved.
    EXPECT_EQ(ClientPixel(s, d - 6, kGapY), kWhite);
    EXPECT_EQ(ClientPixel(s, d + 6, kGapY), kWhite);
}

class DragTest : public ProgramTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragTest, MovesTheDividerOnlyAsTheRulesSay) {
    const DragCase& c = GetParam();
    std::vector<Step> steps = {StartAt(c.start_divider)};
    for (size_t i = 0; i < c.acts.size(); ++i) {
        steps.push_back(c.acts[i].input);
        // The check is a step of its own, so the program has handled the messages of the input
        // before the globals are read. The index is captured by value because the steps run after
        // the loop has ended; a reference to it would dangle.
        steps.push_back([&c, i](Screen&) {
            EXPECT_EQ(g_dividerX, c.acts[i].divider) << "after input " << i;
            EXPECT_EQ(g_dragging, c.acts[i].dragging) << "after input " << i;
        });
    }
    // The panes are looked at once, at the end, because they keep their old places while the drag
    // goes on.
    steps.push_back([&c](Screen& s) { ExpectPanesAround(s, c.acts.back().divider); });
    EXPECT_TRUE(StepsRanOut(run_winmain(steps)));
}

INSTANTIATE_TEST_SUITE_P(Cases, DragTest, ::testing::ValuesIn(kDragCases), CaseName<DragCase>);

// How many pixels of a client column, over the panes' rows, differ from the color.
int ChangedInColumn(const Screen& s, int x, COLORREF color) {
    int changed = 0;
    // Rows 100 to 459 make 360 pixels, all within the panes' rows 80 to 485, so neither the header
    // nor the lower band can add to the count.
    for (int y = 100; y < 460; ++y)
        changed += ClientPixel(s, x, y) != color;
    return changed;
}

// The dotted rectangle covers columns D - 4 to D + 1; drawing it again at the old place removes it.
TEST_F(ProgramTest, TrackingRectangleFollowsThePointerAndLeavesNoTrace) {
    EXPECT_TRUE(StepsRanOut(run_winmain({Press(200, kBandY),
                                         [](Screen& s) {
                                             // Column 201 is the right edge of the rectangle for a
                                             // divider at 200. A dotted line alters about half of
                                             // the 360 pixels, near 180, so the two bounds rule
                                             // out both a missing line and a solid one.
                                             int dotted = ChangedInColumn(s, 201, kDefaultMain);
                                             EXPECT_GT(dotted, 100);
                                             EXPECT_LT(dotted, 260);
                                         },
                                         Move(300, kGapY),
                                         [](Screen& s) {
                                             // The gap column carried dots a moment ago and must
                                             // be plain again, which shows that the old rectangle
                                             // was removed before the new one appeared.
                                             EXPECT_EQ(ChangedInColumn(s, 201, kDefaultMain), 0);
                                             // The edges for 300 are columns 296 and 301. They are
                                             // compared with white because the right pane, still
                                             // starting at 202, lies under them until the release.
                                             EXPECT_GT(ChangedInColumn(s, 296, kWhite), 100);
                                             EXPECT_GT(ChangedInColumn(s, 301, kWhite), 100);
                                             // Columns 295 and 302 are the direct neighbours of
                                             // the rectangle, so this pins its width to exactly
                                             // six columns.
                                             EXPECT_EQ(ChangedInColumn(s, 295, kWhite), 0);
                                             EXPECT_EQ(ChangedInColumn(s, 302, kWhite), 0);
                                         },
                                         Move(350, kGapY),
                                         [](Screen& s) {
                                             EXPECT_EQ(ChangedInColumn(s, 296, kWhite), 0);
                                             EXPECT_EQ(ChangedInColumn(s, 301, kWhite), 0);
                                             EXPECT_GT(ChangedInColumn(s, 346, kWhite), 100);
                                         },
                                         Release(),
                                         [](Screen& s) {
                                             // All three columns lay over the right pane before
                                             // the release. Now 340 belongs to the left pane, 351
                                             // is the last column of the gap and 360 is in the
                                             // right pane again, with no dots left in any of them.
                                             EXPECT_EQ(ChangedInColumn(s, 340, kWhite), 0);
                                             EXPECT_EQ(ChangedInColumn(s, 351, kDefaultMain), 0);
                                             EXPECT_EQ(ChangedInColumn(s, 360, kWhite), 0);
                                             ExpectPanesAround(s, 350);
                                         }})));
}

struct HoverCase {
    const char* name;
    int divider;
    int x, y;
    bool sizing;
};

// The sizing cursor needs both the three-column zone and a position in range, which is why 149
// shows the arrow while the divider is at 150, although a press there does start a drag. The row
// at y = 40 lies over the header, so it relies on mouse input there reaching the main window.
const HoverCase kHoverCases[] = {
    {"on_the_divider", 200, 200, kGapY, true},
    {"one_left", 200, 199, kBandY, true},
    {"one_right", 200, 201, kBandY, true},
    {"two_left", 200, 198, kGapY, false},
    {"far_away", 200, 300, kBandY, false},
    {"header_band_at_the_divider", 200, 200, 40, true},
    {"at_150_the_divider_itself", 150, 150, kBandY, true},
    {"at_150_one_left_is_out_of_range", 150, 149, kBandY, false},
};

class HoverTest : public ProgramTest, public ::testing::WithParamInterface<HoverCase> {};

TEST_P(HoverTest, ShowsTheSizingCursorOnlyOverTheZoneInRange) {
    const HoverCase& c = GetParam();
    EXPECT_TRUE(StepsRanOut(run_winmain({StartAt(c.divider), Move(c.x, c.y), [&](Screen&) {
                                             // Handles can be compared directly, since LoadCursorA
                                             // returns the same shared handle for a system cursor
                                             // at each call.
                                             HCURSOR expected = c.sizing ? g_hSizeCursor : LoadCursorA(NULL, IDC_ARROW);
                                             EXPECT_EQ(GetCursor(), expected);
                                             EXPECT_EQ(g_dragging, 0);
                                         }})));
}

INSTANTIATE_TEST_SUITE_P(Cases, HoverTest, ::testing::ValuesIn(kHoverCases), CaseName<HoverCase>);

// Counts the size messages the main window gets, passing every message on to the program.
WNDPROC g_programProc = nullptr;  // the main window's procedure before counting
int g_sizeMessages = 0;           // size messages seen since counting started

LRESULT CALLBACK CountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SIZE) ++g_sizeMessages;
    // Forwarding through CallWindowProcA is required, because the value that SetWindowLongPtrA
    // returned may be a special handle and not a plain function address.
    return CallWindowProcA(g_programProc, hwnd, message, wParam, lParam);
}

Step StartCounting() {
    return [](Screen&) {
        // The counter is a global that outlives a test case, so it has to start from zero for each
        // run.
        g_sizeMessages = 0;
        // The old procedure is stored before the pane is moved, so CountingProc has a target for
        // whatever message follows.
        g_programProc = (WNDPROC)SetWindowLongPtrA(g_hMainWnd, GWLP_WNDPROC, (LONG_PTR)CountingProc);
        // Knocked out of place, so that only a new layout puts the pane back.
        MoveWindow(g_hLeftPane, 0, 80, 50, 50, TRUE);
    };
}

struct ClickCase {
    const char* name;
    Step input;
    // One for each release of the left button, so a double click, which releases twice, gives 2.
    int size_messages;
};

const ClickCase kClickCases[] = {
    {"band_far_from_the_divider", [](Screen& s) { ClickInClient(s, 600, kBandY); }, 1},
    {"header_band", [](Screen& s) { ClickInClient(s, 600, 40); }, 1},
    {"divider", [](Screen& s) { ClickInClient(s, 200, kGapY); }, 1},
    {"double_click_on_the_divider",
     [](Screen& s) {
         // The screen's mouse calls take screen coordinates, so the client point has to be
         // converted while the window exists.
         POINT p = ScreenPoint(200, kGapY);
         s.double_click(p.x, p.y);
     },
     2},
};

class ClickTest : public ProgramTest, public ::testing::WithParamInterface<ClickCase> {};

// Every release that reaches the main window posts a size message: the children are laid out
// again and the whole client area repaints.
TEST_P(ClickTest, LaysTheChildrenOutAgain) {
    const ClickCase& c = GetParam();
    EXPECT_TRUE(StepsRanOut(run_winmain({StartCounting(), c.input, [&](Screen& s) {
                                             EXPECT_EQ(g_sizeMessages, c.size_messages);
                                             EXPECT_EQ(g_dragging, 0);
                                             EXPECT_EQ(g_dividerX, 200);
                                             // The left pane was shrunk to 50 by 50 when counting
                                             // began, so this passes only if the click led to a
                                             // real layout and not just to a message.
                                             ExpectPanesAround(s, 200);
                                         }})));
}

INSTANTIATE_TEST_SUITE_P(Cases, ClickTest, ::testing::ValuesIn(kClickCases), CaseName<ClickCase>);

struct ZoneCase {
    const char* name;
    int divider, x;
    BOOL hit;
};

// The zone test knows nothing of the permitted range: with the divider at 150, column 149 is a
// hit. 65535 is what x = -1 becomes as an unsigned word, and it must not pass for a column near
// the divider.
const ZoneCase kZoneCases[] = {
    {"d_minus_2", 200, 198, FALSE},        {"d_minus_1", 200, 199, TRUE}, {"d", 200, 200, TRUE},
    {"d_plus_1", 200, 201, TRUE},          {"d_plus_2", 200, 202, FALSE}, {"below_range", 150, 149, TRUE},
    {"large_unsigned", 200, 65535, FALSE},
};

class ZoneTest : public ProgramTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(ZoneTest, HitsOnlyTheThreeColumnsAroundTheDivider) {
    // IsOnDivider depends on the global alone, so no window is created and the program is not run.
    g_dividerX = GetParam().divider;
    EXPECT_EQ(IsOnDivider(GetParam().x), GetParam().hit);
}

INSTANTIATE_TEST_SUITE_P(Cases, ZoneTest, ::testing::ValuesIn(kZoneCases), CaseName<ZoneCase>);

TEST(TrackRect, CoversFourColumnsLeftAndTwoRightOfTheDivider) {
    // The right edge is exclusive, so 196 to 202 covers columns 196 to 201. The top is the
    // header's height, 80, and the bottom is 566 - 80 = 486, the same row where the panes end.
    RECT rect = TrackRect(200, 566);
    EXPECT_EQ(rect.left, 196);
    EXPECT_EQ(rect.top, 80);
    EXPECT_EQ(rect.right, 202);
    EXPECT_EQ(rect.bottom, 486);
}

}  // namespace
