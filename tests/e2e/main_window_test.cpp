// The program's main window on a real X server, driven only from outside.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>

#include "driver/desktop.h"
#include "driver/xvfb_server.h"
#include "program_test.h"
#include "theme/metrics.h"

namespace e2e {
namespace {

size_t count_lines(const std::string& text) {
    size_t lines = 0;
    for (char c : text)
        lines += c == '\n';
    return lines;
}

using MainWindowTest = ProgramTest;

TEST_F(MainWindowTest, AppearsTitledAndCentredOnTheScreen) {
    const auto window = launch_main_window();
    ASSERT_TRUE(window) << "no window titled \"" << kMainTitle << "\" " << shot();
    const Rect r = x_->geometry(*window).value_or(Rect{});
    EXPECT_EQ(r.x, 112) << shot();
    EXPECT_EQ(r.y, 84);
    EXPECT_EQ(r.width, 800);
    EXPECT_EQ(r.height, 600);
    EXPECT_TRUE(x_->is_viewable(*window));
}

// Points of the client area that only the main window's own background covers: the gap between
// the panes (the divider at x 200) and the band between the panes and the buttons.
TEST_F(MainWindowTest, ClientAreaShowsTheMainColor) {
    const auto window = launch_main_window();
    ASSERT_TRUE(window) << shot();
    const Rect client = client_area(*window);
    const std::pair<int, int> points[] = {
        {199, 300}, {201, 120}, {10, client.height - 65}, {client.width - 5, client.height - 10}};
    for (const auto& [cx, cy] : points) {
        const auto [x, y] = client_point(*window, cx, cy);
        const Rgb seen = wait_for_pixel(x, y, kDefaultMainColor);
        EXPECT_EQ(seen, kDefaultMainColor)
            << "client point " << cx << "," << cy << " shows " << to_string(seen) << " " << shot();
    }
}

TEST_F(MainWindowTest, HeaderShowsTheComplementOfTheMainColorOnIt) {
    const auto window = launch_main_window();
    ASSERT_TRUE(window) << shot();
    // Corners of the band, clear of its centred line of text.
    const std::pair<int, int> background[] = {{3, 3}, {3, 76}, {client_area(*window).width - 4, 40}};
    for (const auto& [cx, cy] : background) {
        const auto [x, y] = client_point(*window, cx, cy);
        EXPECT_EQ(wait_for_pixel(x, y, kDefaultMainColor), kDefaultMainColor) << cx << "," << cy << " " << shot();
    }
    EXPECT_TRUE(wait_for_header_text(*window, Rgb{19, 22, 39})) << "no text in the header " << shot();
}

// The panes are white inside their sunken edges; the edges themselves are not.
TEST_F(MainWindowTest, PanesAreWhiteInsideTheirEdges) {
    const auto window = launch_main_window();
    ASSERT_TRUE(window) << shot();
    ASSERT_TRUE(wait_until_ready(*window)) << shot();
    const Rect client = client_area(*window);
    const Rgb white{255, 255, 255};
    struct Case {
        int x, y;
        bool inside;
    };
    const Case cases[] = {
        {2, 82, true},     {197, 82, true},
        {100, 300, true},  {197, client.height - 83, true},  // left pane
        {204, 82, true},   {client.width - 3, client.height - 83, true},
        {500, 300, true},  // right pane
        {0, 80, false},    {100, 80, false},
        {202, 200, false}, {300, 80, false},  // outer edges
    };
    for (const Case& c : cases) {
        const auto [x, y] = client_point(*window, c.x, c.y);
        if (c.inside) {
            EXPECT_EQ(wait_for_pixel(x, y, white), white) << "client point " << c.x << "," << c.y << " " << shot();
        } else {
            EXPECT_NE(x_->pixel(x, y), white) << "no edge at client point " << c.x << "," << c.y << " " << shot();
        }
    }
}

TEST_F(MainWindowTest, CarriesAnIconForTheDesktop) {
    const auto window = launch_main_window();
    ASSERT_TRUE(window) << shot();
    std::optional<Icon> icon;
    wait_until([&] { return (icon = x_->icon(*window)).has_value(); }, kStartLimitMs);
    ASSERT_TRUE(icon) << "no _NET_WM_ICON on the main window";
    EXPECT_GT(icon->width, 0);
    EXPECT_EQ(icon->width, icon->height);
    const bool any_opaque =
        std::any_of(icon->argb.begin(), icon->argb.end(), [](uint32_t p) { return (p >> 24) != 0; });
    EXPECT_TRUE(any_opaque) << "the icon is fully transparent";
}

TEST_F(MainWindowTest, AltF4EndsTheProgramWithExitCode0) {
    const auto window = launch_main_window();
    ASSERT_TRUE(window) << shot();
    ASSERT_TRUE(wait_until_ready(*window)) << shot();
    ASSERT_TRUE(x_->chord({"Alt_L", "F4"}));
    const Exit exit = program_.wait(kExitLimitMs);
    EXPECT_TRUE(exit.exited) << "Alt+F4 did not end the program " << shot();
    EXPECT_TRUE(exited_with(exit, 0));
}

TEST_F(MainWindowTest, CloseBoxEndsTheProgramWithExitCode0) {
    const auto window = launch_main_window();
    ASSERT_TRUE(window) << shot();
    const auto [x, y] = close_box_centre(*window, kMainStyle, 0);
    ASSERT_TRUE(wait_until_ready(*window)) << shot();
    x_->click(x, y);
    const Exit exit = program_.wait(kExitLimitMs);
    EXPECT_TRUE(exit.exited) << "a click at " << x << "," << y << " did not end the program " << shot();
    EXPECT_TRUE(exited_with(exit, 0));
}

// The system menu opens with Alt+Space at the window's top-left; its Close item has the
// mnemonic "c" and ends the program like the close box. Under a window manager Alt+Space is the
// manager's own key (openbox opens its window menu), and the menu opens from the caption's icon.
class SystemMenuTest : public ProgramTest, public ::testing::WithParamInterface<const char*> {
protected:
    // The menu opens over the header's top-left corner, which otherwise shows the main color.
    bool wait_for_system_menu(XWindow window) const {
        const auto [x, y] = client_point(window, 10, 10);
        return wait_until([&, x = x, y = y] { return x_->pixel(x, y) != kDefaultMainColor; }, kStartLimitMs);
    }
    // Close is the last of its seven rows, below a separator: 146 pixels below the window's top.
    std::pair<int, int> system_menu_close_item(XWindow window) const {
        const Rect outer = x_->geometry(window).value_or(Rect{});
        return {outer.x + 38, outer.y + 146};
    }
};

TEST_P(SystemMenuTest, CloseEndsTheProgramWithExitCode0) {
    const auto window = launch_main_window();
    ASSERT_TRUE(window) << shot();
    ASSERT_TRUE(wait_until_ready(*window)) << shot();
    if (x_->manager_check_window()) {
        const Rect outer = x_->geometry(*window).value_or(Rect{});
        const RECT icon = plat::theme::caption_parts(outer.width, kMainStyle, 0).icon;
        x_->click(outer.x + (icon.left + icon.right) / 2, outer.y + (icon.top + icon.bottom) / 2);
    } else {
        ASSERT_TRUE(x_->chord({"Alt_L", "space"}));
    }
    ASSERT_TRUE(wait_for_system_menu(*window)) << "no system menu " << shot();
    if (std::string(GetParam()) == "key") {
        ASSERT_TRUE(x_->tap({"c"}));
    } else {
        const auto [x, y] = system_menu_close_item(*window);
        x_->click(x, y);
    }
    const Exit exit = program_.wait(kExitLimitMs);
    EXPECT_TRUE(exit.exited) << "the system menu's Close did not end the program " << shot();
    EXPECT_TRUE(exited_with(exit, 0));
}

INSTANTIATE_TEST_SUITE_P(ByKeyAndByMouse, SystemMenuTest, ::testing::Values("key", "mouse"),
                         [](const auto& p) { return std::string(p.param); });

// Starts the program with no display at all, so it runs on a machine without an X server.
class NoDisplayTest : public ProgramTest {
protected:
    bool needs_x_server() const override { return false; }
};

TEST_F(NoDisplayTest, ExitsWithCode1AndOneLine) {
    ASSERT_TRUE(launch({{"DISPLAY", std::nullopt}}));
    const Exit exit = program_.wait(kExitLimitMs);
    ASSERT_TRUE(exit.exited) << "the program waited with no display";
    EXPECT_TRUE(exited_with(exit, 1));
    const std::string& err = program_.stderr_text();
    EXPECT_EQ(count_lines(err), 1u) << err;
    EXPECT_NE(err.find("DISPLAY"), std::string::npos) << "no hint where to point it: " << err;
}

// Without a window manager a minimised window must stay within reach, as the caption bar at the
// bottom-left of the screen that its restore box, a double click on its title, Alt+Tab or the
// system menu's Restore (Alt+Space, R) brings back. Under a manager (the suite also runs under
// openbox and metacity) the manager minimises it, and its window switcher brings it back.
class MinimiseTest : public ProgramTest, public ::testing::WithParamInterface<const char*> {
protected:
    void restore_from_bar(XWindow window, const Rect& bar) {
        const std::string how = GetParam();
        const plat::theme::CaptionParts parts = plat::theme::caption_parts(bar.width, kMainStyle | WS_MINIMIZE, 0);
        const RECT& restore = parts.minimize_box;
        if (how == "RestoreBox")
            return x_->click(bar.x + (restore.left + restore.right) / 2, bar.y + (restore.top + restore.bottom) / 2);
        if (how == "DoubleClickOnTitle") {
            const POINT title{bar.x + (parts.title.left + parts.title.right) / 2,
                              bar.y + (parts.title.top + parts.title.bottom) / 2};
            for (int attempt = 0; attempt < 5; ++attempt) {
                x_->double_click(title.x, title.y);
                // Under load the two clicks may arrive further apart than a double click's time.
                if (wait_until([&] { return x_->geometry(window) != bar; }, 2000)) return;
            }
            return;
        }
        if (how == "AltTab") {
            ASSERT_TRUE(x_->chord({"Alt_L", "Tab"}));
            return;
        }
        const Image before = x_->capture();
        ASSERT_TRUE(x_->chord({"Alt_L", "space"}));
        // The menu opens above the bar, which is at the bottom of the screen.
        ASSERT_TRUE(wait_until([&] { return x_->capture().pixels != before.pixels; }, kStartLimitMs))
            << "no system menu " << shot();
        ASSERT_TRUE(x_->tap({"r"}));
    }
};

TEST_P(MinimiseTest, MinimiseBoxLeavesACaptionBarThatComesBack) {
    const auto window = launch_main_window();
    ASSERT_TRUE(window) << shot();
    ASSERT_TRUE(wait_until_ready(*window)) << shot();
    const Rect normal = x_->geometry(*window).value_or(Rect{});
    ASSERT_EQ(normal.width, 800);
    ASSERT_EQ(normal.height, 600);
    const RECT box = plat::theme::caption_parts(normal.width, kMainStyle, 0).minimize_box;
    x_->click(normal.x + (box.left + box.right) / 2, normal.y + (box.top + box.bottom) / 2);
    const char* manager = std::getenv("E2E_WINDOW_MANAGER");
    if (manager && *manager) {
        ASSERT_TRUE(wait_until([&] { return !x_->is_viewable(*window); }, kStartLimitMs))
            << manager << " did not minimise it " << shot();
        const std::string activate = "DISPLAY=" + display_ + " wmctrl -a '" + kMainTitle + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(activate.c_str()), 0);
        EXPECT_TRUE(
            wait_until([&] { return x_->is_viewable(*window) && x_->geometry(*window) == normal; }, kStartLimitMs))
            << "not restored " << shot();
        EXPECT_TRUE(wait_until_ready(*window)) << "the restored window is not drawn or has no focus " << shot();
        return;
    }
    const Rect screen = x_->screen();
    const Rect bar{0, screen.height - GetSystemMetrics(SM_CYMINIMIZED), GetSystemMetrics(SM_CXMINIMIZED),
                   GetSystemMetrics(SM_CYMINIMIZED)};
    ASSERT_TRUE(wait_until([&] { return x_->geometry(*window) == bar; }, kStartLimitMs))
        << "no caption bar at the bottom-left " << shot();
    EXPECT_TRUE(x_->is_viewable(*window));
    ASSERT_TRUE(wait_until([&] { return x_->focus() == *window; }, kStartLimitMs)) << "the bar has no focus " << shot();
    const std::string bar_shot = shot();
    ASSERT_NO_FATAL_FAILURE(restore_from_bar(*window, bar));
    EXPECT_TRUE(wait_until([&] { return x_->geometry(*window) == normal; }, kStartLimitMs))
        << "not restored " << shot() << " (the bar: " << bar_shot << ")";
    EXPECT_TRUE(wait_until_ready(*window)) << "the restored window is not drawn or has no focus " << shot();
    ASSERT_TRUE(x_->chord({"Alt_L", "F4"}));
    EXPECT_TRUE(exited_with(program_.wait(kExitLimitMs), 0));
}

INSTANTIATE_TEST_SUITE_P(RestoredBy, MinimiseTest,
                         ::testing::Values("RestoreBox", "DoubleClickOnTitle", "AltTab", "SystemMenuRestore"),
                         [](const auto& p) { return std::string(p.param); });

// The program must notice that its X server is gone and end, not hang, whatever it is doing:
// showing its window, running the dialog's modal loop, tracking a drag, or waiting for another
// client's clipboard. A server of the test's own is killed, so the shared one stays up.
enum class Busy { Idle, Dialog, DividerDrag, CaptionDrag, PasteFromASilentOwner };

struct ServerDeath {
    const char* name;
    Busy busy;
};

void PrintTo(const ServerDeath& d, std::ostream* out) {
    *out << d.name;
}

class ServerDeathTest : public ProgramTest, public ::testing::WithParamInterface<ServerDeath> {
protected:
    void TearDown() override {
        stop_silent_owner(owner_);
        ProgramTest::TearDown();
    }

    std::optional<XWindow> open_dialog() {
        if (!x_->tap({"Return"})) return std::nullopt;
        const auto dialog = x_->wait_for_window(kDialogTitle, kStartLimitMs);
        if (!dialog || !wait_until([&] { return x_->focus() == *dialog; }, kStartLimitMs)) return std::nullopt;
        return dialog;
    }

    // Leaves the program busy as the case says, on the server x_ talks to.
    void make_busy(XWindow window, const std::string& display) {
        const Busy busy = GetParam().busy;
        if (busy == Busy::Idle) return;
        if (busy == Busy::DividerDrag || busy == Busy::CaptionDrag) {
            const Rect outer = x_->geometry(window).value_or(Rect{});
            const auto [x, y] =
                busy == Busy::DividerDrag ? client_point(window, 200, 300) : std::pair{outer.x + 300, outer.y + 10};
            const Image before = x_->capture();
            x_->move_pointer(x, y);
            x_->press();
            x_->move_pointer(x + 80, y + 20);
            // The button stays down on the server when this session closes.
            ASSERT_TRUE(wait_until([&] { return x_->capture().pixels != before.pixels; }, kStartLimitMs))
                << "the drag shows nothing " << shot();
            return;
        }
        ASSERT_TRUE(open_dialog()) << shot();
        if (busy == Busy::Dialog) return;
        owner_ = own_selection_silently(display, "clipboard");
        ASSERT_GT(owner_, 0) << "no silent owner";
        // The program asks the owner and waits up to a second for an answer that never comes.
        ASSERT_TRUE(x_->chord({"Control_L", "v"}));
    }

    pid_t owner_ = -1;
};

TEST_P(ServerDeathTest, EndsWithCode1AndOneLine) {
    XvfbServer server;
    std::string why;
    ASSERT_TRUE(server.start(std::string(E2E_ARTIFACTS_DIR) + "/xvfb-" + GetParam().name, why)) << why;
    ASSERT_TRUE(launch({}, server.display()));
    {
        // This session must be gone before its server: Xlib would end the test with it.
        std::unique_ptr<XSession> shared = std::move(x_);
        x_ = std::make_unique<XSession>(server.display());
        ASSERT_TRUE(x_->connected());
        const auto window = x_->wait_for_window(kMainTitle, kStartLimitMs);
        ASSERT_TRUE(window) << program_.stderr_text();
        ASSERT_TRUE(wait_until_ready(*window)) << shot();
        ASSERT_NO_FATAL_FAILURE(make_busy(*window, server.display()));
        x_ = std::move(shared);
    }
    const auto killed = std::chrono::steady_clock::now();
    server.kill_abruptly();
    const Exit exit = program_.wait(kExitLimitMs);
    ASSERT_TRUE(exit.exited) << "the program hangs with its X server gone";
    // How long the program took is reported, not tested: the machine may be loaded.
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - killed);
    RecordProperty("ms_from_kill_to_exit", static_cast<int>(took.count()));
    std::cout << "ended " << took.count() << " ms after its X server was killed\n";
    EXPECT_TRUE(exited_with(exit, 1));
    EXPECT_EQ(program_.stderr_text(), "vandrell: lost the connection to the display\n");
}

INSTANTIATE_TEST_SUITE_P(
    While, ServerDeathTest,
    ::testing::Values(ServerDeath{"ShowingTheMainWindow", Busy::Idle}, ServerDeath{"TheDialogIsOpen", Busy::Dialog},
                      ServerDeath{"DraggingTheDivider", Busy::DividerDrag},
                      ServerDeath{"DraggingTheCaption", Busy::CaptionDrag},
                      ServerDeath{"PastingFromAnOwnerThatDoesNotAnswer", Busy::PasteFromASilentOwner}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace e2e
