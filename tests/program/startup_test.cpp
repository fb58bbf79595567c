// Start-up: the three classes, the centred main window under its title, its first look, the
// system close, and what happens when a class cannot be registered.
#include "case_name.h"
#include "program_fixture.h"

namespace {

using plat::testing::pump;
using plat::testing::reset_platform;
using plat::testing::run_winmain;
using plat::testing::screen;

// The title is compared whole, both while the window lives and after it has closed, when
// find_window must return null for it.
const char kTitle[] = "Vandrell window with dynamic color changing";

struct ClassCase {
    const char* name;
    WNDPROC proc;
    COLORREF background;
};

using StartupTest = ProgramTest;

TEST_F(StartupTest, RegistersTheThreeClassesFromOneRecord) {
    const ClassCase classes[] = {
        {"Main Window", MainWndProc, kDefaultMain},
        {"Left Window", LeftPaneProc, kWhite},
        {"Right Window", RightPaneProc, kWhite},
    };
    RunResult result = run_winmain({[&](Screen&) {
        // An ASSERT that fails in here returns from this lambda, not from the test body, so every
        // check streams the class name to show which row stopped the loop.
        for (const ClassCase& c : classes) {
            WNDCLASSEXA wc = {};
            wc.cbSize = sizeof(wc);
            ASSERT_TRUE(GetClassInfoExA(g_hInst, c.name, &wc)) << c.name;
            EXPECT_EQ(wc.style, (UINT)(CS_HREDRAW | CS_VREDRAW)) << c.name;
            EXPECT_EQ(wc.lpfnWndProc, c.proc) << c.name;
            EXPECT_EQ(wc.cbClsExtra, 0) << c.name;
            EXPECT_EQ(wc.cbWndExtra, 0) << c.name;
            EXPECT_EQ(wc.hIcon, nullptr) << c.name;
            // System cursors are shared, so loading the arrow again gives the same handle and
            // comparing handles is enough.
            EXPECT_EQ(wc.hCursor, LoadCursorA(NULL, IDC_ARROW)) << c.name;
            EXPECT_EQ(wc.lpszMenuName, nullptr) << c.name;
            LOGBRUSH brush = {};
            // The handle of the background brush cannot be known in advance, so its color is read
            // back through GetObjectA and compared instead.
            ASSERT_NE(GetObjectA(wc.hbrBackground, sizeof(brush), &brush), 0) << c.name;
            EXPECT_EQ(brush.lbColor, c.background) << c.name;
        }
    }});
    EXPECT_TRUE(StepsRanOut(result));
}

struct CentreCase {
    const char* name;
    int screen_width, screen_height;
    int left, top;
};

// Each coordinate is the screen size less the window size, halved in integer division. For 1024 by
// 768 that is (1024 - 800) / 2 = 112 and (768 - 600) / 2 = 84; for 640 by 480 it goes negative,
// -160 / 2 = -80 and -120 / 2 = -60. At 799 by 599 the difference is -1 and the division gives 0,
// where an arithmetic right shift would give -1.
const CentreCase kCentreCases[] = {
    {"xga", 1024, 768, 112, 84},
    {"vga_overlaps_the_edges", 640, 480, -80, -60},
    {"one_pixel_larger_halves_down", 801, 601, 0, 0},
    {"one_pixel_smaller_rounds_toward_zero", 799, 599, 0, 0},
    {"sxga", 1280, 1024, 240, 212},
};

class CentreTest : public ProgramTest, public ::testing::WithParamInterface<CentreCase> {};

TEST_P(CentreTest, PlacesTheOuterRectangleInTheMiddle) {
    const CentreCase& c = GetParam();
    RunOptions options;
    options.platform.screen_width = c.screen_width;
    options.platform.screen_height = c.screen_height;
    EXPECT_TRUE(StepsRanOut(run_winmain({[&](Screen& s) {
                                            RECT rect = s.window_rect(g_hMainWnd);
                                            EXPECT_EQ(rect.left, c.left);
                                            EXPECT_EQ(rect.top, c.top);
                                            // The outer size stays 800 by 600 on every screen of
                                            // the table, so a window larger than the screen hangs
                                            // over its edges and is not shrunk to fit.
                                            EXPECT_EQ(rect.right - rect.left, 800);
                                            EXPECT_EQ(rect.bottom - rect.top, 600);
                                        }},
                                        options)));
}

INSTANTIATE_TEST_SUITE_P(Screens, CentreTest, ::testing::ValuesIn(kCentreCases), CaseName<CentreCase>);

TEST_F(StartupTest, ShowsTheTitledWindowWithoutASizingBorder) {
    EXPECT_TRUE(StepsRanOut(run_winmain({[](Screen& s) {
        ASSERT_NE(g_hMainWnd, nullptr);
        EXPECT_EQ(s.find_window(kTitle), g_hMainWnd);
        EXPECT_EQ(WindowText(g_hMainWnd), kTitle);
        DWORD style = (DWORD)GetWindowLongA(g_hMainWnd, GWL_STYLE);
        DWORD wanted = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
        // WS_CAPTION is itself two bits, WS_BORDER and WS_DLGFRAME, so the masked style is
        // compared with the whole mask; a nonzero test would pass on a bare border.
        EXPECT_EQ(style & wanted, wanted);
        EXPECT_EQ(style & (WS_THICKFRAME | WS_CLIPCHILDREN | WS_CHILD | WS_POPUP), 0u);
        EXPECT_EQ(GetWindowLongA(g_hMainWnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
        EXPECT_TRUE(IsWindowVisible(g_hMainWnd));
        EXPECT_EQ(g_dividerX, 200);
        EXPECT_EQ(g_dragging, 0);
        EXPECT_EQ(g_hFocusButton, g_hColorButton);
        EXPECT_EQ(g_hSizeCursor, LoadCursorA(NULL, IDC_SIZEWE));
    }})));
}

// The main color shows wherever the main window's own surface is: the divider gap and the band
// below the panes; the panes start white.
TEST_F(StartupTest, PaintsTheMainColorAroundWhitePanes) {
    EXPECT_TRUE(StepsRanOut(run_winmain({[](Screen& s) {
        EXPECT_EQ(ClientPixel(s, 199, 300), kDefaultMain);
        EXPECT_EQ(ClientPixel(s, 200, 486), kDefaultMain);
        EXPECT_EQ(ClientPixel(s, 300, 500), kDefaultMain);
        EXPECT_EQ(ClientPixel(s, 780, 560), kDefaultMain);
        EXPECT_EQ(ClientPixel(s, 100, 300), kWhite);
        EXPECT_EQ(ClientPixel(s, 500, 300), kWhite);
    }})));
}

struct CloseCase {
    const char* name;
    Step close;
};

const CloseCase kSystemCloseCases[] = {
    {"sc_close", [](Screen&) { PostMessageA(g_hMainWnd, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    {"alt_f4",
     [](Screen& s) {
         s.chord({VK_MENU, VK_F4});
     }},
};

class SystemCloseTest : public ProgramTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(SystemCloseTest, EndsWinMainWithZero) {
    HWND window = NULL;
    // The first step copies the handle while the window exists, because IsWindow needs it after
    // WinMain has returned. The close comes as a second step for that reason.
    RunResult result = run_winmain({[&](Screen&) { window = g_hMainWnd; }, GetParam().close});
    EXPECT_TRUE(QuitWith(result, 0));
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(screen().find_window(kTitle), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Paths, SystemCloseTest, ::testing::ValuesIn(kSystemCloseCases), CaseName<CloseCase>);

// A class of the same name registered first makes the program's registration fail; its
// procedure refuses creation, as a missing class would.
LRESULT CALLBACK RefusingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Answering WM_CREATE with -1 makes CreateWindowExA destroy the half-made window and return
    // NULL, so callers see the same result as for a class that does not exist.
    if (message == WM_CREATE) return -1;
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Resets the platform, then takes the class name under the module's own instance. The caller must
// start the program with the returned instance, because a class is identified by its name together
// with its instance and another one would not collide.
HINSTANCE StartWithSquatter(const char* className) {
    reset_platform();
    HINSTANCE instance = GetModuleHandleA(NULL);
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = RefusingProc;
    wc.hInstance = instance;
    wc.lpszClassName = className;
    EXPECT_NE(RegisterClassExA(&wc), 0);
    return instance;
}

bool IsRegistered(HINSTANCE instance, const char* className) {
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof(wc);
    // A squatted name is found by GetClassInfoExA too, so finding the class proves nothing by
    // itself; the window procedure tells the program's class from the squatter's.
    return GetClassInfoExA(instance, className, &wc) && wc.lpfnWndProc != RefusingProc;
}

TEST_F(StartupTest, FailedMainClassEndsWithZeroAndShowsNothing) {
    HINSTANCE instance = StartWithSquatter("Main Window");
    char commandLine[] = "";
    // WinMain is called directly here, with the squatter already in place. The command line is a
    // writable array because the parameter is a pointer to non-const char.
    EXPECT_EQ(WinMain(instance, NULL, commandLine, SW_SHOWDEFAULT), 0);
    EXPECT_EQ(g_hMainWnd, nullptr);
    // The main class is registered before the panes, so its failure must leave both pane classes
    // unregistered.
    EXPECT_FALSE(IsRegistered(instance, "Left Window"));
    EXPECT_FALSE(IsRegistered(instance, "Right Window"));
    EXPECT_EQ(screen().find_window(kTitle), nullptr);
}

struct MissingPaneCase {
    const char* name;
    const char* failing_class;
    bool left_registered;
};

// Registration runs main, left, right and stops at the first failure. A squatted left class
// therefore costs the right pane as well, while a squatted right class leaves the left pane in
// place.
const MissingPaneCase kMissingPaneCases[] = {
    {"left_class_fails_so_neither_pane_exists", "Left Window", false},
    {"right_class_fails_so_only_the_left_pane_exists", "Right Window", true},
};

class MissingPaneTest : public ProgramTest, public ::testing::WithParamInterface<MissingPaneCase> {};

// Start-up goes on after a failed pane class: the main window runs without the pane, whose area
// shows the main color.
TEST_P(MissingPaneTest, RunsWithoutThePane) {
    const MissingPaneCase& c = GetParam();
    HINSTANCE instance = StartWithSquatter(c.failing_class);
    // The result is 0 for either failed pane, yet CreateMainWindow is called next all the same and
    // must succeed.
    EXPECT_EQ(RegisterWindowClasses(instance), 0);
    EXPECT_TRUE(IsRegistered(instance, "Main Window"));
    EXPECT_EQ(IsRegistered(instance, "Left Window"), c.left_registered);
    EXPECT_FALSE(IsRegistered(instance, "Right Window"));
    ASSERT_TRUE(CreateMainWindow(instance, SW_SHOWNORMAL));
    pump();
    // A pane that could not be made leaves its global handle null, while the two buttons, which do
    // not depend on the pane classes, must still exist.
    EXPECT_EQ(g_hLeftPane != NULL, c.left_registered);
    EXPECT_EQ(g_hRightPane, nullptr);
    EXPECT_NE(g_hCloseButton, nullptr);
    EXPECT_NE(g_hColorButton, nullptr);
    EXPECT_EQ(ClientPixel(screen(), 100, 300), c.left_registered ? kWhite : kDefaultMain);
    EXPECT_EQ(ClientPixel(screen(), 500, 300), kDefaultMain);
    // No WinMain loop runs in this test, so it destroys the window itself and pumps what that
    // leaves in the queue.
    DestroyWindow(g_hMainWnd);
    pump();
}

INSTANTIATE_TEST_SUITE_P(Failures, MissingPaneTest, ::testing::ValuesIn(kMissingPaneCases), CaseName<MissingPaneCase>);

TEST_F(StartupTest, AttachesIconGroup134AsTheLargeIcon) {
    EXPECT_TRUE(StepsRanOut(run_winmain({[](Screen&) {
        ASSERT_NE(g_hBigIcon, nullptr);
        EXPECT_EQ((HICON)SendMessageA(g_hMainWnd, WM_GETICON, ICON_BIG, 0), g_hBigIcon);
    }})));
}

// Without the icon resource the program runs as usual.
TEST_F(StartupTest, RunsWithoutTheIconResource) {
    // The module is built from the address of this table, and static storage keeps that address
    // valid for the whole run.
    static const plat::ResourceTable kEmpty = {nullptr, 0};
    RunOptions options;
    options.module = plat::testing::make_module(&kEmpty);
    RunResult result = run_winmain({[](Screen& s) {
                                        EXPECT_EQ(g_hBigIcon, nullptr);
                                        EXPECT_EQ(ClientPixel(s, 300, 500), kDefaultMain);
                                    },
                                    [](Screen&) { PostMessageA(g_hMainWnd, WM_SYSCOMMAND, SC_CLOSE, 0); }},
                                   options);
    EXPECT_TRUE(QuitWith(result, 0));
}

}  // namespace
