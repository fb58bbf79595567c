// The header band: the instruction comes back at every paint of the main window, it is cut with
// an ellipsis when the band is too narrow, a missing header harms nothing, and asking for its
// colors again and again keeps a single brush alive.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "case_name.h"
#include "program_fixture.h"
#include "test_output.h"

namespace {

using plat::testing::live_objects;
using plat::testing::run_winmain;

// --- The instruction after every paint ------------------------------------------------------

struct RepaintCase {
    const char* name;
    std::vector<Step> actions;  // run after the header shows a stand-in text
};

// The dialog row needs two steps: the first Enter opens the dialog, whose text takes over the
// header, and the second closes it. The check in between makes sure that the text really was
// replaced; otherwise the row would prove nothing.
const RepaintCase kRepaintCases[] = {
    {"invalidate_main_window", {[](Screen&) { InvalidateRect(g_hMainWnd, NULL, TRUE); }}},
    {"maximise", {[](Screen&) { PostMessageA(g_hMainWnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0); }}},
    {"after_the_dialog_replaced_it",
     {[](Screen& s) { s.key(VK_RETURN); },
      [](Screen& s) {
          EXPECT_NE(s.find_window("RGB Values"), nullptr);
          EXPECT_EQ(WindowText(g_hHeader), kDialogHeader);
          s.key(VK_RETURN);
      }}},
};

class RepaintTest : public ProgramTest, public ::testing::WithParamInterface<RepaintCase> {};

TEST_P(RepaintTest, BringsBackTheInstruction) {
    std::vector<Step> steps = {[](Screen&) {
                                   // The instruction must be there before it is overwritten, so
                                   // that finding it at the end means it was set again.
                                   EXPECT_EQ(WindowText(g_hHeader), kInstruction);
                                   SetWindowTextA(g_hHeader, "stand-in");
                               },
                               // The header repainting itself does not repaint its parent.
                               [](Screen&) { EXPECT_EQ(WindowText(g_hHeader), "stand-in"); }};
    for (const Step& action : GetParam().actions)
        steps.push_back(action);
    // The checks sit in the last step, and this flag tells whether that step was reached.
    bool checked = false;
    steps.push_back([&](Screen& s) {
        checked = true;
        EXPECT_EQ(s.find_window("RGB Values"), nullptr);
        EXPECT_EQ(WindowText(g_hHeader), kInstruction);
    });
    EXPECT_TRUE(StepsRanOut(run_winmain(steps)));
    EXPECT_TRUE(checked);
}

INSTANTIATE_TEST_SUITE_P(Reasons, RepaintTest, ::testing::ValuesIn(kRepaintCases), CaseName<RepaintCase>);

// --- The ellipsis -----------------------------------------------------------------------------

// A column run of pixels that differ from the header's background.
struct InkRun {
    int left, right, top, bottom;  // header client coordinates, right and bottom exclusive
};

// Scans the header column by column and joins neighbouring inked columns into one run. Ink in
// columns 5, 6 and 9 gives the runs 5 to 7 and 9 to 10, right ends exclusive. Glyphs that touch
// come out as a single run, so the number of runs is not the number of letters.
std::vector<InkRun> InkRuns(const Screen& s) {
    RECT rect = s.window_rect(g_hHeader);
    // One pixel in from the corner stands for the background, which holds as long as the text
    // stays clear of that corner.
    COLORREF background = s.pixel(rect.left + 1, rect.top + 1);
    std::vector<InkRun> runs;
    bool inside = false;
    for (int x = rect.left; x < rect.right; ++x) {
        // -1 marks a column with no ink found yet; real rows count from 0, so the two cannot be
        // confused.
        int top = -1, bottom = -1;
        for (int y = rect.top; y < rect.bottom; ++y)
            if (s.pixel(x, y) != background) {
                if (top < 0) top = y - rect.top;
                bottom = y - rect.top + 1;
            }
        // An empty column ends the current run, and the next inked one starts another.
        if (top < 0) {
            inside = false;
            continue;
        }
        if (!inside) runs.push_back({x - rect.left, x - rect.left + 1, top, bottom});
        // There is a run to extend here in either case: one was just added, or the previous column
        // belonged to one.
        InkRun& run = runs.back();
        // The right end follows the current column, while top and bottom widen to take in the
        // tallest column of the run.
        run.right = x - rect.left + 1;
        run.top = std::min(run.top, top);
        run.bottom = std::max(run.bottom, bottom);
        inside = true;
    }
    return runs;
}

// Three dots end the text: the last runs are small marks on the baseline. The first dot may
// touch the glyph before it, so two or three separate ones are enough.
bool IsDot(const InkRun& run, int tallest, int baseline) {
    // The limit scales with the text: with a tallest run of 16 pixels a dot may be at most 5 by 5,
    // by integer division. It must also end on exactly the baseline row, which rules out marks
    // higher up.
    return run.bottom - run.top <= tallest / 3 && run.right - run.left <= tallest / 3 && run.bottom == baseline;
}

bool EndsWithDots(const std::vector<InkRun>& runs) {
    // Also keeps the call to back() below off an empty list.
    if (runs.size() < 4) return false;
    int tallest = 0;
    for (const InkRun& run : runs)
        tallest = std::max(tallest, run.bottom - run.top);
    // The last run sets the baseline, so the marks before it have to end on the same row as it
    // does.
    int baseline = runs.back().bottom, dots = 0;
    // Walks backwards and stops at the first run that is not a dot. The index is tested before it
    // is decremented, so with 5 runs it visits 4 down to 0 and the unsigned value is not used
    // after wrapping.
    for (size_t i = runs.size(); i-- > 0 && IsDot(runs[i], tallest, baseline);)
        ++dots;
    // A single mark is not enough, since a full stop at the end of uncut text would look the same.
    return dots == 2 || dots == 3;
}

struct WidthCase {
    const char* name;
    // The width of the whole window, frame included; the header gets the somewhat smaller client
    // width.
    int window_width;
    bool cut;
};

const WidthCase kWidthCases[] = {
    {"fits_at_800", 800, false},
    {"cut_at_420", 420, true},
    {"cut_at_250", 250, true},
};

class EllipsisTest : public ProgramTest, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(EllipsisTest, CutsTheTextOnlyWhenTheBandIsTooNarrow) {
    const WidthCase& c = GetParam();
    EXPECT_TRUE(StepsRanOut(run_winmain({[&](Screen&) {
                                             RECT rect = {};
                                             GetWindowRect(g_hMainWnd, &rect);
                                             // Only the width changes between cases. The program
                                             // lays out its children in answer, and the next step
                                             // measures the result.
                                             MoveWindow(g_hMainWnd, rect.left, rect.top, c.window_width, 600, TRUE);
                                         },
                                         [&](Screen& s) {
                                             SIZE client = ClientSize(g_hMainWnd);
                                             EXPECT_EQ(ChildBox(g_hHeader), (Box{0, 0, client.cx, 80}));
                                             EXPECT_EQ(WindowText(g_hHeader), kInstruction) << "only the look is cut";
                                             // Saved before the checks on the ink, so the picture
                                             // exists even when the assertion below ends the step.
                                             s.save_png(TestOutputPath(std::string("header_") + c.name + ".png"),
                                                        s.window_rect(g_hHeader));
                                             std::vector<InkRun> runs = InkRuns(s);
                                             // The gaps below read the first and last run, so the
                                             // step must stop here if there are none.
                                             ASSERT_GE(runs.size(), 4u);
                                             EXPECT_EQ(EndsWithDots(runs), c.cut);
                                             // Centred, and no glyph touches either edge of the band.
                                             int left_gap = runs.front().left,
                                                 right_gap = client.cx - runs.back().right;
                                             EXPECT_GT(left_gap, 0);
                                             EXPECT_GT(right_gap, 0);
                                             EXPECT_LE(std::abs(left_gap - right_gap), 4);
                                             // The text's middle row should be near 40, half of
                                             // the 80-row band. Ink from row 30 to row 48 gives
                                             // 39, which passes; the tolerance of 8 allows for the
                                             // font's own uneven heights.
                                             EXPECT_NEAR((runs.front().top + runs.back().bottom) / 2.0, 40, 8);
                                         }})));
}

INSTANTIATE_TEST_SUITE_P(Widths, EllipsisTest, ::testing::ValuesIn(kWidthCases), CaseName<WidthCase>);

// --- No header --------------------------------------------------------------------------------

// A header that failed to be created leaves g_hHeader null; the paint and size handlers use it
// untested, so those calls must fail harmlessly and the rest of the window go on.
TEST_F(ProgramTest, NullHeaderHarmsNothing) {
    HWND real = NULL;
    RunResult result = run_winmain({[&](Screen&) {
                                        real = g_hHeader;
                                        // The real header gets a marker text before its handle is
                                        // hidden from the program, so a later write to it would
                                        // show.
                                        SetWindowTextA(real, "stand-in");
                                        g_hHeader = NULL;
                                        // Confirms what the program depends on: with a null window
                                        // both calls report failure and do nothing more.
                                        EXPECT_FALSE(SetWindowTextA(NULL, kInstruction));
                                        EXPECT_FALSE(MoveWindow(NULL, 0, 0, 10, 10, TRUE));
                                        // Sets off the paint handler, and the posted message sets
                                        // off the size handler, so both run while the handle is
                                        // null.
                                        InvalidateRect(g_hMainWnd, NULL, TRUE);
                                        PostMessageA(g_hMainWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(792, 566));
                                    },
                                    [&](Screen& s) {
                                        // The marker is still there, so the paint did not reach
                                        // the old header by some other way. The pixels show that
                                        // the band and the left pane were painted all the same.
                                        EXPECT_EQ(WindowText(real), "stand-in");
                                        EXPECT_EQ(ClientPixel(s, 300, 500), kDefaultMain);
                                        EXPECT_EQ(ClientPixel(s, 100, 300), kWhite);
                                        EXPECT_EQ(g_hFocusButton, g_hColorButton);
                                        s.key(VK_TAB);
                                    },
                                    [](Screen& s) {
                                        EXPECT_EQ(g_hFocusButton, g_hCloseButton);
                                        EXPECT_TRUE(ShowsFocusLook(s, g_hCloseButton));
                                        // Enter on the focused close button ends the program, so
                                        // an exit code of 0 covers the shutdown with a null header
                                        // too.
                                        s.key(VK_RETURN);
                                    }});
    EXPECT_TRUE(QuitWith(result, 0));
}

// --- One brush however often the header asks --------------------------------------------------

struct RequestCase {
    const char* name;
    // A plain function that gets the number of the round, so that a request can differ from the
    // one before.
    void (*request)(int i);
};

// The text alternates with i, so each call really changes it. UpdateWindow forces the paint at
// once; without it the thousand changes would be merged into a single paint and the test would ask
// for the colors far less often.
void SetHeaderText(int i) {
    SetWindowTextA(g_hHeader, i % 2 ? "odd" : "even");
    UpdateWindow(g_hHeader);
}

// The same header text is painted again, so this covers requests that come from repainting alone.
void RepaintHeader(int) {
    InvalidateRect(g_hHeader, NULL, TRUE);
    UpdateWindow(g_hHeader);
}

const RequestCase kRequestCases[] = {
    {"set_text", SetHeaderText},
    {"invalidate_and_update", RepaintHeader},
};

class HeaderBrushTest : public ProgramTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(HeaderBrushTest, AThousandColorRequestsKeepOneBrush) {
    const RequestCase& c = GetParam();
    size_t after_first = 0;
    HBRUSH first = NULL;
    EXPECT_TRUE(StepsRanOut(run_winmain({[&](Screen&) {
                                             first = g_hHeaderBrush;
                                             c.request(0);
                                             // The count is taken after one request, so a brush
                                             // created for that request belongs to the baseline.
                                             // The 999 further rounds must then leave the number
                                             // unchanged, whether the brush is kept or replaced
                                             // each time.
                                             after_first = live_objects().brushes;
                                             for (int i = 1; i < 1000; ++i)
                                                 c.request(i);
                                             EXPECT_EQ(live_objects().brushes, after_first);
                                             // One more repaint, this time through the program's
                                             // own message loop, before the next step counts
                                             // again.
                                             InvalidateRect(g_hHeader, NULL, TRUE);
                                         },
                                         [&](Screen& s) {
                                             EXPECT_EQ(live_objects().brushes, after_first);
                                             EXPECT_NE(g_hHeaderBrush, nullptr);
                                             // The brush in use is live: the band still shows the main color.
                                             EXPECT_EQ(ClientPixel(s, 3, 3), kDefaultMain);
                                             // Near the far corner of the 792 by 80 band, so
                                             // together with the first pixel it shows that the
                                             // fill spans the header.
                                             EXPECT_EQ(ClientPixel(s, 788, 76), kDefaultMain);
                                         }})));
    // The brush existed before the first request of the test, so the count did not start from a
    // program without one.
    EXPECT_NE(first, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Requests, HeaderBrushTest, ::testing::ValuesIn(kRequestCases), CaseName<RequestCase>);

}  // namespace
