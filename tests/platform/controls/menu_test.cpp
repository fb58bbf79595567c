// Popup menus and the system menu: the menu objects and their failure values, the system menu's
// items and enabling, opening it from the keyboard and the mouse, choosing and cancelling, the
// popup's look, TrackPopupMenu, and the keyboard move it starts.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "control_fixture.h"
#include "controls/menu_geometry.h"
#include "controls/menu_model.h"
#include "core/window_manager.h"
#include "gdi/font.h"
#include "test_output.h"
#include "testing/platform_testing.h"
#include "theme/metrics.h"
#include "theme/theme.h"

namespace {

using plat::menus::MenuItem;

struct Logged {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

std::vector<Logged>* g_log = nullptr;  // what the test windows received

bool is_logged(UINT msg) {
    switch (msg) {
        case WM_SYSCOMMAND:
        case WM_COMMAND:
        case WM_ENTERMENULOOP:
        case WM_EXITMENULOOP:
        case WM_INITMENU:
        case WM_INITMENUPOPUP:
        case WM_LBUTTONDOWN:
        case WM_DESTROY:
            return true;
        default:
            return false;
    }
}

LRESULT CALLBACK LoggingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (g_log && is_logged(msg)) g_log->push_back({msg, wParam, lParam});
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

constexpr DWORD kMainStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr POINT kMainAt{100, 100};
constexpr POINT kOutside{1000, 40};  // on the empty desktop

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::testing::reset_platform();
        g_log = &log_;
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = LoggingProc;
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = "MenuTestWindow";
        ASSERT_NE(RegisterClassExA(&wc), 0);
        main_ = make_window(kMainStyle);
        ASSERT_NE(main_, nullptr);
    }
    void TearDown() override {
        plat::set_idle_hook({});
        g_log = nullptr;
    }

    HWND make_window(DWORD style, int x = kMainAt.x, int y = kMainAt.y) {
        HWND hwnd = CreateWindowExA(0, "MenuTestWindow", "Main", style | WS_VISIBLE, x, y, 800, 600, nullptr, nullptr,
                                    nullptr, nullptr);
        pump();
        log_.clear();
        return hwnd;
    }

    plat::testing::Screen& screen() { return plat::testing::screen(); }
    void pump() { plat::testing::pump(); }

    // Runs the steps one at a time each time a modal loop waits for input, then everything that
    // is left. A loop still waiting after the last step is ended by a WM_QUIT, and fails the test.
    void pump_with_steps(std::vector<std::function<void()>> steps) {
        size_t next = 0;
        bool overran = false;
        plat::set_idle_hook([&] {
            if (next < steps.size()) return steps[next++]();
            overran = true;
            PostQuitMessage(99);
        });
        pump();
        plat::set_idle_hook({});
        EXPECT_EQ(next, steps.size());
        EXPECT_FALSE(overran) << "a modal loop was still waiting after the last step";
    }

    void alt_space() {
        screen().key_down(VK_MENU);
        screen().key(VK_SPACE);
        screen().key_up(VK_MENU);
    }

    // Commands the window got, leaving out the SC_KEYMENU / SC_MOUSEMENU that opened the menu.
    std::vector<WPARAM> commands() {
        std::vector<WPARAM> out;
        for (const Logged& l : log_) {
            UINT command = static_cast<UINT>(l.wParam & 0xFFF0);
            if (l.msg == WM_SYSCOMMAND && command != SC_KEYMENU && command != SC_MOUSEMENU) out.push_back(l.wParam);
        }
        return out;
    }
    std::vector<UINT> messages(std::initializer_list<UINT> wanted) {
        std::vector<UINT> out;
        for (const Logged& l : log_)
            if (std::find(wanted.begin(), wanted.end(), l.msg) != wanted.end()) out.push_back(l.msg);
        return out;
    }

    static HWND menu_window() {
        HWND popup = FindWindowA("#32768", nullptr);
        return popup && IsWindowVisible(popup) ? popup : nullptr;
    }
    static RECT rect_of(HWND hwnd) {
        RECT r{0, 0, 0, 0};
        GetWindowRect(hwnd, &r);
        return r;
    }
    POINT icon_centre(HWND hwnd) {
        RECT r = rect_of(hwnd);
        plat::theme::CaptionParts parts = plat::theme::caption_parts(r.right - r.left, kMainStyle, 0);
        return POINT{r.left + (parts.icon.left + parts.icon.right) / 2,
                     r.top + (parts.icon.top + parts.icon.bottom) / 2};
    }
    // The system menu's item rows: six items of one height and the separator before Close.
    static RECT system_row(const RECT& popup, int index) {
        int item = (popup.bottom - popup.top - 2 * plat::menus::kMenuBorder - plat::menus::kSeparatorHeight) / 6;
        int top = popup.top + plat::menus::kMenuBorder + index * item +
                  (index >= 6 ? plat::menus::kSeparatorHeight - item : 0);
        int height = index == 5 ? plat::menus::kSeparatorHeight : item;
        return RECT{popup.left + plat::menus::kMenuBorder, top, popup.right - plat::menus::kMenuBorder, top + height};
    }
    int count_of(COLORREF color, const RECT& area) { return controls_test::count_on_screen(color, area); }

    std::vector<Logged> log_;
    HWND main_ = nullptr;
};

// --- Menu objects ------------------------------------------------------------------------------

TEST_F(MenuTest, EntryPointsFailOnNullStaleAndForeignHandles) {
    HMENU stale = CreatePopupMenu();
    ASSERT_TRUE(DestroyMenu(stale));
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    struct Case {
        const char* name;
        HMENU menu;
    } cases[] = {
        {"null", nullptr},
        {"stale", stale},
        {"a window", reinterpret_cast<HMENU>(main_)},
        {"a brush", reinterpret_cast<HMENU>(brush)},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(DestroyMenu(c.menu)) << c.name;
        EXPECT_FALSE(AppendMenuA(c.menu, MF_STRING, 1, "x")) << c.name;
        EXPECT_EQ(EnableMenuItem(c.menu, 1, MF_GRAYED), -1) << c.name;
        EXPECT_EQ(GetMenuItemCount(c.menu), -1) << c.name;
        EXPECT_FALSE(TrackPopupMenu(c.menu, TPM_RETURNCMD, 10, 10, 0, main_, nullptr)) << c.name;
    }
    HWND gone = make_window(kMainStyle);
    DestroyWindow(gone);
    HMENU menu = CreatePopupMenu();
    for (HWND bad : {static_cast<HWND>(nullptr), gone, reinterpret_cast<HWND>(menu)}) {
        EXPECT_EQ(GetSystemMenu(bad, FALSE), nullptr);
        EXPECT_FALSE(TrackPopupMenu(menu, TPM_RETURNCMD, 10, 10, 0, bad, nullptr));
    }
    EXPECT_TRUE(DestroyMenu(menu));
    DeleteObject(brush);
}

TEST_F(MenuTest, EnableMenuItemReturnsThePreviousState) {
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 10, "&Ten");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING | MF_GRAYED, 20, "T&wenty");
    EXPECT_EQ(GetMenuItemCount(menu), 3);
    struct Case {
        UINT which;
        UINT how;
        int previous;
    } cases[] = {
        {10, MF_BYCOMMAND | MF_GRAYED, MF_ENABLED},   {10, MF_BYCOMMAND | MF_DISABLED, MF_GRAYED},
        {0, MF_BYPOSITION | MF_ENABLED, MF_DISABLED}, {20, MF_BYCOMMAND | MF_ENABLED, MF_GRAYED},
        {2, MF_BYPOSITION | MF_GRAYED, MF_ENABLED},   {99, MF_BYCOMMAND | MF_GRAYED, -1},  // no such command
        {3, MF_BYPOSITION | MF_GRAYED, -1},                                                // past the end
    };
    for (const Case& c : cases)
        EXPECT_EQ(EnableMenuItem(menu, c.which, c.how), c.previous) << c.which << " " << c.how;
    DestroyMenu(menu);
}

TEST_F(MenuTest, LiveMenusComeBackToTheBaseline) {
    size_t baseline = plat::testing::live_objects().menus;
    HWND other = make_window(kMainStyle, 50, 50);
    HMENU own = GetSystemMenu(other, FALSE);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(GetSystemMenu(other, FALSE), own);  // the same copy each time
    EXPECT_NE(GetSystemMenu(main_, FALSE), own);  // each window has its own
    HMENU popup = CreatePopupMenu();
    EXPECT_EQ(plat::testing::live_objects().menus, baseline + 3);
    EXPECT_EQ(GetSystemMenu(other, TRUE), nullptr);  // reverting throws the copy away
    EXPECT_EQ(plat::testing::live_objects().menus, baseline + 2);
    EXPECT_EQ(GetMenuItemCount(own), -1);
    EXPECT_EQ(GetMenuItemCount(GetSystemMenu(other, FALSE)), 7);
    DestroyMenu(popup);
    DestroyWindow(other);
    DestroyWindow(main_);
    EXPECT_EQ(plat::testing::live_objects().menus, baseline);
}

TEST_F(MenuTest, SystemMenuHasTheNativeItems) {
    plat::menus::Menu* menu = plat::menus::find_menu(GetSystemMenu(main_, FALSE));
    ASSERT_NE(menu, nullptr);
    struct Expected {
        UINT_PTR id;
        const char* text;
        char key;
    } expected[] = {
        {SC_RESTORE, "&Restore", 'R'},     {SC_MOVE, "&Move", 'M'},         {SC_SIZE, "&Size", 'S'},
        {SC_MINIMIZE, "Mi&nimize", 'N'},   {SC_MAXIMIZE, "Ma&ximize", 'X'}, {0, "", 0},
        {SC_CLOSE, "&Close\tAlt+F4", 'C'},
    };
    ASSERT_EQ(menu->items.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const MenuItem& item = menu->items[i];
        EXPECT_EQ(item.id, expected[i].id) << i;
        EXPECT_EQ(item.text, expected[i].text) << i;
        EXPECT_EQ(plat::menus::access_key(item), expected[i].key) << i;
        EXPECT_EQ(plat::menus::is_separator(item), i == 5) << i;
        EXPECT_EQ((item.flags & MF_DEFAULT) != 0, expected[i].id == SC_CLOSE) << i;
    }
    EXPECT_EQ(plat::menus::item_accelerator(menu->items[6]), "Alt+F4");
}

// --- Item rules and geometry --------------------------------------------------------------------

TEST(MenuRules, KeyboardStepsSkipSeparatorsAndGreyedItemsAndWrap) {
    std::vector<MenuItem> items = {
        {MF_GRAYED, 1, "&One"}, {0, 2, "&Two"}, {MF_SEPARATOR, 0, ""}, {MF_DISABLED, 3, "T&hree"}, {0, 4, "&Four"},
    };
    struct Case {
        int from;
        int direction;
        int expected;
    } cases[] = {
        {-1, 1, 1}, {-1, -1, 4}, {1, 1, 4}, {4, 1, 1}, {1, -1, 4}, {4, -1, 1}, {0, 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plat::menus::step_selectable(items, c.from, c.direction), c.expected) << c.from << " " << c.direction;
    EXPECT_EQ(plat::menus::step_selectable({{MF_SEPARATOR, 0, ""}, {MF_GRAYED, 1, "x"}}, -1, 1), -1);
    EXPECT_EQ(plat::menus::step_selectable({}, -1, 1), -1);
    EXPECT_EQ(plat::menus::item_with_access_key(items, 'h'), 3);
    EXPECT_EQ(plat::menus::item_with_access_key(items, 'F'), 4);
    EXPECT_EQ(plat::menus::item_with_access_key(items, 'z'), -1);
    EXPECT_EQ(plat::menus::access_key({0, 5, "Fish && &Chips"}), 'C');
    EXPECT_EQ(plat::menus::access_key({0, 5, "No key"}), 0);
}

TEST(MenuRules, SystemItemsAreEnabledByStyleAndState) {
    using plat::ShowState;
    constexpr DWORD kSizable = WS_OVERLAPPEDWINDOW;
    constexpr DWORD kBare = WS_CAPTION;  // no system menu, no boxes
    const UINT_PTR ids[] = {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE};
    struct Case {
        const char* name;
        DWORD style;
        ShowState state;
        const char* enabled;  // one letter per id above: R M S N X C, '-' greyed
    } cases[] = {
        {"program, normal", kMainStyle, ShowState::Normal, "-M-NXC"},
        {"program, maximised", kMainStyle, ShowState::Maximized, "R--N-C"},
        {"program, minimised", kMainStyle, ShowState::Minimized, "RM--XC"},
        {"sizable, normal", kSizable, ShowState::Normal, "-MSNXC"},
        {"sizable, maximised", kSizable, ShowState::Maximized, "R--N-C"},
        {"bare, normal", kBare, ShowState::Normal, "-M----"},
    };
    for (const Case& c : cases) {
        for (size_t i = 0; i < std::size(ids); ++i) {
            bool enabled = c.enabled[i] != '-';
            EXPECT_EQ(plat::menus::system_item_state(ids[i], c.style, c.state), enabled ? MF_ENABLED : MF_GRAYED)
                << c.name << " item " << i;
        }
    }
}

TEST(MenuGeometry, PopupStaysInsideTheWorkArea) {
    const RECT work{0, 0, 1024, 740};
    const SIZE size{100, 150};
    struct Case {
        const char* name;
        POINT at;
        UINT flags;
        RECT expected;
    } cases[] = {
        {"fits", {200, 100}, 0, {200, 100, 300, 250}},
        {"flips left at the right edge", {1000, 100}, 0, {900, 100, 1000, 250}},
        {"flips up at the bottom", {200, 700}, 0, {200, 550, 300, 700}},
        {"flips both in the corner", {1000, 700}, 0, {900, 550, 1000, 700}},
        {"moved inside above and left", {-30, -20}, 0, {0, 0, 100, 150}},
        {"right aligned", {500, 100}, TPM_RIGHTALIGN, {400, 100, 500, 250}},
        {"right aligned flips at the left edge", {50, 100}, TPM_RIGHTALIGN, {50, 100, 150, 250}},
        {"bottom aligned", {200, 400}, TPM_BOTTOMALIGN, {200, 250, 300, 400}},
        {"centred", {500, 300}, TPM_CENTERALIGN | TPM_VCENTERALIGN, {450, 225, 550, 375}},
        {"centred at the edge is moved in", {10, 300}, TPM_CENTERALIGN, {0, 300, 100, 450}},
    };
    for (const Case& c : cases) {
        RECT r = plat::menus::place_menu(c.at, size, c.flags, work);
        EXPECT_EQ(r.left, c.expected.left) << c.name;
        EXPECT_EQ(r.top, c.expected.top) << c.name;
        EXPECT_EQ(r.right, c.expected.right) << c.name;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.name;
    }
    RECT huge = plat::menus::place_menu({500, 500}, SIZE{2000, 100}, 0, work);
    EXPECT_EQ(huge.left, 0);  // larger than the screen: starts at its edge
}

TEST(MenuGeometry, ItemsStackInsideTheBorderAndHitTest) {
    using namespace plat::menus;
    MenuLayout layout = layout_menu({{false, 40, 0}, {true, 0, 0}, {false, 60, 30}}, 13);
    ASSERT_EQ(layout.items.size(), 3u);
    int item = 13 + kItemPadding;
    EXPECT_EQ(layout.items[0].top, kMenuBorder);
    EXPECT_EQ(layout.items[1].top, kMenuBorder + item);
    EXPECT_EQ(layout.items[2].top, kMenuBorder + item + kSeparatorHeight);
    EXPECT_EQ(layout.size.cy, 2 * kMenuBorder + 2 * item + kSeparatorHeight);
    EXPECT_EQ(layout.size.cx, 2 * kMenuBorder + kItemTextLeft + 60 + kAcceleratorGap + 30 + kItemTextRight);
    EXPECT_EQ(item_at(layout, POINT{10, kMenuBorder}), 0);
    EXPECT_EQ(item_at(layout, POINT{10, kMenuBorder + item}), 1);
    EXPECT_EQ(item_at(layout, POINT{10, layout.size.cy - kMenuBorder - 1}), 2);
    EXPECT_EQ(item_at(layout, POINT{1, 10}), -1);  // the border
    EXPECT_EQ(item_at(layout, POINT{10, layout.size.cy - 1}), -1);
}

// --- The system menu at work ---------------------------------------------------------------------

TEST_F(MenuTest, AltSpaceOpensTheMenuUnderTheIcon) {
    RECT window = rect_of(main_);
    plat::theme::CaptionParts parts = plat::theme::caption_parts(800, kMainStyle, 0);
    bool seen = false;
    alt_space();
    pump_with_steps({[&] {
        HWND popup = menu_window();
        ASSERT_NE(popup, nullptr);
        seen = true;
        RECT r = rect_of(popup);
        EXPECT_EQ(r.left, window.left + parts.caption.left);
        EXPECT_EQ(r.top, window.top + parts.caption.bottom);
        EXPECT_NE(GetActiveWindow(), popup);  // shown without taking the activation
        EXPECT_EQ(GetActiveWindow(), main_);
        screen().save_png(TestOutputPath("menu_system_open.png"));
        // Move, the first enabled item, is hot; Restore is greyed.
        COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
        EXPECT_GT(count_of(highlight, system_row(r, 1)), 100);
        EXPECT_EQ(count_of(highlight, system_row(r, 0)), 0);
        EXPECT_GT(count_of(GetSysColor(COLOR_GRAYTEXT), system_row(r, 0)), 5);
        EXPECT_EQ(count_of(GetSysColor(COLOR_GRAYTEXT), system_row(r, 3)), 0);
        screen().key(VK_ESCAPE);
    }});
    EXPECT_TRUE(seen);
    EXPECT_EQ(menu_window(), nullptr);
    EXPECT_TRUE(commands().empty());
    std::vector<UINT> order = {WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_EXITMENULOOP};
    EXPECT_EQ(messages({WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_EXITMENULOOP}), order);
    for (const Logged& l : log_) {
        if (l.msg == WM_INITMENUPOPUP) {
            EXPECT_EQ(HIWORD(l.lParam), 1);
        }  // the system menu
        if (l.msg == WM_ENTERMENULOOP) {
            EXPECT_EQ(l.wParam, static_cast<WPARAM>(FALSE));
        }
    }
    EXPECT_TRUE(IsWindow(main_));
}

TEST_F(MenuTest, RightClickOnTheCaptionOpensTheSystemMenuWhereClicked) {
    RECT window = rect_of(main_);
    plat::theme::CaptionParts parts = plat::theme::caption_parts(800, kMainStyle, 0);
    int caption_y = window.top + (parts.caption.top + parts.caption.bottom) / 2;
    struct Case {
        const char* name;
        POINT at;
        bool opens;
    };
    const Case cases[] = {
        {"caption", {window.left + 300, caption_y}, true},
        {"caption icon", icon_centre(main_), true},
        {"client area", {window.left + 300, window.top + 300}, false},
    };
    for (const Case& c : cases) {
        log_.clear();
        screen().click(c.at.x, c.at.y, 2);
        if (!c.opens) {
            pump();
            EXPECT_EQ(menu_window(), nullptr) << c.name;
            EXPECT_TRUE(commands().empty()) << c.name;
            continue;
        }
        RECT menu{0, 0, 0, 0};
        pump_with_steps({[&] {
            ASSERT_NE(menu_window(), nullptr) << c.name;
            menu = rect_of(menu_window());
            screen().key('X');
        }});
        EXPECT_EQ(menu.left, c.at.x) << c.name;
        EXPECT_EQ(menu.top, c.at.y) << c.name;
        EXPECT_EQ(commands(), std::vector<WPARAM>{SC_MAXIMIZE}) << c.name;
        ShowWindow(main_, SW_RESTORE);
        pump();
    }
}

TEST_F(MenuTest, RightClickOnTheCaptionOfAWindowWithoutSystemMenuOpensNothing) {
    HWND bare = make_window(WS_OVERLAPPED | WS_CAPTION, 150, 150);
    RECT r = rect_of(bare);
    screen().click(r.left + 200, r.top + 10, 2);
    pump();
    EXPECT_EQ(menu_window(), nullptr);
    EXPECT_TRUE(commands().empty());
}

TEST_F(MenuTest, PopupLooksRaisedEtchedAndRightAligned) {
    alt_space();
    pump_with_steps({[&] {
        HWND popup = menu_window();
        ASSERT_NE(popup, nullptr);
        RECT r = rect_of(popup);
        EXPECT_EQ(screen().pixel(r.left, r.top), GetSysColor(COLOR_3DLIGHT));
        EXPECT_EQ(screen().pixel(r.right - 1, r.bottom - 1), GetSysColor(COLOR_3DDKSHADOW));
        EXPECT_EQ(screen().pixel(r.left + 1, r.top + 1), GetSysColor(COLOR_BTNHIGHLIGHT));
        EXPECT_EQ(screen().pixel(r.right - 2, r.bottom - 2), GetSysColor(COLOR_BTNSHADOW));
        RECT separator = system_row(r, 5);
        EXPECT_GT(count_of(GetSysColor(COLOR_BTNSHADOW), separator), (separator.right - separator.left) / 2);
        // "Alt+F4" ends near the right edge; "Close" starts near the left.
        RECT close = system_row(r, 6);
        COLORREF text = GetSysColor(COLOR_MENUTEXT);
        int rightmost = 0;
        int leftmost = close.right;
        for (int y = close.top; y < close.bottom; ++y)
            for (int x = close.left; x < close.right; ++x)
                if (screen().pixel(x, y) == text) {
                    rightmost = std::max(rightmost, x);
                    leftmost = std::min(leftmost, x);
                }
        EXPECT_GT(rightmost, close.right - plat::menus::kItemTextRight - 4);
        EXPECT_LT(leftmost, close.left + plat::menus::kItemTextLeft + 4);
        screen().key(VK_ESCAPE);
    }});
}

TEST_F(MenuTest, KeysChooseFromTheSystemMenu) {
    struct Case {
        const char* name;
        std::vector<UINT> keys;
        std::vector<WPARAM> expected;
    } cases[] = {
        {"Up wraps round to Close", {VK_UP, VK_RETURN}, {SC_CLOSE}},
        {"Down skips the greyed Size", {VK_DOWN, VK_RETURN}, {SC_MINIMIZE}},
        {"Down twice", {VK_DOWN, VK_DOWN, VK_RETURN}, {SC_MAXIMIZE}},
        {"End", {VK_END, VK_RETURN}, {SC_CLOSE}},
        {"Home after End", {VK_END, VK_HOME, VK_RETURN, VK_RETURN}, {SC_MOVE}},
        {"Escape", {VK_ESCAPE}, {}},
        {"Alt", {VK_MENU}, {}},
        {"F10", {VK_F10}, {}},
        {"x maximises", {'X'}, {SC_MAXIMIZE}},
        {"c closes", {'C'}, {SC_CLOSE}},
        {"n minimises", {'N'}, {SC_MINIMIZE}},
        {"greyed s does nothing", {'S', VK_ESCAPE}, {}},
        {"unknown key does nothing", {'Q', VK_ESCAPE}, {}},
    };
    for (const Case& c : cases) {
        HWND hwnd = make_window(kMainStyle);
        alt_space();
        for (UINT vk : c.keys)
            screen().key(vk);
        pump();
        EXPECT_EQ(commands(), c.expected) << c.name;
        EXPECT_EQ(menu_window(), nullptr) << c.name;
        bool closed = !c.expected.empty() && c.expected[0] == SC_CLOSE;
        EXPECT_EQ(IsWindow(hwnd) == FALSE, closed) << c.name;
        if (!c.expected.empty() && c.expected[0] == SC_MAXIMIZE) {
            EXPECT_TRUE(IsZoomed(hwnd)) << c.name;
        }
        if (!c.expected.empty() && c.expected[0] == SC_MINIMIZE) {
            EXPECT_TRUE(IsIconic(hwnd)) << c.name;
        }
        if (IsWindow(hwnd)) DestroyWindow(hwnd);
    }
}

TEST_F(MenuTest, OpeningEnablesItemsForTheWindowsState) {
    struct Case {
        const char* name;
        DWORD style;
        int show;
        std::vector<UINT_PTR> greyed;
    } cases[] = {
        {"normal", kMainStyle, SW_SHOWNORMAL, {SC_RESTORE, SC_SIZE}},
        {"maximised", kMainStyle, SW_MAXIMIZE, {SC_MOVE, SC_SIZE, SC_MAXIMIZE}},
        {"minimised", kMainStyle, SW_MINIMIZE, {SC_SIZE, SC_MINIMIZE}},
        {"sizable", WS_OVERLAPPEDWINDOW, SW_SHOWNORMAL, {SC_RESTORE}},
    };
    for (const Case& c : cases) {
        HWND hwnd = make_window(c.style);
        ShowWindow(hwnd, c.show);
        pump();
        PostMessageA(hwnd, WM_SYSCOMMAND, SC_KEYMENU, ' ');
        std::vector<UINT_PTR> greyed;
        pump_with_steps({[&] {
            EXPECT_NE(menu_window(), nullptr) << c.name;
            for (const MenuItem& item : plat::menus::find_menu(GetSystemMenu(hwnd, FALSE))->items)
                if (plat::menus::is_greyed(item)) greyed.push_back(item.id);
            screen().click(kOutside.x, kOutside.y);
        }});
        EXPECT_EQ(greyed, c.greyed) << c.name;
        DestroyWindow(hwnd);
    }
}

TEST_F(MenuTest, ClickOutsideCancelsAndIsEaten) {
    alt_space();
    pump_with_steps({[&] {
        ASSERT_NE(menu_window(), nullptr);
        screen().click(700, 500);  // on the window's own client area, away from the menu
    }});
    EXPECT_EQ(menu_window(), nullptr);
    EXPECT_TRUE(commands().empty());
    EXPECT_TRUE(messages({WM_LBUTTONDOWN}).empty());
    EXPECT_TRUE(IsWindow(main_));
}

TEST_F(MenuTest, ClickOnTheIconThenOnMaximizeMaximises) {
    POINT icon = icon_centre(main_);
    COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    auto row_centre = [](const RECT& row) { return POINT{row.left + 30, (row.top + row.bottom) / 2}; };
    screen().click(icon.x, icon.y);
    pump_with_steps({
        [&] {
            RECT r = rect_of(menu_window());
            EXPECT_EQ(count_of(highlight, r), 0);  // opened by the mouse: nothing hot yet
            POINT minimize = row_centre(system_row(r, 3));
            screen().move_mouse(minimize.x, minimize.y);
        },
        [&] {
            RECT r = rect_of(menu_window());
            EXPECT_GT(count_of(highlight, system_row(r, 3)), 100);  // the hot item follows the pointer
            screen().move_mouse(kOutside.x, kOutside.y);
        },
        [&] {
            RECT r = rect_of(menu_window());
            EXPECT_EQ(count_of(highlight, r), 0);  // off the menu, none is hot
            POINT maximize = row_centre(system_row(r, 4));
            screen().click(maximize.x, maximize.y);
        },
    });
    EXPECT_EQ(commands(), std::vector<WPARAM>{SC_MAXIMIZE});
    EXPECT_TRUE(IsZoomed(main_));
}

TEST_F(MenuTest, ClickOnAGreyedItemKeepsTheMenuOpen) {
    POINT icon = icon_centre(main_);
    screen().click(icon.x, icon.y);
    pump_with_steps({[&] {
                         RECT restore = system_row(rect_of(menu_window()), 0);
                         screen().click(restore.left + 30, (restore.top + restore.bottom) / 2);
                     },
                     [&] {
                         EXPECT_NE(menu_window(), nullptr);
                         screen().key(VK_ESCAPE);
                     }});
    EXPECT_TRUE(commands().empty());
}

TEST_F(MenuTest, DoubleClickOnTheIconCloses) {
    POINT icon = icon_centre(main_);
    screen().double_click(icon.x, icon.y);
    pump();
    EXPECT_EQ(commands(), std::vector<WPARAM>{SC_CLOSE});
    EXPECT_FALSE(IsWindow(main_));
}

TEST_F(MenuTest, KeyboardMoveMovesByEightAndEscapePutsBack) {
    struct Case {
        const char* name;
        std::vector<UINT> keys;
        POINT expected;
    } cases[] = {
        {"arrows then Enter keep", {VK_LEFT, VK_LEFT, VK_DOWN, VK_RETURN}, {kMainAt.x - 16, kMainAt.y + 8}},
        {"Escape puts it back", {VK_RIGHT, VK_UP, VK_ESCAPE}, kMainAt},
    };
    for (const Case& c : cases) {
        HWND hwnd = make_window(kMainStyle);
        alt_space();
        screen().key('M');
        for (UINT vk : c.keys)
            screen().key(vk);
        pump();
        RECT r = rect_of(hwnd);
        EXPECT_EQ(r.left, c.expected.x) << c.name;
        EXPECT_EQ(r.top, c.expected.y) << c.name;
        EXPECT_EQ(GetCapture(), nullptr) << c.name;
        DestroyWindow(hwnd);
    }
}

// --- TrackPopupMenu ----------------------------------------------------------------------------

class TrackTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        menu_ = CreatePopupMenu();
        AppendMenuA(menu_, MF_STRING, 101, "&Open");
        AppendMenuA(menu_, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(menu_, MF_STRING | MF_GRAYED, 102, "&Save");
        AppendMenuA(menu_, MF_STRING, 103, "E&xit\tCtrl+Q");
        SetActiveWindow(main_);
        SetFocus(main_);
    }
    void TearDown() override {
        DestroyMenu(menu_);
        MenuTest::TearDown();
    }
    // The first item's row when the menu opens at kAt (it fits there as asked).
    static RECT first_row() {
        int item = row_height_probe();
        return RECT{kAt.x + plat::menus::kMenuBorder, kAt.y + plat::menus::kMenuBorder, kAt.x + 60,
                    kAt.y + plat::menus::kMenuBorder + item};
    }
    static int row_height_probe() {
        auto font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
        return plat::gdi::face_of(font).metrics().height + plat::menus::kItemPadding;
    }

    static constexpr POINT kAt{300, 200};
    HMENU menu_ = nullptr;
};

TEST_F(TrackTest, ReturnCmdGivesTheChosenId) {
    struct Case {
        const char* name;
        std::vector<UINT> keys;
        int expected;
    } cases[] = {
        {"Down picks the first", {VK_DOWN, VK_RETURN}, 101},
        {"Down twice skips separator and greyed", {VK_DOWN, VK_DOWN, VK_RETURN}, 103},
        {"Up from nothing is the last", {VK_UP, VK_RETURN}, 103},
        {"Home End", {VK_HOME, VK_END, VK_RETURN}, 103},
        {"access key", {'X'}, 103},
        {"access key o", {'O'}, 101},
        {"greyed access key", {'S', VK_ESCAPE}, 0},
        {"Escape", {VK_ESCAPE}, 0},
        {"Enter with nothing hot", {VK_RETURN}, 0},
    };
    for (const Case& c : cases) {
        for (UINT vk : c.keys)
            screen().key(vk);
        EXPECT_EQ(TrackPopupMenu(menu_, TPM_RETURNCMD, kAt.x, kAt.y, 0, main_, nullptr), c.expected) << c.name;
        EXPECT_EQ(menu_window(), nullptr) << c.name;
        pump();
    }
    EXPECT_TRUE(messages({WM_COMMAND}).empty());
}

TEST_F(TrackTest, MouseChoosesOrCancels) {
    RECT row = first_row();
    screen().click(row.left + 20, (row.top + row.bottom) / 2);
    EXPECT_EQ(TrackPopupMenu(menu_, TPM_RETURNCMD, kAt.x, kAt.y, 0, main_, nullptr), 101);
    screen().click(kOutside.x, kOutside.y);
    EXPECT_EQ(TrackPopupMenu(menu_, TPM_RETURNCMD, kAt.x, kAt.y, 0, main_, nullptr), 0);
    screen().click(row.left + 20, (row.top + row.bottom) / 2, 3);  // the right button needs TPM_RIGHTBUTTON
    screen().click(row.left + 20, (row.top + row.bottom) / 2, 3);
    screen().key(VK_ESCAPE);
    EXPECT_EQ(TrackPopupMenu(menu_, TPM_RETURNCMD, kAt.x, kAt.y, 0, main_, nullptr), 0);
    pump();
}

TEST_F(TrackTest, WithoutReturnCmdTheOwnerGetsTheCommandAfterTheLoop) {
    screen().key('O');
    EXPECT_TRUE(TrackPopupMenu(menu_, 0, kAt.x, kAt.y, 0, main_, nullptr));
    std::vector<UINT> expected = {WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_EXITMENULOOP, WM_COMMAND};
    EXPECT_EQ(messages({WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_EXITMENULOOP, WM_COMMAND}), expected);
    for (const Logged& l : log_) {
        if (l.msg == WM_COMMAND) {
            EXPECT_EQ(l.wParam, 101u);
        }
        if (l.msg == WM_INITMENU) {
            EXPECT_EQ(l.wParam, reinterpret_cast<WPARAM>(menu_));
        }
        if (l.msg == WM_INITMENUPOPUP) {
            EXPECT_EQ(HIWORD(l.lParam), 0);
        }  // not the system menu
        if (l.msg == WM_ENTERMENULOOP) {
            EXPECT_EQ(l.wParam, static_cast<WPARAM>(TRUE));
        }
    }
    log_.clear();
    screen().key(VK_ESCAPE);
    EXPECT_TRUE(TrackPopupMenu(menu_, 0, kAt.x, kAt.y, 0, main_, nullptr));  // cancelled, still a success
    EXPECT_TRUE(messages({WM_COMMAND}).empty());
}

TEST_F(TrackTest, LoopEndsWhenTheOwnerLosesTheActivation) {
    HWND other = make_window(kMainStyle, 10, 10);
    SetActiveWindow(main_);
    plat::set_idle_hook([&] {
        plat::set_idle_hook({});
        SetActiveWindow(other);
    });
    EXPECT_EQ(TrackPopupMenu(menu_, TPM_RETURNCMD, kAt.x, kAt.y, 0, main_, nullptr), 0);
    EXPECT_EQ(menu_window(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(TrackTest, QuitEndsTheLoopAndIsPutBack) {
    plat::set_idle_hook([&] {
        plat::set_idle_hook({});
        PostQuitMessage(7);
    });
    EXPECT_EQ(TrackPopupMenu(menu_, TPM_RETURNCMD, kAt.x, kAt.y, 0, main_, nullptr), 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 7u);
}

TEST_F(TrackTest, OnlyOneMenuAtATime) {
    bool nested = true;
    plat::set_idle_hook([&] {
        plat::set_idle_hook({});
        nested = TrackPopupMenu(menu_, TPM_RETURNCMD, 0, 0, 0, main_, nullptr) != FALSE;
        screen().key(VK_ESCAPE);
    });
    EXPECT_EQ(TrackPopupMenu(menu_, TPM_RETURNCMD, kAt.x, kAt.y, 0, main_, nullptr), 0);
    EXPECT_FALSE(nested);
}

}  // namespace
