// The main window's frame as a person uses it: maximising and restoring by the caption's box, a
// double click on the caption or the system command; minimising by its box; the system menu and
// Alt+F4, which the platform handles without the program's key handler.
#include "case_name.h"
#include "program_fixture.h"
#include "theme/metrics.h"

namespace {

using plat::testing::run_winmain;

// The margins are (1024 - 800) / 2 = 112 and (768 - 600) / 2 = 84. The client area inside this
// frame is 792 by 566, the size used in the layout checks below.
constexpr RECT kRestored = {112, 84, 912, 684};  // 800 x 600, centred on the 1024 x 768 screen

// A point of one of the caption's parts, in screen coordinates.
POINT CaptionPoint(RECT part_of(const plat::theme::CaptionParts&)) {
    // The window's rectangle and styles are read at each call, because the caption's parts shift
    // with the width. A point worked out before maximising would miss the box afterwards.
    RECT window = {};
    GetWindowRect(g_hMainWnd, &window);
    DWORD style = (DWORD)GetWindowLongA(g_hMainWnd, GWL_STYLE);
    DWORD ex_style = (DWORD)GetWindowLongA(g_hMainWnd, GWL_EXSTYLE);
    RECT part = part_of(plat::theme::caption_parts(window.right - window.left, style, ex_style));
    // The parts are relative to the window's corner, hence the added left and top. The middle of
    // the part keeps the click away from its borders.
    return {window.left + (part.left + part.right) / 2, window.top + (part.top + part.bottom) / 2};
}

RECT MaximizeBox(const plat::theme::CaptionParts& parts) {
    return parts.maximize_box;
}
RECT MinimizeBox(const plat::theme::CaptionParts& parts) {
    return parts.minimize_box;
}
RECT Title(const plat::theme::CaptionParts& parts) {
    return parts.title;
}

void ClickCaption(Screen& s, RECT part(const plat::theme::CaptionParts&)) {
    POINT at = CaptionPoint(part);
    s.click(at.x, at.y);
}

void AltSpace(Screen& s) {
    // Alt has to be down when Space arrives, which makes it a system key that opens the window's
    // menu, and is released afterwards so that the next letter is typed without it.
    s.key_down(VK_MENU);
    s.key(VK_SPACE);
    s.key_up(VK_MENU);
}

HWND OpenMenu() {
    // "#32768" is the system's window class for popup menus. Such a window can exist while hidden,
    // so visibility is checked too, and null means that no menu is showing.
    HWND popup = FindWindowA("#32768", nullptr);
    return popup && IsWindowVisible(popup) ? popup : nullptr;
}

void DragDividerTo(Screen& s, int x) {
    // Starts from the current divider, so it works wherever an earlier step left it. Row 300 lies
    // between the panes, where the press reaches the main window. The outcome should be read in a
    // following step.
    POINT from = ScreenPoint(g_dividerX, 300), to = ScreenPoint(x, 300);
    s.move_mouse(from.x, from.y);
    s.press();
    s.move_mouse(to.x, to.y);
    s.release();
}

// The children for a client of the given size and the divider at d.
void ExpectLayout(SIZE client, int d) {
    int w = client.cx, h = client.cy;
    // For a client of 792 by 566 and d = 300 the panes are 298 and 490 wide and 406 high, the
    // right one starting at 302. The buttons sit at x = 432 and x = 692 in row 516, tied to the
    // right and bottom edges and not to the divider.
    EXPECT_EQ(ChildBox(g_hLeftPane), (Box{0, 80, d - 2, h - 160}));
    EXPECT_EQ(ChildBox(g_hRightPane), (Box{d + 2, 80, w - d - 2, h - 160}));
    EXPECT_EQ(ChildBox(g_hColorButton), (Box{w - 360, h - 50, 250, 26}));
    EXPECT_EQ(ChildBox(g_hCloseButton), (Box{w - 100, h - 50, 80, 26}));
    EXPECT_EQ(ChildBox(g_hHeader), (Box{0, 0, w, 80}));
}

// --- Maximise and restore ---------------------------------------------------------------------

struct ZoomCase {
    const char* name;
    Step maximise, restore;
};

// The caption box serves both ways, since the same box restores a maximised window. In the system
// menu X and R are the access keys for maximise and restore.
const ZoomCase kZoomCases[] = {
    {"caption_box", [](Screen& s) { ClickCaption(s, MaximizeBox); }, [](Screen& s) { ClickCaption(s, MaximizeBox); }},
    {"caption_double_click",
     [](Screen& s) {
         POINT at = CaptionPoint(Title);
         s.double_click(at.x, at.y);
     },
     [](Screen& s) {
         POINT at = CaptionPoint(Title);
         s.double_click(at.x, at.y);
     }},
    {"system_command", [](Screen&) { PostMessageA(g_hMainWnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0); },
     [](Screen&) { PostMessageA(g_hMainWnd, WM_SYSCOMMAND, SC_RESTORE, 0); }},
    {"system_menu_keys",
     [](Screen& s) {
         AltSpace(s);
         s.key('X');
     },
     [](Screen& s) {
         AltSpace(s);
         s.key('R');
     }},
};

class ZoomTest : public ProgramTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(ZoomTest, FillsTheScreenAndRestoresTheFrameAndDivider) {
    const ZoomCase& c = GetParam();
    // Set by the last step alone. Without it, a run that ended early could skip the final checks
    // unnoticed.
    bool restored = false;
    EXPECT_TRUE(StepsRanOut(run_winmain(
        {[](Screen& s) {
             RECT start = s.window_rect(g_hMainWnd);
             EXPECT_TRUE(EqualRect(&start, &kRestored));
             DragDividerTo(s, 300);
         },
         [&](Screen& s) {
             // A failed ASSERT inside a step leaves that step only, so the window would not be
             // maximised and the later steps would still run and report it.
             ASSERT_EQ(g_dividerX, 300);
             c.maximise(s);
         },
         [&](Screen& s) {
             EXPECT_TRUE(IsZoomed(g_hMainWnd));
             // Matters for the way through the system menu: the menu must be gone once its command
             // has been carried out.
             EXPECT_EQ(OpenMenu(), nullptr);
             // The window covers the screen, at most its frame spilling beyond each edge.
             RECT window = s.window_rect(g_hMainWnd), client = {};
             GetClientRect(g_hMainWnd, &client);
             SIZE screen = s.size();
             // How far each edge lies outside the screen, positive meaning outside: a left edge at
             // -2 gives 2. A negative value would mean that the window leaves a strip of the
             // screen uncovered.
             const RECT spill = {-window.left, -window.top, window.right - screen.cx, window.bottom - screen.cy};
             for (LONG side : {spill.left, spill.top, spill.right, spill.bottom}) {
                 EXPECT_GE(side, 0);
                 EXPECT_LE(side, plat::theme::kFrameWidth);
             }
             EXPECT_EQ(client.right, window.right - window.left - 2 * plat::theme::kFrameWidth);
             // The divider keeps its distance from the left edge, so the right pane alone takes up
             // the extra width.
             ExpectLayout(ClientSize(g_hMainWnd), 300);
             EXPECT_EQ(g_dividerX, 300);
             // The panes end 80 rows above the client's bottom and the buttons begin 50 above it,
             // so 70 above it is bare band. The next check looks near the right end of the widened
             // right pane.
             EXPECT_EQ(ClientPixel(s, 500, client.bottom - 70), kDefaultMain);
             EXPECT_EQ(ClientPixel(s, client.right - 100, 300), kWhite);
             c.restore(s);
         },
         [&](Screen& s) {
             restored = true;
             EXPECT_FALSE(IsZoomed(g_hMainWnd));
             RECT after = s.window_rect(g_hMainWnd);
             EXPECT_TRUE(EqualRect(&after, &kRestored));
             EXPECT_EQ(g_dividerX, 300);
             ExpectLayout({792, 566}, 300);
             EXPECT_EQ(ClientPixel(s, 150, 300), kWhite);
             EXPECT_EQ(ClientPixel(s, 500, 500), kDefaultMain);
             EXPECT_EQ(WindowText(g_hHeader), kInstruction);
         }})));
    EXPECT_TRUE(restored);
}

INSTANTIATE_TEST_SUITE_P(Ways, ZoomTest, ::testing::ValuesIn(kZoomCases), CaseName<ZoomCase>);

// --- Minimise ---------------------------------------------------------------------------------

// The minimise box leaves an empty client rectangle, for which the layout formulas give negative
// sizes; the program goes on and restores its layout.
TEST_F(ProgramTest, MinimiseBoxLeavesAnEmptyClientTheProgramSurvives) {
    // The layout formulas give a pane height of 0 - 160 = -160 here, and a right pane width of 0 -
    // 200 - 2 = -202. The steps after the restore show that these values did no lasting harm.
    RunResult result = run_winmain({[](Screen& s) { ClickCaption(s, MinimizeBox); },
                                    [](Screen&) {
                                        EXPECT_TRUE(IsIconic(g_hMainWnd));
                                        SIZE client = ClientSize(g_hMainWnd);
                                        EXPECT_EQ(client.cx, 0);
                                        EXPECT_EQ(client.cy, 0);
                                        EXPECT_TRUE(IsWindow(g_hMainWnd));
                                        // Posted, so the window is restored after this step, and
                                        // the next one sees the finished layout.
                                        PostMessageA(g_hMainWnd, WM_SYSCOMMAND, SC_RESTORE, 0);
                                    },
                                    [](Screen& s) {
                                        EXPECT_FALSE(IsIconic(g_hMainWnd));
                                        RECT after = s.window_rect(g_hMainWnd);
                                        EXPECT_TRUE(EqualRect(&after, &kRestored));
                                        ExpectLayout({792, 566}, 200);
                                        EXPECT_EQ(ClientPixel(s, 100, 300), kWhite);
                                        EXPECT_EQ(ClientPixel(s, 300, 500), kDefaultMain);
                                        // Tab moves the focus from the color button to the close
                                        // button and Enter then presses it, so the normal exit
                                        // code also shows that the keyboard still works after the
                                        // restore.
                                        s.key(VK_TAB);
                                    },
                                    [](Screen& s) {
                                        EXPECT_EQ(g_hFocusButton, g_hCloseButton);
                                        s.key(VK_RETURN);
                                    }});
    EXPECT_TRUE(QuitWith(result, 0));
}

// --- The system menu and Alt+F4 ---------------------------------------------------------------

struct SystemKeyCase {
    const char* name;
    Step keys;
    bool menu_open;  // after the keys
    // Whether the keys end the program. For such rows menu_open is not read, because no look
    // follows the keys.
    bool closes;
};

// C is the access key of the system menu's close command. Escape takes the menu away and leaves
// the program running.
const SystemKeyCase kSystemKeyCases[] = {
    {"alt_space_opens_the_menu", AltSpace, true, false},
    {"alt_space_then_escape",
     [](Screen& s) {
         AltSpace(s);
         s.key(VK_ESCAPE);
     },
     false, false},
    {"system_menu_close",
     [](Screen& s) {
         AltSpace(s);
         s.key('C');
     },
     false, true},
    {"alt_f4",
     [](Screen& s) {
         s.chord({VK_MENU, VK_F4});
     },
     false, true},
};

class SystemKeyTest : public ProgramTest, public ::testing::WithParamInterface<SystemKeyCase> {};

// System keys go to DefWindowProcA: the program's key handler never sees them, so the focus
// stays and no dialog opens.
TEST_P(SystemKeyTest, ReachesThePlatformNotTheKeyHandler) {
    const SystemKeyCase& c = GetParam();
    HWND focus = NULL;
    bool looked = false;
    std::vector<Step> steps = {[&](Screen& s) {
        // Read inside the step, because the buttons do not exist until the program has started.
        focus = g_hFocusButton;
        c.keys(s);
    }};
    // After a close the program waits no more, so the looks would never run.
    if (!c.closes) {
        steps.push_back([&](Screen& s) {
            looked = true;
            EXPECT_EQ(OpenMenu() != NULL, c.menu_open);
            // The color button has the focus, and its key action opens this dialog, so a dialog
            // here would mean that a system key had slipped through to the program's handler.
            EXPECT_EQ(s.find_window("RGB Values"), nullptr);
            EXPECT_EQ(g_hFocusButton, focus);
            EXPECT_FALSE(IsZoomed(g_hMainWnd));
            // Closes the menu, so that the next look finds the main window in its ordinary state
            // in all cases that stay open.
            if (c.menu_open) s.key(VK_ESCAPE);
        });
        steps.push_back([&](Screen& s) {
            EXPECT_EQ(OpenMenu(), nullptr);
            EXPECT_EQ(s.find_window("RGB Values"), nullptr);
            EXPECT_EQ(g_hFocusButton, focus);
            EXPECT_TRUE(ShowsFocusLook(s, g_hColorButton));
        });
    }
    RunResult result = run_winmain(steps);
    // Fails if the looks were skipped in a case that should stay open, or ran in one that should
    // close.
    EXPECT_EQ(looked, !c.closes);
    if (c.closes) {
        EXPECT_TRUE(QuitWith(result, 0));
        // A close by system key has to go through the same cleanup as any other exit, which leaves
        // the brush handle null and no main window on the screen.
        EXPECT_EQ(g_hHeaderBrush, nullptr);
        EXPECT_EQ(plat::testing::screen().find_window("Vandrell window with dynamic color changing"), nullptr);
    } else {
        EXPECT_TRUE(StepsRanOut(result));
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, SystemKeyTest, ::testing::ValuesIn(kSystemKeyCases), CaseName<SystemKeyCase>);

}  // namespace
