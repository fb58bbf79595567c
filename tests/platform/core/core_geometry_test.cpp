// Geometry: client and window rectangles, coordinate mapping, moving and sizing with their
// messages and repaint rules, hit lookup by point.
#include <functional>
#include <string>

#include "backends/headless/headless_backend.h"
#include "case_printer.h"
#include "core_fixture.h"
#include "theme/metrics.h"

namespace core_test {
namespace {

// GoogleTest prints a case through argument-dependent lookup, which finds this declaration in the
// case types' namespace; clang-tidy does not see that use.
using test_support::PrintTo;  // NOLINT(misc-unused-using-decls)

class GeometryTest : public CoreTest {};

// A window procedure's answer to WM_GETMINMAXINFO: tracking sizes from 150 x 120 to 600 x 500.
bool limit_tracking_size(HWND, UINT msg, WPARAM, LPARAM lParam, LRESULT&) {
    if (msg != WM_GETMINMAXINFO) return false;
    auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
    info->ptMinTrackSize = POINT{150, 120};
    info->ptMaxTrackSize = POINT{600, 500};
    return true;
}

TEST_F(GeometryTest, ClientRectangleSitsInsideTheFrame) {
    struct Case {
        DWORD style;
        DWORD ex_style;
    };
    const Case cases[] = {{WS_OVERLAPPEDWINDOW, 0},
                          {WS_POPUP, 0},
                          {WS_POPUP | WS_BORDER, 0},
                          {WS_POPUP, WS_EX_CLIENTEDGE},
                          {WS_POPUP | WS_CAPTION | WS_SYSMENU, 0}};
    for (const Case& c : cases) {
        HWND hwnd = CreateWindowExA(c.ex_style, kRecordingClass, "", c.style, 100, 50, 400, 300, nullptr, nullptr,
                                    nullptr, nullptr);
        DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
        RECT in = plat::theme::nonclient_insets(style, c.ex_style);
        RECT client, window;
        GetClientRect(hwnd, &client);
        GetWindowRect(hwnd, &window);
        EXPECT_EQ(window, (RECT{100, 50, 500, 350})) << std::hex << c.style;
        EXPECT_EQ(client, (RECT{0, 0, 400 - in.left - in.right, 300 - in.top - in.bottom})) << std::hex << c.style;
        POINT origin{0, 0};
        ClientToScreen(hwnd, &origin);
        EXPECT_EQ(origin.x, 100 + in.left);
        EXPECT_EQ(origin.y, 50 + in.top);
        DestroyWindow(hwnd);
    }
}

TEST_F(GeometryTest, ChildCoordinatesAreRelativeToTheParentClientArea) {
    HWND top = plain(RECT{100, 200, 500, 600});
    HWND kid = child(top, RECT{10, 20, 110, 70});
    HWND grandchild = child(kid, RECT{5, 5, 25, 25});
    RECT r;
    GetWindowRect(grandchild, &r);
    EXPECT_EQ(r, (RECT{115, 225, 135, 245}));
    struct Case {
        HWND from, to;
        POINT in, out;
    };
    const Case cases[] = {
        {grandchild, nullptr, {1, 2}, {116, 227}},
        {nullptr, grandchild, {116, 227}, {1, 2}},
        {grandchild, top, {0, 0}, {15, 25}},
        {top, kid, {15, 25}, {5, 5}},
    };
    for (const Case& c : cases) {
        POINT p = c.in;
        int packed = MapWindowPoints(c.from, c.to, &p, 1);
        EXPECT_EQ(p.x, c.out.x);
        EXPECT_EQ(p.y, c.out.y);
        EXPECT_EQ(static_cast<short>(LOWORD(packed)), c.out.x - c.in.x);
        EXPECT_EQ(static_cast<short>(HIWORD(packed)), c.out.y - c.in.y);
    }
    POINT p{116, 227};
    ScreenToClient(grandchild, &p);
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.y, 2);
}

TEST_F(GeometryTest, DefaultPlacementForOverlappedWindows) {
    HWND hwnd = CreateWindowExA(0, kRecordingClass, "", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0,
                                nullptr, nullptr, nullptr, nullptr);
    RECT r, work;
    GetWindowRect(hwnd, &r);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_GT(r.right - r.left, 100);
    EXPECT_GT(r.bottom - r.top, 100);
    EXPECT_GE(r.left, work.left);
    EXPECT_LE(r.right, work.right);
    EXPECT_LE(r.bottom, work.bottom);
    HWND kid = CreateWindowExA(0, kRecordingClass, "", WS_CHILD, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, hwnd, nullptr,
                               nullptr, nullptr);
    GetWindowRect(kid, &r);
    EXPECT_EQ(r.right - r.left, 0);
}

TEST_F(GeometryTest, SetWindowPosSendsTheMessagesOfWhatChanged) {
    struct Case {
        const char* what;
        int x, y, cx, cy;
        UINT flags;
        std::vector<UINT> expected;
    };
    const Case cases[] = {
        {"move", 30, 40, 200, 100, SWP_NOZORDER, {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE}},
        {"size",
         0,
         0,
         250,
         120,
         SWP_NOZORDER | SWP_NOMOVE,
         {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_SIZE}},
        {"both",
         5,
         6,
         150,
         90,
         SWP_NOZORDER,
         {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}},
        {"nothing", 0, 0, 0, 0, SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}},
    };
    const std::vector<UINT> wanted = {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE};
    for (const Case& c : cases) {
        HWND top = plain(RECT{0, 0, 400, 400});
        HWND kid = child(top, RECT{0, 0, 200, 100});
        received().clear();
        EXPECT_TRUE(SetWindowPos(kid, nullptr, c.x, c.y, c.cx, c.cy, c.flags)) << c.what;
        EXPECT_EQ(messages_of(kid, wanted), c.expected) << c.what;
        DestroyWindow(top);
    }
}

TEST_F(GeometryTest, SizeAndMoveCarryClientValues) {
    HWND top = plain(RECT{0, 0, 400, 400});
    HWND kid = child(top, RECT{0, 0, 200, 100});
    received().clear();
    MoveWindow(kid, 12, 34, 160, 70, TRUE);
    std::vector<Received> sizes = records_of(WM_SIZE);
    std::vector<Received> moves = records_of(WM_MOVE);
    ASSERT_EQ(sizes.size(), 1u);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(sizes[0].wParam, static_cast<WPARAM>(SIZE_RESTORED));
    EXPECT_EQ(LOWORD(sizes[0].lParam), 160);
    EXPECT_EQ(HIWORD(sizes[0].lParam), 70);
    EXPECT_EQ(LOWORD(moves[0].lParam), 12);
    EXPECT_EQ(HIWORD(moves[0].lParam), 34);
}

TEST_F(GeometryTest, WindowPosChangingCanAdjustTheRectangle) {
    HWND hwnd = plain(RECT{0, 0, 100, 100});
    override_hook() = [](HWND, UINT msg, WPARAM, LPARAM lParam, LRESULT&) {
        if (msg == WM_WINDOWPOSCHANGING) reinterpret_cast<WINDOWPOS*>(lParam)->cx = 77;
        return false;
    };
    SetWindowPos(hwnd, nullptr, 0, 0, 300, 300, SWP_NOZORDER | SWP_NOMOVE);
    RECT r;
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.right - r.left, 77);
    EXPECT_EQ(r.bottom - r.top, 300);
}

TEST_F(GeometryTest, MoveWindowRepaintsOnlyWhenAsked) {
    for (BOOL repaint : {FALSE, TRUE}) {
        HWND top = plain(RECT{0, 0, 400, 400});
        HWND kid = child(top, RECT{0, 0, 100, 100});
        plat::testing::pump();
        MoveWindow(kid, 50, 50, 120, 120, repaint);
        RECT r;
        EXPECT_EQ(GetUpdateRect(kid, &r, FALSE) != FALSE, repaint != FALSE);
        EXPECT_EQ(GetUpdateRect(top, &r, FALSE) != FALSE, repaint != FALSE);
        if (repaint) {
            EXPECT_EQ(r, (RECT{0, 0, 100, 100})) << "the parent repaints where the child was";
        }
        DestroyWindow(top);
    }
}

TEST_F(GeometryTest, TopLevelMovesAndSizesReachTheBackend) {
    HWND hwnd = plain(RECT{10, 10, 110, 110});
    plat::testing::pump();
    MoveWindow(hwnd, 200, 150, 300, 250, TRUE);
    plat::testing::pump();
    EXPECT_EQ(plat::testing::screen().window_rect(hwnd), (RECT{200, 150, 500, 400}));
    plat::HeadlessBackend* headless = plat::headless_backend();
    ASSERT_NE(headless, nullptr);
    ASSERT_EQ(headless->surface_count(), 1u);
    plat::SurfaceId id = headless->stacking().back();
    EXPECT_EQ(headless->rect_of(id), (RECT{200, 150, 500, 400}));
}

// Placing a window where it already is sends nothing to the desktop: a dialog is placed several
// times over while it opens. A real change is one move.
struct PlacementCase {
    const char* name;
    void (*place)(HWND hwnd);  // the window is visible at 100, 100, 400 x 300
    size_t moves;
};

const PlacementCase kPlacementCases[] = {
    {"same_rectangle", [](HWND h) { SetWindowPos(h, nullptr, 100, 100, 400, 300, SWP_NOZORDER | SWP_NOACTIVATE); }, 0},
    {"same_rectangle_frame_changed",
     [](HWND h) { SetWindowPos(h, nullptr, 100, 100, 400, 300, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED); }, 0},
    {"move_window_in_place", [](HWND h) { MoveWindow(h, 100, 100, 400, 300, TRUE); }, 0},
    {"raised_in_place", [](HWND h) { SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }, 0},
    {"shown_again", [](HWND h) { SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW); }, 0},
    {"moved", [](HWND h) { SetWindowPos(h, nullptr, 120, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }, 1},
    {"sized", [](HWND h) { SetWindowPos(h, nullptr, 0, 0, 400, 320, SWP_NOMOVE | SWP_NOZORDER); }, 1},
};

class PlacementTest : public GeometryTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(PlacementTest, OnlyAChangeReachesTheBackend) {
    HWND hwnd = top_level(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 500, 400});
    plat::testing::pump();
    plat::HeadlessBackend* headless = plat::headless_backend();
    ASSERT_NE(headless, nullptr);
    headless->reset_surface_counts();
    GetParam().place(hwnd);
    plat::testing::pump();
    EXPECT_EQ(headless->surface_counts().moves, GetParam().moves);
}

std::string PlacementName(const ::testing::TestParamInfo<PlacementCase>& param) {
    return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, PlacementTest, ::testing::ValuesIn(kPlacementCases), PlacementName);

TEST_F(GeometryTest, WindowFromPointFindsTheDeepestVisibleChild) {
    HWND top = plain(RECT{100, 100, 400, 400});
    HWND a = child(top, RECT{0, 0, 100, 100}, 1);
    HWND a1 = child(a, RECT{10, 10, 40, 40}, 2);
    HWND hidden = child(top, RECT{200, 0, 300, 100}, 3, WS_CHILD);
    struct Case {
        POINT p;
        HWND expected;
    };
    const Case cases[] = {
        {{105, 105}, a},
        {{115, 115}, a1},
        {{139, 139}, a1},
        {{140, 140}, a},
        {{250, 150}, top},
        {{350, 150}, top},
        {{50, 50}, GetDesktopWindow()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowFromPoint(c.p), c.expected) << c.p.x << "," << c.p.y;
    (void)hidden;
}

// A resize tells WM_NCCALCSIZE the new and old window rectangles and the old client rectangle
// (all in the parent's client coordinates) with the WINDOWPOS, and the client rectangle the
// procedure leaves in rgrc[0] becomes the window's.
TEST_F(GeometryTest, ResizeAsksForTheClientAreaWithTheOldAndNewRectangles) {
    HWND top = plain(RECT{0, 0, 400, 400});
    HWND kid = child(top, RECT{10, 20, 110, 70});
    NCCALCSIZE_PARAMS seen{};
    WINDOWPOS seen_pos{};
    int calls = 0;
    override_hook() = [&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        if (hwnd != kid || msg != WM_NCCALCSIZE || !wParam) return false;
        auto* params = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
        seen = *params;
        if (params->lppos) seen_pos = *params->lppos;
        ++calls;
        InflateRect(&params->rgrc[0], -5, -3);
        result = 0;
        return true;
    };
    SetWindowPos(kid, nullptr, 30, 40, 200, 100, SWP_NOZORDER);
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(seen.rgrc[1], (RECT{10, 20, 110, 70}));
    EXPECT_EQ(seen.rgrc[2], (RECT{10, 20, 110, 70})) << "a child without a frame: client = window";
    EXPECT_EQ(seen.rgrc[0], (RECT{30, 40, 230, 140}));
    ASSERT_NE(seen.lppos, nullptr);
    EXPECT_EQ(seen_pos.hwnd, kid);
    EXPECT_EQ(seen_pos.x, 30);
    EXPECT_EQ(seen_pos.cx, 200);
    RECT client;
    GetClientRect(kid, &client);
    EXPECT_EQ(client, (RECT{0, 0, 190, 94}));
    POINT origin{0, 0};
    MapWindowPoints(kid, top, &origin, 1);
    EXPECT_EQ(origin.x, 35);
    EXPECT_EQ(origin.y, 43);
}

// An overlapped or sizable window keeps to the limits WM_GETMINMAXINFO gives when a call sizes
// it; a plain popup or child does not ask, and a move alone asks nothing.
TEST_F(GeometryTest, ResizingKeepsToTheMinMaxLimits) {
    struct Case {
        const char* what;
        DWORD style;
        bool by_move_window;
        SIZE requested;
        bool asks;
        SIZE expected;
    };
    const Case cases[] = {
        {"overlapped, too small", WS_OVERLAPPEDWINDOW, false, {50, 40}, true, {150, 120}},
        {"overlapped, too large", WS_OVERLAPPEDWINDOW, true, {900, 700}, true, {600, 500}},
        {"overlapped, within", WS_OVERLAPPEDWINDOW, true, {300, 200}, true, {300, 200}},
        {"sizable popup", WS_POPUP | WS_THICKFRAME, false, {50, 600}, true, {150, 500}},
        {"plain popup", WS_POPUP, false, {50, 600}, false, {50, 600}},
    };
    for (const Case& c : cases) {
        HWND hwnd = top_level(c.style, RECT{10, 10, 410, 310});
        override_hook() = limit_tracking_size;
        received().clear();
        if (c.by_move_window) {
            MoveWindow(hwnd, 20, 20, c.requested.cx, c.requested.cy, TRUE);
        } else {
            SetWindowPos(hwnd, nullptr, 0, 0, c.requested.cx, c.requested.cy, SWP_NOZORDER | SWP_NOMOVE);
        }
        EXPECT_EQ(messages_of(hwnd, {WM_GETMINMAXINFO, WM_WINDOWPOSCHANGING}).size(), c.asks ? 2u : 1u) << c.what;
        RECT r;
        GetWindowRect(hwnd, &r);
        EXPECT_EQ(r.right - r.left, c.expected.cx) << c.what;
        EXPECT_EQ(r.bottom - r.top, c.expected.cy) << c.what;
        received().clear();
        SetWindowPos(hwnd, nullptr, 5, 5, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
        EXPECT_TRUE(messages_of(hwnd, {WM_GETMINMAXINFO}).empty()) << c.what << ": a move alone";
        override_hook() = nullptr;
        DestroyWindow(hwnd);
    }
}

// A top-level window is asked for its limits before WM_NCCREATE, and one with a sizing border is
// made within them: its rectangle, the size its first WM_SIZE reports and the surface the desktop
// shows agree. A window without the border is made as asked.
TEST_F(GeometryTest, CreationKeepsToTheMinMaxLimits) {
    struct Case {
        const char* what;
        DWORD style;
        SIZE requested;
        SIZE expected;
    };
    const Case cases[] = {
        {"overlapped, too small", WS_OVERLAPPEDWINDOW, {50, 40}, {150, 120}},
        {"overlapped, too large", WS_OVERLAPPEDWINDOW, {900, 700}, {600, 500}},
        {"overlapped, within", WS_OVERLAPPEDWINDOW, {300, 200}, {300, 200}},
        {"sizable popup, too tall", WS_POPUP | WS_THICKFRAME, {50, 600}, {150, 500}},
        {"overlapped without a sizing border", WS_OVERLAPPED | WS_SYSMENU, {900, 700}, {900, 700}},
        {"plain popup", WS_POPUP, {50, 600}, {50, 600}},
    };
    override_hook() = limit_tracking_size;
    for (const Case& c : cases) {
        received().clear();
        HWND hwnd = top_level(c.style, RECT{10, 10, 10 + c.requested.cx, 10 + c.requested.cy});
        ASSERT_NE(hwnd, nullptr) << c.what;
        RECT r;
        GetWindowRect(hwnd, &r);
        EXPECT_EQ(r.right - r.left, c.expected.cx) << c.what;
        EXPECT_EQ(r.bottom - r.top, c.expected.cy) << c.what;
        ShowWindow(hwnd, SW_SHOWNOACTIVATE);
        EXPECT_EQ(plat::testing::screen().device_rect(hwnd), r) << c.what << ": the desktop's surface";
        RECT client;
        GetClientRect(hwnd, &client);
        const std::vector<Received> sizes = records_of(WM_SIZE);
        ASSERT_FALSE(sizes.empty()) << c.what;
        EXPECT_EQ(sizes.front().lParam, MAKELPARAM(client.right, client.bottom)) << c.what;
        DestroyWindow(hwnd);
    }
}

// Without a program's limits, a sizable window may be made a frame's width larger than the
// screen on each side, as it may be dragged.
TEST_F(GeometryTest, AWindowIsMadeNoLargerThanTheScreenAndItsFrame) {
    const int screen_x = GetSystemMetrics(SM_CXSCREEN), screen_y = GetSystemMetrics(SM_CYSCREEN);
    HWND hwnd = top_level(WS_OVERLAPPEDWINDOW, RECT{0, 0, 3 * screen_x, 3 * screen_y});
    RECT r;
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.right - r.left, screen_x + 2 * GetSystemMetrics(SM_CXFRAME));
    EXPECT_EQ(r.bottom - r.top, screen_y + 2 * GetSystemMetrics(SM_CYFRAME));
}

TEST_F(GeometryTest, AProcedureThatAnswersWindowPosChangingItselfHasNoLimits) {
    HWND hwnd = top_level(WS_OVERLAPPEDWINDOW, RECT{10, 10, 410, 310});
    override_hook() = [](HWND, UINT msg, WPARAM, LPARAM, LRESULT& result) {
        result = 0;
        return msg == WM_WINDOWPOSCHANGING;
    };
    received().clear();
    MoveWindow(hwnd, 10, 10, 20, 10, TRUE);
    EXPECT_TRUE(messages_of(hwnd, {WM_GETMINMAXINFO}).empty());
    RECT r;
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r, (RECT{10, 10, 30, 20}));
}

// WM_MOVE and WM_SIZE come from DefWindowProcA's handling of WM_WINDOWPOSCHANGED: a procedure
// that handles that message itself hears neither, whatever changed the window.
TEST_F(GeometryTest, WindowPosChangedHandledByTheProcedureSuppressesSizeAndMove) {
    struct Case {
        const char* what;
        std::function<void(HWND)> change;
        std::vector<UINT> by_default;
    };
    const Case cases[] = {
        {"SetWindowPos", [](HWND h) { SetWindowPos(h, nullptr, 30, 30, 250, 150, SWP_NOZORDER); }, {WM_MOVE, WM_SIZE}},
        {"MoveWindow", [](HWND h) { MoveWindow(h, 40, 40, 260, 160, TRUE); }, {WM_MOVE, WM_SIZE}},
        {"maximise", [](HWND h) { ShowWindow(h, SW_MAXIMIZE); }, {WM_MOVE, WM_SIZE}},
        {"minimise", [](HWND h) { ShowWindow(h, SW_MINIMIZE); }, {WM_SIZE}},
    };
    for (bool handled : {false, true}) {
        for (const Case& c : cases) {
            HWND hwnd = top_level(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{10, 10, 410, 310});
            override_hook() = [handled](HWND, UINT msg, WPARAM, LPARAM, LRESULT& result) {
                result = 0;
                return handled && msg == WM_WINDOWPOSCHANGED;
            };
            received().clear();
            c.change(hwnd);
            std::vector<UINT> expected = handled ? std::vector<UINT>{} : c.by_default;
            EXPECT_EQ(messages_of(hwnd, {WM_SIZE, WM_MOVE}), expected) << c.what << (handled ? ", handled" : "");
            EXPECT_EQ(messages_of(hwnd, {WM_WINDOWPOSCHANGED}).size(), 1u) << c.what;
            override_hook() = nullptr;
            DestroyWindow(hwnd);
        }
    }
}

}  // namespace
}  // namespace core_test
