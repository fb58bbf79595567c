#include "program_test.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "driver/xvfb_server.h"
#include "fixture_support.h"
#include "theme/metrics.h"

namespace e2e {

// Under continuous integration (CI set) a missing X server fails the tests that need one: a run
// that skipped them would pass without having tested the program.
void ProgramTest::SetUp() {
    if (!needs_x_server()) return;
    std::string why;
    display_ = test_display(why);
    if (display_.empty() && std::getenv("CI")) FAIL() << why;
    if (display_.empty()) GTEST_SKIP() << why << ": the end-to-end tests are skipped";
    x_ = std::make_unique<XSession>(display_);
    ASSERT_TRUE(x_->connected()) << "cannot connect to the test X server " << display_;
}

::testing::AssertionResult ProgramTest::exited_with(const Exit& exit, int code) {
    if (exit.exited && exit.code == code) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected exit code " << code << ", got " << to_string(exit)
                                         << "; the program's stderr:\n"
                                         << program_.stderr_text();
}

void ProgramTest::TearDown() {
    if (HasFailure() && shots_ == 0 && x_ && x_->connected()) ADD_FAILURE() << shot();
    program_.kill_now();
}

bool ProgramTest::launch(const Program::Environment& changes, const std::string& display,
                         const Program::Limits& limits) {
    // A desktop session's X11 path: no Wayland.
    const Program::Environment env = program_environment(
        {{"DISPLAY", display.empty() ? display_ : display}, {"WAYLAND_DISPLAY", std::nullopt}}, changes);
    if (access(VANDRELL_EXE, X_OK) != 0) {
        ADD_FAILURE() << "the program is not built: " << VANDRELL_EXE;
        return false;
    }
    if (!earlier_windows_gone(display.empty() ? display_ : display)) {
        ADD_FAILURE() << "the windows of the program's last run are still on the screen " << shot();
        return false;
    }
    return program_.start(VANDRELL_EXE, env, limits);
}

// A program that was killed or has ended leaves its windows on the screen until the X server
// reads the end of its connection, which it does in its own time: a window of the last run would
// be taken for the new run's, and input meant for the new one would go to a window nobody reads.
// Only the test's own session looks: a connection made for this alone would be the server's
// last client when it closes, and Xvfb resets when its last client leaves.
bool ProgramTest::earlier_windows_gone(const std::string& display) const {
    if (!x_ || !x_->connected() || display != display_) return true;
    return windows_gone(*x_);
}

bool ProgramTest::windows_gone(const XSession& x) const {
    return wait_until([&] { return !x.find_window(kMainTitle) && !x.find_window(kDialogTitle); }, kExitLimitMs);
}

std::optional<XWindow> ProgramTest::launch_main_window() {
    if (!launch()) return std::nullopt;
    std::optional<XWindow> window;
    wait_until([&] { return (window = x_->find_window(kMainTitle)) || !program_.running(); }, kStartLimitMs);
    if (!window && !program_.running())
        ADD_FAILURE() << "the program ended before its window showed: " << to_string(program_.wait(0)) << "\n"
                      << program_.stderr_text();
    return window;
}

Rect ProgramTest::client_area(XWindow main_window) const {
    const Rect outer = x_->geometry(main_window).value_or(Rect{});
    const RECT insets = plat::theme::nonclient_insets(kMainStyle, 0);
    return Rect{outer.x + insets.left, outer.y + insets.top, outer.width - insets.left - insets.right,
                outer.height - insets.top - insets.bottom};
}

std::pair<int, int> ProgramTest::close_box_centre(XWindow window, DWORD style, DWORD ex_style) const {
    const Rect outer = x_->geometry(window).value_or(Rect{});
    const RECT box = plat::theme::caption_parts(outer.width, style, ex_style).close_box;
    return {outer.x + (box.left + box.right) / 2, outer.y + (box.top + box.bottom) / 2};
}

std::pair<int, int> ProgramTest::client_point(XWindow main_window, int x, int y) const {
    const Rect client = client_area(main_window);
    return {client.x + x, client.y + y};
}

namespace {

int scaled(int units, int base, int per) {
    return (units * base + per / 2) / per;
}

int base_unit(int pixels, int units, int per) {
    for (int base = 1; base < 64; ++base)
        if (scaled(units, base, per) >= pixels) return base;
    return 0;
}

}  // namespace

// The base units follow from the client size the template's 307 x 163 units were given.
std::pair<int, int> ProgramTest::dialog_point(XWindow dialog, int du_x, int du_y) const {
    const Rect outer = x_->geometry(dialog).value_or(Rect{});
    const RECT in = plat::theme::nonclient_insets(kDialogStyle, WS_EX_DLGMODALFRAME);
    const int width = outer.width - in.left - in.right, height = outer.height - in.top - in.bottom;
    const int cx = base_unit(width, 307, 4), cy = base_unit(height, 163, 8);
    return {outer.x + in.left + scaled(du_x, cx, 4), outer.y + in.top + scaled(du_y, cy, 8)};
}

bool ProgramTest::wait_until_ready(XWindow main_window) {
    const auto [x, y] = client_point(main_window, 200, 300);
    if (wait_for_pixel(x, y, kDefaultMainColor) != kDefaultMainColor) return false;
    return wait_until([&] { return x_->focus() == main_window; }, kStartLimitMs);
}

bool ProgramTest::wait_for_dialog_gone(XWindow owner) const {
    return wait_until([&] { return !x_->find_window(kDialogTitle) && x_->focus() == owner; }, kExitLimitMs);
}

Rgb ProgramTest::wait_for_pixel(int x, int y, Rgb color, int timeout_ms) const {
    Rgb seen;
    wait_until([&] { return (seen = x_->pixel(x, y)) == color; }, timeout_ms);
    return seen;
}

bool ProgramTest::wait_for_header_text(XWindow main_window, Rgb color, int tolerance) const {
    const auto near = [&](Rgb c) {
        return std::abs(c.r - color.r) <= tolerance && std::abs(c.g - color.g) <= tolerance &&
               std::abs(c.b - color.b) <= tolerance;
    };
    const Rect client = client_area(main_window);
    // The band is 80 rows high and centres one line of text: its rows 30..50 cross the letters.
    return wait_until(
        [&] {
            const Image screen = x_->capture();
            for (int y = client.y + 30; y <= client.y + 50; ++y)
                for (int x = client.x; x < client.x + client.width; ++x)
                    if (near(screen.at(x, y))) return true;
            return false;
        },
        kStartLimitMs);
}

std::string ProgramTest::shot() {
    return save_screenshot(x_.get(), E2E_ARTIFACTS_DIR, ++shots_);
}

}  // namespace e2e
