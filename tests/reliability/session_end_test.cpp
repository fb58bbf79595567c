// The session ends (SIGTERM, SIGINT, SIGHUP, or the desktop going away) whatever the user has
// open: the program leaves its loops and WinMain returns 0, with every window destroyed and the
// objects it made freed, just as after the Close button.
#include <csignal>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "core/session_signals.h"
#include "program_fixture.h"
#include "reliability_support.h"
#include "testing/platform_testing.h"

namespace {

using plat::testing::live_objects;
using plat::testing::LiveObjects;
using plat::testing::run_winmain;

struct OpenState {
    const char* name;
    std::vector<Step> reach;  // the steps that open it
    bool (*reached)();        // checked just before the session ends
};

void PrintTo(const OpenState& state, std::ostream* out) {
    *out << state.name;
}

bool DialogOpen() {
    return reliability::count_titled("RGB Values") == 1;
}
bool MouseCaptured() {
    return GetCapture() != nullptr;
}
bool MainWindowOnly() {
    return IsWindowVisible(g_hMainWnd) && !DialogOpen();
}
// A dropped list or a menu is a visible top-level window with neither a caption nor a title.
bool PopupShown() {
    for (HWND w : reliability::top_levels()) {
        if (IsWindowVisible(w) && (GetWindowLongA(w, GWL_STYLE) & WS_CAPTION) != WS_CAPTION) return true;
    }
    return false;
}

void PressOnDividerAndMove(Screen& s) {
    POINT divider = ScreenPoint(g_dividerX + 1, 300);
    s.move_mouse(divider.x, divider.y);
    s.press();
    s.move_mouse(divider.x + 60, divider.y);
}

void PressOnCaptionAndMove(Screen& s) {
    RECT frame{};
    GetWindowRect(g_hMainWnd, &frame);
    s.move_mouse(frame.left + 200, frame.top + 10);
    s.press();
    s.move_mouse(frame.left + 260, frame.top + 40);
}

std::vector<OpenState> States() {
    return {
        {"NothingOpen", {}, MainWindowOnly},
        {"ColorDialog", {[](Screen& s) { s.key(VK_RETURN); }}, DialogOpen},
        {"DroppedList", {[](Screen& s) { s.key(VK_RETURN); }, [](Screen& s) { s.key(VK_F4); }}, PopupShown},
        {"SystemMenu",
         {[](Screen& s) {
             s.chord({VK_MENU, VK_SPACE});
         }},
         PopupShown},
        {"DialogSystemMenu",
         {[](Screen& s) { s.key(VK_RETURN); },
          [](Screen& s) {
              s.chord({VK_MENU, VK_SPACE});
          }},
         PopupShown},
        {"DividerDrag", {PressOnDividerAndMove}, MouseCaptured},
        {"CaptionDrag", {PressOnCaptionAndMove}, MouseCaptured},
    };
}

// What a run that the user ends with the Close button leaves: the class brushes, nothing else.
LiveObjects LeftAfterClose() {
    RestoreProgramDefaults();
    RunResult closed = run_winmain({[](Screen& s) { ClickInClient(s, 730, 528); }});
    EXPECT_TRUE(QuitWith(closed, 0)) << closed.describe();
    return live_objects();
}

class SessionEndTest : public ProgramTest, public ::testing::WithParamInterface<OpenState> {};

TEST_P(SessionEndTest, EndsTheProgramWithCode0AndFreesEverything) {
    const LiveObjects after_close = LeftAfterClose();
    RestoreProgramDefaults();
    std::vector<Step> steps = GetParam().reach;
    bool reached = false;
    steps.push_back([&](Screen& s) {
        reached = GetParam().reached();
        s.end_session();
    });
    RunResult result = run_winmain(steps);
    EXPECT_TRUE(reached) << GetParam().name << " was not open when the session ended";
    EXPECT_TRUE(QuitWith(result, 0)) << result.describe();
    const LiveObjects left = live_objects();
    EXPECT_EQ(left.windows, 0u);
    EXPECT_EQ(left.surfaces, 0u);
    EXPECT_EQ(left.dcs, 0u);
    EXPECT_EQ(left.timers, 0u);
    EXPECT_EQ(left.brushes, after_close.brushes);
    EXPECT_EQ(left.menus, after_close.menus);
}

INSTANTIATE_TEST_SUITE_P(WhateverIsOpen, SessionEndTest, ::testing::ValuesIn(States()),
                         [](const ::testing::TestParamInfo<OpenState>& state) {
                             return std::string(state.param.name);
                         });

// Every window hears the session end before it is destroyed: asked, then told.
TEST_F(ProgramTest, SessionEndAsksAndTellsTheWindowsBeforeDestroyingThem) {
    static std::vector<UINT> heard;
    heard.clear();
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = [](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (msg == WM_QUERYENDSESSION || msg == WM_ENDSESSION || msg == WM_DESTROY) heard.push_back(msg);
        if (msg == WM_QUERYENDSESSION) return FALSE;  // refusing cannot keep a signalled session
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    };
    wc.lpszClassName = "Session Listener";
    plat::testing::reset_platform();
    ASSERT_NE(RegisterClassExA(&wc), 0);
    HWND hwnd = CreateWindowExA(0, "Session Listener", "listener", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                                nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    plat::testing::screen().end_session();
    MSG msg{};
    while (GetMessageA(&msg, nullptr, 0, 0))
        DispatchMessageA(&msg);
    EXPECT_EQ(msg.wParam, 0u);
    EXPECT_EQ(heard, (std::vector<UINT>{WM_QUERYENDSESSION, WM_ENDSESSION, WM_DESTROY}));
    EXPECT_FALSE(IsWindow(hwnd));
}

// The first signal is taken at the program's next wait; a second one, while the program has not
// got there (it may be busy for good), ends the process at once.
TEST(SessionSignalsDeathTest, ASecondSignalEndsTheProcessAtOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            plat::testing::reset_platform();
            plat::watch_session_signals();
            std::raise(SIGTERM);
            std::fprintf(stderr, "still running after the first\n");
            std::raise(SIGTERM);
            std::fprintf(stderr, "still running after the second\n");
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(0), "still running after the first\n$");
}

}  // namespace
