// Show states: hiding and showing, minimise, maximise, restore; their WM_SIZE values, style bits
// and what the backend shows.
#include <functional>

#include "backends/headless/headless_backend.h"
#include "core_fixture.h"
#include "test_output.h"
#include "theme/metrics.h"

namespace core_test {
namespace {

class ShowTest : public CoreTest {
protected:
    plat::SurfaceId surface_of_only_window() {
        auto stack = plat::headless_backend()->stacking();
        return stack.empty() ? 0 : stack.back();
    }
    Received last_size() {
        std::vector<Received> sizes = records_of(WM_SIZE);
        return sizes.empty() ? Received{} : sizes.back();
    }
};

TEST_F(ShowTest, EachCommandLeavesTheDocumentedState) {
    struct Case {
        int cmd;
        bool visible;
        bool zoomed;
        bool iconic;
    };
    const Case cases[] = {
        {SW_HIDE, false, false, false},          {SW_SHOWNORMAL, true, false, false},
        {SW_SHOWMINIMIZED, true, false, true},   {SW_SHOWMAXIMIZED, true, true, false},
        {SW_SHOWNOACTIVATE, true, false, false}, {SW_SHOW, true, false, false},
        {SW_MINIMIZE, true, false, true},        {SW_SHOWMINNOACTIVE, true, false, true},
        {SW_SHOWNA, true, false, false},         {SW_RESTORE, true, false, false},
        {SW_SHOWDEFAULT, true, false, false},
    };
    for (const Case& c : cases) {
        HWND hwnd = top_level(WS_OVERLAPPEDWINDOW);
        ShowWindow(hwnd, c.cmd);
        EXPECT_EQ(IsWindowVisible(hwnd) != FALSE, c.visible) << c.cmd;
        EXPECT_EQ(IsZoomed(hwnd) != FALSE, c.zoomed) << c.cmd;
        EXPECT_EQ(IsIconic(hwnd) != FALSE, c.iconic) << c.cmd;
        DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
        EXPECT_EQ((style & WS_MAXIMIZE) != 0, c.zoomed) << c.cmd;
        EXPECT_EQ((style & WS_MINIMIZE) != 0, c.iconic) << c.cmd;
        DestroyWindow(hwnd);
    }
}

TEST_F(ShowTest, ReturnsWhetherTheWindowWasVisible) {
    HWND hwnd = top_level(WS_OVERLAPPEDWINDOW);
    EXPECT_FALSE(ShowWindow(hwnd, SW_SHOW));
    EXPECT_TRUE(ShowWindow(hwnd, SW_SHOW));
    EXPECT_TRUE(ShowWindow(hwnd, SW_HIDE));
    EXPECT_FALSE(ShowWindow(hwnd, SW_HIDE));
}

TEST_F(ShowTest, WmShowWindowOnlyWhenVisibilityChanges) {
    HWND hwnd = top_level(WS_OVERLAPPEDWINDOW);
    received().clear();
    for (int cmd : {SW_SHOW, SW_SHOW, SW_MAXIMIZE, SW_HIDE, SW_HIDE})
        ShowWindow(hwnd, cmd);
    std::vector<Received> shows = records_of(WM_SHOWWINDOW);
    ASSERT_EQ(shows.size(), 2u);
    EXPECT_EQ(shows[0].wParam, static_cast<WPARAM>(TRUE));
    EXPECT_EQ(shows[1].wParam, static_cast<WPARAM>(FALSE));
}

// Showing and hiding go through WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED with
// SWP_SHOWWINDOW or SWP_HIDEWINDOW; the window is visible by the time the second one arrives.
// ShowWindow says WM_SHOWWINDOW first; SetWindowPos does not.
TEST_F(ShowTest, ShowingAndHidingCarryTheirFlagsInWindowPos) {
    struct Seen {
        UINT msg;
        UINT flags;
        bool visible;
    };
    struct Case {
        const char* what;
        bool start_visible;
        std::function<void(HWND)> change;
        UINT flag;
        bool show_window_message;
    };
    const Case cases[] = {
        {"ShowWindow(SW_SHOW)", false, [](HWND h) { ShowWindow(h, SW_SHOW); }, SWP_SHOWWINDOW, true},
        {"ShowWindow(SW_HIDE)", true, [](HWND h) { ShowWindow(h, SW_HIDE); }, SWP_HIDEWINDOW, true},
        {"SetWindowPos show", false,
         [](HWND h) { SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW); }, SWP_SHOWWINDOW,
         false},
        {"SetWindowPos hide", true,
         [](HWND h) { SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_HIDEWINDOW); }, SWP_HIDEWINDOW,
         false},
    };
    for (const Case& c : cases) {
        HWND hwnd = top_level(WS_OVERLAPPEDWINDOW | (c.start_visible ? WS_VISIBLE : 0));
        std::vector<Seen> seen;
        override_hook() = [&](HWND h, UINT msg, WPARAM, LPARAM lParam, LRESULT&) {
            if (h != hwnd) return false;
            if (msg == WM_SHOWWINDOW) seen.push_back({msg, 0, IsWindowVisible(h) != FALSE});
            if (msg == WM_WINDOWPOSCHANGING || msg == WM_WINDOWPOSCHANGED) {
                seen.push_back({msg, reinterpret_cast<WINDOWPOS*>(lParam)->flags, IsWindowVisible(h) != FALSE});
            }
            return false;
        };
        c.change(hwnd);
        override_hook() = nullptr;
        bool after = c.flag == SWP_SHOWWINDOW;
        std::vector<UINT> order;
        order.reserve(seen.size());
        for (const Seen& each : seen)
            order.push_back(each.msg);
        std::vector<UINT> expected = {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED};
        if (c.show_window_message) expected.insert(expected.begin(), WM_SHOWWINDOW);
        // Showing with SW_SHOW also activates, which brings the window to the top afterwards.
        ASSERT_GE(order.size(), expected.size()) << c.what;
        order.resize(expected.size());
        ASSERT_EQ(order, expected) << c.what;
        const Seen& changing = seen[expected.size() - 2];
        const Seen& changed = seen[expected.size() - 1];
        EXPECT_EQ(changing.flags & c.flag, c.flag) << c.what;
        EXPECT_EQ(changed.flags & c.flag, c.flag) << c.what;
        EXPECT_EQ(changed.flags & (SWP_NOMOVE | SWP_NOSIZE), static_cast<UINT>(SWP_NOMOVE | SWP_NOSIZE)) << c.what;
        EXPECT_EQ(changing.visible, !after) << c.what;
        EXPECT_EQ(changed.visible, after) << c.what;
        EXPECT_EQ(IsWindowVisible(hwnd) != FALSE, after) << c.what;
        DestroyWindow(hwnd);
    }
}

TEST_F(ShowTest, VisibilityFlagsThatChangeNothingAreDropped) {
    HWND hwnd = top_level(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    std::vector<UINT> flags;
    override_hook() = [&](HWND h, UINT msg, WPARAM, LPARAM lParam, LRESULT&) {
        if (h == hwnd && msg == WM_WINDOWPOSCHANGED) flags.push_back(reinterpret_cast<WINDOWPOS*>(lParam)->flags);
        return false;
    };
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    ShowWindow(hwnd, SW_HIDE);
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW);
    override_hook() = nullptr;
    ASSERT_EQ(flags.size(), 3u);
    EXPECT_EQ(flags[0] & (SWP_SHOWWINDOW | SWP_HIDEWINDOW), 0u) << "already visible";
    EXPECT_EQ(flags[1] & SWP_HIDEWINDOW, static_cast<UINT>(SWP_HIDEWINDOW));
    EXPECT_EQ(flags[2] & (SWP_SHOWWINDOW | SWP_HIDEWINDOW), 0u) << "already hidden";
}

TEST_F(ShowTest, MaximiseMinimiseRestoreRoundTrip) {
    const RECT normal{100, 100, 500, 400};
    HWND hwnd = top_level(WS_OVERLAPPEDWINDOW | WS_VISIBLE, normal);
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    RECT r, client;

    ShowWindow(hwnd, SW_MAXIMIZE);
    GetWindowRect(hwnd, &r);
    GetClientRect(hwnd, &client);
    EXPECT_EQ(r, work);
    EXPECT_EQ(last_size().wParam, static_cast<WPARAM>(SIZE_MAXIMIZED));
    EXPECT_EQ(LOWORD(last_size().lParam), client.right);
    EXPECT_EQ(HIWORD(last_size().lParam), client.bottom);

    ShowWindow(hwnd, SW_MINIMIZE);
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client, (RECT{0, 0, 0, 0}));
    EXPECT_EQ(last_size().wParam, static_cast<WPARAM>(SIZE_MINIMIZED));
    EXPECT_EQ(last_size().lParam, 0);
    EXPECT_TRUE(plat::headless_backend()->is_minimized(surface_of_only_window()));

    ShowWindow(hwnd, SW_RESTORE);
    EXPECT_TRUE(IsZoomed(hwnd)) << "restoring a window minimised from maximised maximises it";
    EXPECT_EQ(last_size().wParam, static_cast<WPARAM>(SIZE_MAXIMIZED));
    EXPECT_FALSE(plat::headless_backend()->is_minimized(surface_of_only_window()));

    ShowWindow(hwnd, SW_RESTORE);
    GetWindowRect(hwnd, &r);
    GetClientRect(hwnd, &client);
    EXPECT_EQ(r, normal);
    EXPECT_EQ(last_size().wParam, static_cast<WPARAM>(SIZE_RESTORED));
    EXPECT_EQ(LOWORD(last_size().lParam), client.right);
    EXPECT_EQ(plat::headless_backend()->rect_of(surface_of_only_window()), normal);
}

TEST_F(ShowTest, MinimiseThenRestoreFromNormal) {
    const RECT normal{50, 60, 350, 260};
    HWND hwnd = top_level(WS_OVERLAPPEDWINDOW | WS_VISIBLE, normal);
    RECT before;
    GetClientRect(hwnd, &before);
    ShowWindow(hwnd, SW_MINIMIZE);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    RECT r, client;
    GetWindowRect(hwnd, &r);
    GetClientRect(hwnd, &client);
    EXPECT_EQ(r, normal);
    EXPECT_EQ(client, before);
    EXPECT_EQ(last_size().wParam, static_cast<WPARAM>(SIZE_RESTORED));
    EXPECT_EQ(LOWORD(last_size().lParam), before.right);
    EXPECT_EQ(HIWORD(last_size().lParam), before.bottom);
}

TEST_F(ShowTest, CreationStylesApplyTheirStates) {
    HWND maximized = top_level(WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_MAXIMIZE);
    EXPECT_TRUE(IsZoomed(maximized));
    EXPECT_TRUE(IsWindowVisible(maximized));
    HWND minimized = top_level(WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_MINIMIZE);
    EXPECT_TRUE(IsIconic(minimized));
}

TEST_F(ShowTest, SurfacesFollowTheWindow) {
    HWND hwnd = top_level(WS_OVERLAPPEDWINDOW);
    plat::SurfaceId id = surface_of_only_window();
    ASSERT_NE(id, 0u);
    EXPECT_FALSE(plat::headless_backend()->is_visible(id));
    ShowWindow(hwnd, SW_SHOW);
    EXPECT_TRUE(plat::headless_backend()->is_visible(id));
    EXPECT_EQ(plat::headless_backend()->title_of(id), "Top");
    SetWindowTextA(hwnd, "Renamed");
    EXPECT_EQ(plat::headless_backend()->title_of(id), "Renamed");
    ShowWindow(hwnd, SW_HIDE);
    EXPECT_FALSE(plat::headless_backend()->is_visible(id));
    DestroyWindow(hwnd);
    EXPECT_EQ(plat::headless_backend()->surface_count(), 0u);
}

TEST_F(ShowTest, BackendMinimiseAndMoveUpdateTheWindow) {
    HWND hwnd = top_level(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{10, 10, 210, 210});
    plat::SurfaceId id = surface_of_only_window();
    plat::Event moved;
    moved.type = plat::EventType::Moved;
    moved.surface = id;
    moved.x = 300;
    moved.y = 40;
    plat::headless_backend()->inject(moved);
    plat::Event minimized;
    minimized.type = plat::EventType::Minimized;
    minimized.surface = id;
    plat::headless_backend()->inject(minimized);
    received().clear();
    plat::testing::pump();
    RECT r;
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r, (RECT{300, 40, 500, 240}));
    EXPECT_EQ(messages_of(hwnd, {WM_MOVE}).size(), 1u);
    EXPECT_TRUE(IsIconic(hwnd));
    EXPECT_EQ(last_size().wParam, static_cast<WPARAM>(SIZE_MINIMIZED));
}

// Without a window manager nothing would show a minimised window again: it stays on the screen
// as a caption bar at the bottom-left of the work area, one place to the right per window.
class NoWindowManagerTest : public ShowTest {
protected:
    void SetUp() override {
        ShowTest::SetUp();
        plat::headless_backend()->set_window_manager(false);
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &work_, 0);
    }
    RECT bar(int slot) const {
        const int left = work_.left + slot * GetSystemMetrics(SM_CXMINSPACING);
        const int top = work_.bottom - GetSystemMetrics(SM_CYMINSPACING);
        return RECT{left, top, left + GetSystemMetrics(SM_CXMINIMIZED), top + GetSystemMetrics(SM_CYMINIMIZED)};
    }
    RECT work_{};
};

TEST_F(NoWindowManagerTest, MinimisedWindowsBecomeCaptionBarsAtTheBottomLeft) {
    HWND first = top_level(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 500, 400}, "First");
    HWND second = top_level(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{200, 150, 600, 450}, "Second");
    plat::SurfaceId second_surface = surface_of_only_window();
    ShowWindow(first, SW_MINIMIZE);
    ShowWindow(second, SW_MINIMIZE);
    RECT r, client;
    GetWindowRect(first, &r);
    EXPECT_EQ(r, bar(0));
    GetWindowRect(second, &r);
    EXPECT_EQ(r, bar(1));
    EXPECT_TRUE(IsIconic(second));
    GetClientRect(second, &client);
    EXPECT_EQ(client, (RECT{0, 0, 0, 0}));
    EXPECT_EQ(last_size().wParam, static_cast<WPARAM>(SIZE_MINIMIZED));
    EXPECT_TRUE(plat::headless_backend()->is_visible(second_surface));
    EXPECT_FALSE(plat::headless_backend()->is_minimized(second_surface));
    EXPECT_EQ(plat::headless_backend()->rect_of(second_surface), bar(1));

    // The place a restored window leaves is the next one's.
    ShowWindow(first, SW_RESTORE);
    GetWindowRect(first, &r);
    EXPECT_EQ(r, (RECT{100, 100, 500, 400}));
    HWND third = top_level(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 300, 300}, "Third");
    ShowWindow(third, SW_MINIMIZE);
    GetWindowRect(third, &r);
    EXPECT_EQ(r, bar(0));
}

// The parts of the bar in slot 0, on the screen.
class CaptionBarTest : public NoWindowManagerTest {
protected:
    static constexpr DWORD kMainStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    static constexpr RECT kNormal{100, 100, 500, 400};

    HWND minimised_main_window() {
        HWND hwnd = top_level(kMainStyle | WS_VISIBLE, kNormal, "Vandrell window with dynamic color changing");
        ShowWindow(hwnd, SW_MINIMIZE);
        plat::testing::pump();
        return hwnd;
    }
    RECT on_screen(const RECT& part) const {
        RECT r = part;
        OffsetRect(&r, bar(0).left, bar(0).top);
        return r;
    }
    plat::theme::CaptionParts parts() const {
        return plat::theme::caption_parts(GetSystemMetrics(SM_CXMINIMIZED), kMainStyle | WS_MINIMIZE, 0);
    }
    static POINT centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
    static bool is_title_ink(COLORREF c) { return GetRValue(c) > 160 && GetGValue(c) > 160 && GetBValue(c) > 160; }
    // The columns and rows of title ink: the white caption text on the blue band.
    std::vector<POINT> title_ink() const {
        const RECT title = on_screen(parts().title);
        std::vector<POINT> ink;
        for (int y = title.top; y < title.bottom; ++y) {
            for (int x = title.left; x < title.right; ++x) {
                if (is_title_ink(plat::testing::screen().pixel(x, y))) ink.push_back(POINT{x, y});
            }
        }
        return ink;
    }
    int glyph_ink(const RECT& box) const {
        int black = 0;
        for (int y = box.top; y < box.bottom; ++y) {
            for (int x = box.left; x < box.right; ++x)
                black += plat::testing::screen().pixel(x, y) == RGB(0, 0, 0);
        }
        return black;
    }
};

// A minimised window's caption bar is drawn whole: frame, band, icon, the title cut with an
// ellipsis, and the restore, maximise and close boxes.
TEST_F(CaptionBarTest, BarShowsTheTitleWithAnEllipsisAndItsBoxes) {
    minimised_main_window();
    plat::testing::screen().save_png(TestOutputPath("caption_bar.png"), bar(0));
    const std::vector<POINT> ink = title_ink();
    ASSERT_GT(ink.size(), 30u) << "no title on the bar";
    // The title ends in three dots sitting on the text's baseline: the rightmost ink of the title
    // lies in a band a few rows tall at the bottom of the text.
    int right = 0, top = INT32_MAX, bottom = 0;
    for (const POINT& p : ink) {
        right = std::max<int>(right, p.x);
        top = std::min<int>(top, p.y);
        bottom = std::max<int>(bottom, p.y);
    }
    EXPECT_LT(right, on_screen(parts().title).right - 1) << "the title runs to the boxes, cut off";
    int dots_top = INT32_MAX, dot_columns = 0;
    for (const POINT& p : ink) {
        if (p.x <= right - 10) continue;
        dots_top = std::min<int>(dots_top, p.y);
    }
    for (int x = right - 10; x <= right; ++x) {
        bool any = false;
        for (const POINT& p : ink)
            any = any || p.x == x;
        dot_columns += any;
    }
    EXPECT_GE(dots_top, bottom - 3) << "no ellipsis: the last letters reach up to row " << dots_top << " of " << top
                                    << ".." << bottom;
    EXPECT_GE(dot_columns, 3) << "fewer than three dots";
    EXPECT_LE(dot_columns, 8) << "the dots run together";

    for (const RECT& part : {parts().minimize_box, parts().maximize_box, parts().close_box}) {
        const RECT box = on_screen(part);
        EXPECT_EQ(plat::testing::screen().pixel(box.left + 10, box.top + 3), GetSysColor(COLOR_BTNFACE));
        EXPECT_GE(glyph_ink(box), 6) << "a box without its glyph, or greyed";
    }
    // The first box restores: it shows the restore glyph, not the minimise bar.
    const RECT restore = on_screen(parts().minimize_box);
    EXPECT_EQ(plat::testing::screen().pixel(restore.left + 10, restore.top + 6), RGB(0, 0, 0));
    // The frame closes the bar at the bottom, under the band.
    EXPECT_NE(plat::testing::screen().pixel(bar(0).left + 80, bar(0).bottom - 2),
              plat::testing::screen().pixel(bar(0).left + 80, bar(0).bottom - 6));
}

TEST_F(CaptionBarTest, HitTestOfTheBar) {
    HWND hwnd = minimised_main_window();
    const plat::theme::CaptionParts p = parts();
    struct Case {
        const char* name;
        POINT point;  // in the bar
        int hit;
    } cases[] = {
        {"restore box", centre(p.minimize_box), HTMINBUTTON},
        {"maximise box", centre(p.maximize_box), HTMAXBUTTON},
        {"close box", centre(p.close_box), HTCLOSE},
        {"restore box's right edge", {p.minimize_box.right - 1, p.minimize_box.top}, HTMINBUTTON},
        {"icon", centre(p.icon), HTSYSMENU},
        {"title", centre(p.title), HTCAPTION},
        {"between title and boxes", {p.minimize_box.left - 1, centre(p.title).y}, HTCAPTION},
        {"top frame", {80, 1}, HTBORDER},
        {"bottom frame", {80, GetSystemMetrics(SM_CYMINIMIZED) - 1}, HTBORDER},
        {"right frame", {GetSystemMetrics(SM_CXMINIMIZED) - 1, 15}, HTBORDER},
    };
    for (const Case& c : cases) {
        const POINT at{bar(0).left + c.point.x, bar(0).top + c.point.y};
        EXPECT_EQ(SendMessageA(hwnd, WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y)), c.hit) << c.name;
    }
}

// The bar's boxes act as on the native desktop; a double click on its title restores the window,
// a single click only activates it.
TEST_F(CaptionBarTest, ClicksOnTheBar) {
    enum class After { Restored, Maximized, Closed, StillMinimized };
    struct Case {
        const char* name;
        RECT plat::theme::CaptionParts::*part;
        bool double_click;
        After after;
    } cases[] = {
        {"restore box", &plat::theme::CaptionParts::minimize_box, false, After::Restored},
        {"maximise box", &plat::theme::CaptionParts::maximize_box, false, After::Maximized},
        {"close box", &plat::theme::CaptionParts::close_box, false, After::Closed},
        {"double click on the title", &plat::theme::CaptionParts::title, true, After::Restored},
        {"click on the title", &plat::theme::CaptionParts::title, false, After::StillMinimized},
    };
    for (const Case& c : cases) {
        HWND other = top_level(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{600, 100, 900, 300}, "Other");
        HWND hwnd = minimised_main_window();
        SetActiveWindow(other);
        plat::testing::pump();
        const POINT at = centre(on_screen(parts().*c.part));
        if (c.double_click)
            plat::testing::screen().double_click(at.x, at.y);
        else
            plat::testing::screen().click(at.x, at.y);
        plat::testing::pump();
        RECT r{};
        GetWindowRect(hwnd, &r);
        switch (c.after) {
            case After::Restored:
                EXPECT_FALSE(IsIconic(hwnd)) << c.name;
                EXPECT_EQ(r, kNormal) << c.name;
                EXPECT_EQ(GetActiveWindow(), hwnd) << c.name;
                break;
            case After::Maximized:
                EXPECT_TRUE(IsZoomed(hwnd)) << c.name;
                EXPECT_EQ(r, work_) << c.name;
                break;
            case After::Closed:
                EXPECT_FALSE(IsWindow(hwnd)) << c.name;
                break;
            case After::StillMinimized:
                EXPECT_TRUE(IsIconic(hwnd)) << c.name;
                EXPECT_EQ(r, bar(0)) << c.name;
                EXPECT_EQ(GetActiveWindow(), hwnd) << c.name;
                break;
        }
        if (IsWindow(hwnd)) DestroyWindow(hwnd);
        DestroyWindow(other);
    }
}

// Alt+Tab reaches a window minimised to its bar: it switches to it (or back to it, when it is
// the only window) and restores it.
TEST_F(NoWindowManagerTest, AltTabRestoresTheBar) {
    struct Case {
        const char* name;
        std::vector<std::vector<UINT>> chords;
        bool another_window;
    };
    const Case cases[] = {
        {"Alt+Tab, alone", {{VK_MENU, VK_TAB}}, false},
        {"Alt+Tab, from another window", {{VK_MENU, VK_TAB}}, true},
        {"Alt+Shift+Tab, from another window", {{VK_MENU, VK_SHIFT, VK_TAB}}, true},
    };
    for (const Case& c : cases) {
        HWND hwnd = top_level(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 500, 400}, "Minimised");
        HWND other =
            c.another_window ? top_level(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 300, 200}, "Other") : nullptr;
        ShowWindow(hwnd, SW_MINIMIZE);
        if (other) SetActiveWindow(other);
        plat::testing::pump();
        for (const auto& chord : c.chords) {
            for (UINT vk : chord)
                plat::testing::screen().key_down(vk);
            for (auto vk = chord.rbegin(); vk != chord.rend(); ++vk)
                plat::testing::screen().key_up(*vk);
            plat::testing::pump();
        }
        EXPECT_FALSE(IsIconic(hwnd)) << c.name;
        RECT r;
        GetWindowRect(hwnd, &r);
        EXPECT_EQ(r, (RECT{100, 100, 500, 400})) << c.name;
        EXPECT_EQ(GetActiveWindow(), hwnd) << c.name;
        DestroyWindow(hwnd);
        if (other) DestroyWindow(other);
    }
}

// Alt+Tab goes to the window the user was in before, and with Shift the other way round; a
// program never sees the Tab of it.
TEST_F(NoWindowManagerTest, AltTabSwitchesBetweenWindows) {
    HWND first = top_level(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 300, 200}, "First");
    HWND second = top_level(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 400, 300}, "Second");
    HWND third = top_level(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{200, 200, 500, 400}, "Third");
    SetActiveWindow(first);
    SetActiveWindow(second);
    SetActiveWindow(third);
    received().clear();
    plat::testing::screen().chord({VK_MENU, VK_TAB});
    plat::testing::pump();
    EXPECT_EQ(GetActiveWindow(), second);
    for (UINT key_message : {WM_KEYDOWN, WM_SYSKEYDOWN}) {
        for (const Received& m : records_of(key_message))
            EXPECT_NE(m.wParam, static_cast<WPARAM>(VK_TAB));
    }
    plat::testing::screen().chord({VK_MENU, VK_TAB});
    plat::testing::pump();
    EXPECT_EQ(GetActiveWindow(), third);
    plat::testing::screen().chord({VK_MENU, VK_SHIFT, VK_TAB});
    plat::testing::pump();
    EXPECT_EQ(GetActiveWindow(), first);
}

TEST_F(NoWindowManagerTest, RestoringABarOfAMaximisedWindowMaximisesItAgain) {
    HWND hwnd = top_level(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 500, 400});
    ShowWindow(hwnd, SW_MAXIMIZE);
    SendMessageA(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    RECT r;
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r, bar(0));
    SendMessageA(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_TRUE(IsZoomed(hwnd));
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r, work_);
    ShowWindow(hwnd, SW_RESTORE);
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r, (RECT{100, 100, 500, 400}));
}

// The screen changes size while the windows are up (RandR): a maximised window fills the new
// work area and a caption bar moves to its new bottom-left; a normal window stays where it is.
TEST_F(NoWindowManagerTest, MaximisedWindowsAndCaptionBarsFollowANewScreenSize) {
    HWND maximised = top_level(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 500, 400}, "Maximised");
    HWND minimised = top_level(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 500, 400}, "Minimised");
    HWND normal = top_level(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{10, 20, 310, 220}, "Normal");
    ShowWindow(maximised, SW_MAXIMIZE);
    ShowWindow(minimised, SW_MINIMIZE);
    for (const SIZE screen : {SIZE{1600, 1200}, SIZE{640, 480}}) {
        plat::headless_backend()->resize_screen(screen.cx, screen.cy);
        received().clear();
        plat::testing::pump();
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &work_, 0);
        EXPECT_EQ(work_, (RECT{0, 0, screen.cx, screen.cy}));
        EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), screen.cx);
        RECT r;
        GetWindowRect(maximised, &r);
        EXPECT_EQ(r, work_) << screen.cx << " x " << screen.cy;
        EXPECT_TRUE(IsZoomed(maximised));
        EXPECT_EQ(messages_of(maximised, {WM_SIZE}).size(), 1u);
        GetWindowRect(minimised, &r);
        EXPECT_EQ(r, bar(0)) << screen.cx << " x " << screen.cy;
        GetWindowRect(normal, &r);
        EXPECT_EQ(r, (RECT{10, 20, 310, 220}));
        EXPECT_TRUE(messages_of(normal, {WM_SIZE, WM_MOVE}).empty());
    }
    ShowWindow(maximised, SW_RESTORE);
    RECT r;
    GetWindowRect(maximised, &r);
    EXPECT_EQ(r, (RECT{100, 100, 500, 400}));
}

TEST_F(ShowTest, PopupSurfacesUseThePopupKind) {
    HWND owner = top_level(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND popup = CreateWindowExA(WS_EX_TOOLWINDOW, kRecordingClass, "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, owner,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(popup, nullptr);
    HWND later = top_level(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 300, 300}, "Later");
    auto stack = plat::headless_backend()->stacking();
    ASSERT_EQ(stack.size(), 3u);
    EXPECT_EQ(plat::testing::screen().find_window("Top"), owner);
    EXPECT_EQ(plat::testing::screen().find_window("Later"), later);
    // The popup stays above the ordinary window made after it.
    EXPECT_EQ(WindowFromPoint(POINT{10, 10}), popup);
    EXPECT_EQ(WindowFromPoint(POINT{100, 100}), later);
}

}  // namespace
}  // namespace core_test
