// The program's main window on a real X server, driven only from outside.
#include <algorithm>

#include "driver/xvfb_server.h"
#include "program_test.h"

namespace e2e {
namespace {

size_t count_lines(const std::string& text) {
    size_t lines = 0;
    for (char c : text) lines += c == '\n';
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
    const std::pair<int, int> points[] = {{199, 300}, {201, 120}, {10, client.height - 65},
                                          {client.width - 5, client.height - 10}};
    for (const auto& [cx, cy] : points) {
        const auto [x, y] = client_point(*window, cx, cy);
        const Rgb seen = wait_for_pixel(x, y, kDefaultMainColor);
        EXPECT_EQ(seen, kDefaultMainColor) << "client point " << cx << "," << cy << " shows "
                                           << to_string(seen) << " " << shot();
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
    const bool any_opaque = std::any_of(icon->argb.begin(), icon->argb.end(),
                                        [](uint32_t p) { return (p >> 24) != 0; });
    EXPECT_TRUE(any_opaque) << "the icon is fully transparent";
}

TEST_F(MainWindowTest, AltF4EndsTheProgramWithExitCode0) {
    const auto window = launch_main_window();
    ASSERT_TRUE(window) << shot();
    ASSERT_TRUE(wait_until_ready(*window)) << shot();
    ASSERT_TRUE(x_->chord({"Alt_L", "F4"}));
    const Exit exit = program_.wait(kExitLimitMs);
    EXPECT_TRUE(exit.exited) << "Alt+F4 did not end the program " << shot();
    EXPECT_EQ(exit.code, 0) << to_string(exit) << "\n" << program_.stderr_text();
}

TEST_F(MainWindowTest, CloseBoxEndsTheProgramWithExitCode0) {
    const auto window = launch_main_window();
    ASSERT_TRUE(window) << shot();
    const auto [x, y] = close_box_centre(*window, kMainStyle, 0);
    ASSERT_TRUE(wait_until_ready(*window)) << shot();
    x_->click(x, y);
    const Exit exit = program_.wait(kExitLimitMs);
    EXPECT_TRUE(exit.exited) << "a click at " << x << "," << y << " did not end the program " << shot();
    EXPECT_EQ(exit.code, 0) << to_string(exit) << "\n" << program_.stderr_text();
}

TEST_F(MainWindowTest, WithoutADisplayExitsWithCode1AndOneLine) {
    ASSERT_TRUE(launch({{"DISPLAY", std::nullopt}}));
    const Exit exit = program_.wait(kExitLimitMs);
    ASSERT_TRUE(exit.exited) << "the program waited with no display";
    EXPECT_EQ(exit.code, 1) << to_string(exit);
    const std::string& err = program_.stderr_text();
    EXPECT_EQ(count_lines(err), 1u) << err;
    EXPECT_NE(err.find("DISPLAY"), std::string::npos) << "no hint where to point it: " << err;
}

// The program must notice that its X server is gone and end, not hang. A server of the test's
// own is killed, so the shared one stays up for the other tests.
TEST_F(MainWindowTest, EndsWhenItsXServerDies) {
    XvfbServer server;
    std::string why;
    ASSERT_TRUE(server.start(std::string(E2E_ARTIFACTS_DIR) + "/xvfb-killed", why)) << why;
    ASSERT_TRUE(launch({}, server.display()));
    {
        // This session must be gone before its server: Xlib would end the test with it.
        XSession own(server.display());
        ASSERT_TRUE(own.connected());
        ASSERT_TRUE(own.wait_for_window(kMainTitle, kStartLimitMs)) << program_.stderr_text();
    }
    server.kill_abruptly();
    const Exit exit = program_.wait(kExitLimitMs);
    ASSERT_TRUE(exit.exited) << "the program hangs with its X server gone";
    EXPECT_EQ(exit.code, 1) << to_string(exit);
    EXPECT_EQ(program_.stderr_text(), "vandrell: lost the connection to the display\n");
}

}  // namespace
}  // namespace e2e
