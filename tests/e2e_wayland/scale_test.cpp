// The program drawn at a scale on Wayland: what the compositor gets grows with it, and on an
// output of scale 2 the windows are drawn at twice the pixels and keep their size on the desktop.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "driver/wait.h"
#include "theme/metrics.h"
#include "wayland_test.h"

namespace e2e {
namespace {

constexpr int kCloseButtonX = 692 + 40, kButtonY = 516 + 13;  // the Close button's centre, client coordinates

// weston with an output of scale 2: its window on the X server has two pixels to each of its
// coordinates, so a point of the desktop at (x, y) is the X server's (2x, 2y).
class DenseOutputTest : public WaylandTest {
protected:
    DenseOutputTest() { scales_ = {2}; }

    // Every request the compositor hears from now on, as weston's protocol log writes them.
    void start_protocol_log() {
        log_path_ = weston_.runtime_dir() + "/../protocol.log";
        const std::string command = "XDG_RUNTIME_DIR='" + weston_.runtime_dir() + "' WAYLAND_DISPLAY='" +
                                    weston_.socket() + "' timeout -s INT 20 weston-debug proto > '" + log_path_ +
                                    "' 2>/dev/null &";
        ASSERT_EQ(std::system(command.c_str()), 0);
        // The stream is open once weston has written its first line to it.
        wait_until([&] { return !protocol_log().empty(); }, kStartLimitMs);
    }
    std::string protocol_log() const {
        std::ifstream in(log_path_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The buffer scale the program last gave its first window's surface; 0 before any.
    int last_buffer_scale() const {
        const std::string log = protocol_log();
        std::smatch first;
        const std::regex made(R"(get_xdg_surface\(new id xdg_surface@\d+, wl_surface@(\d+)\))");
        if (!std::regex_search(log, first, made)) return 0;
        const std::regex scaled("wl_surface@" + first[1].str() + R"(\.set_buffer_scale\((\d+)\))");
        int scale = 0;
        for (auto it = std::sregex_iterator(log.begin(), log.end(), scaled); it != std::sregex_iterator(); ++it)
            scale = std::stoi((*it)[1]);
        return scale;
    }

    std::string log_path_;
};

// Two outputs side by side, of scale 1 and 2, each 900 wide: a window fits on either.
class TwoOutputsTest : public DenseOutputTest {
protected:
    TwoOutputsTest() {
        scales_ = {1, 2};
        output_width_ = 900;
    }
};

// The window is 800 x 600 on the desktop as at scale 1; its buffer has twice the pixels each way,
// given to the compositor with a buffer scale of 2, so nothing is enlarged.
TEST_F(DenseOutputTest, TheWindowsBufferIsTwiceItsSizeOnTheDesktop) {
    start_protocol_log();
    ASSERT_TRUE(launch());
    const std::optional<View> window = wait_for_window(kMainTitle);
    ASSERT_TRUE(window) << program_.stderr_text();
    EXPECT_EQ(window->rect.width, 800);
    EXPECT_EQ(window->rect.height, 600);
    const std::regex buffer(R"(create_buffer\(new id wl_buffer@\d+, \d+, (\d+), (\d+),)");
    bool twice = false, scaled = false;
    wait_until(
        [&] {
            const std::string log = protocol_log();
            for (auto it = std::sregex_iterator(log.begin(), log.end(), buffer); it != std::sregex_iterator(); ++it)
                twice = twice || ((*it)[1] == "1600" && (*it)[2] == "1200");
            scaled = log.find("set_buffer_scale(2)") != std::string::npos;
            return twice && scaled;
        },
        kStartLimitMs);
    EXPECT_TRUE(twice) << "no buffer of 1600 x 1200";
    EXPECT_TRUE(scaled) << "no buffer scale of 2";
}

TEST_F(DenseOutputTest, TheCloseButtonsDevicePositionClosesTheProgramWithCode0) {
    ASSERT_TRUE(launch());
    const std::optional<View> window = wait_for_window(kMainTitle);
    ASSERT_TRUE(window) << program_.stderr_text();
    const auto [x, y] = client_point(*window, kCloseButtonX, kButtonY);
    // Onto the button and a step within it, until weston shows its pointer there.
    x_->move_pointer(2 * x, 2 * y + 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    x_->move_pointer(2 * x, 2 * y);
    wait_until(
        [&, x = x, y = y] {
            for (const View& v : weston_.views()) {
                const int dx = x - v.rect.x, dy = y - v.rect.y;
                if (v.role == "wl_pointer-cursor" && v.pid == program_.pid() && dx >= 0 && dy >= 0 &&
                    dx < v.rect.width && dy < v.rect.height)
                    return true;
            }
            return false;
        },
        kStartLimitMs);
    x_->press();
    x_->release();
    const Exit exit = program_.wait(kExitLimitMs);
    EXPECT_TRUE(exit.exited) << to_string(exit) << " " << shot();
    EXPECT_EQ(exit.code, 0) << to_string(exit);
}

using WaylandScaleTest = WaylandTest;

// The pointer's shape over the window comes from the theme at 24 pixels times the scale, as big
// as the window's own pixels: weston's scene graph shows the cursor surface's size.
TEST_F(WaylandScaleTest, ThePointerOverTheWindowGrowsWithTheScale) {
    const std::pair<const char*, int> cases[] = {{"1", 24}, {"2", 48}};
    for (const auto& [scale, pixels] : cases) {
        ASSERT_TRUE(launch({{"PLAT_SCALE", scale}, {"XCURSOR_THEME", "Adwaita"}, {"XCURSOR_SIZE", std::nullopt}}));
        const std::optional<View> window = wait_for_window(kMainTitle);
        ASSERT_TRUE(window) << program_.stderr_text();
        park_pointer();
        x_->move_pointer(window->rect.x + 120, window->rect.y + 160);
        Rect cursor;
        wait_until(
            [&, pixels = pixels] {
                for (const View& v : weston_.views()) {
                    if (v.role == "wl_pointer-cursor" && v.pid == program_.pid()) cursor = v.rect;
                }
                return cursor.width == pixels;
            },
            kStartLimitMs);
        EXPECT_EQ(cursor.width, pixels) << "PLAT_SCALE=" << scale << " " << shot();
        EXPECT_EQ(cursor.height, pixels) << "PLAT_SCALE=" << scale;
        program_.kill_now();
        ASSERT_TRUE(wait_for_window_gone(kMainTitle));
    }
}

// The window follows the output it is on: on the output of scale 1 its pixels are one to a
// coordinate; dragged onto the output of scale 2 by its caption, it is drawn again at twice the
// pixels with a buffer scale of 2.
TEST_F(TwoOutputsTest, AWindowMovedToTheDenserOutputIsDrawnAtItsScale) {
    // weston shows each output in a window of its own on the X server; side by side, the
    // pointer reaches the first from the X server's left half.
    const std::optional<XWindow> second = x_->find_window("Weston Compositor - screen1");
    ASSERT_TRUE(second);
    x_->move_window(*second, output_width_, 0);
    x_->move_pointer(output_width_ / 2, kOutputHeight + 20);
    x_->move_pointer(output_width_ / 2, kOutputHeight / 2);
    start_protocol_log();
    ASSERT_TRUE(launch());
    const std::optional<View> window = wait_for_window(kMainTitle);
    ASSERT_TRUE(window) << program_.stderr_text();
    EXPECT_TRUE(wait_until([&] { return last_buffer_scale() == 1; }, kStartLimitMs))
        << "on the output of scale 1 the buffer scale is " << last_buffer_scale();

    // On the caption, held until weston's shell shows its own cursor for the move; then right
    // by most of the window's width, so that it lies mostly on the second output.
    const int x = window->rect.x + 300, y = window->rect.y + 10;
    x_->move_pointer(x, y);
    x_->press();
    wait_until(
        [&] {
            for (const View& v : weston_.views())
                if (v.role == "wl_pointer-cursor") return v.pid != program_.pid();
            return false;
        },
        kStartLimitMs);
    for (int step = 1; step <= 20; ++step)
        x_->move_pointer(x + step * 30, y);
    x_->release();
    EXPECT_TRUE(wait_until([&] { return last_buffer_scale() == 2; }, kStartLimitMs))
        << "after the move the buffer scale is " << last_buffer_scale() << " " << shot();
}

}  // namespace
}  // namespace e2e
