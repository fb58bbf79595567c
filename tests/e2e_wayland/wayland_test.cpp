#include "wayland_test.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <thread>

#include "driver/wait.h"
#include "fixture_support.h"
#include "theme/metrics.h"

namespace e2e {

size_t open_descriptors(pid_t pid) {
    size_t count = 0;
    if (DIR* dir = opendir(("/proc/" + std::to_string(pid) + "/fd").c_str())) {
        while (readdir(dir))
            ++count;
        closedir(dir);
    }
    return count;
}

std::string test_dir() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    mkdir(E2E_WAYLAND_DIR, 0755);
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    for (char& c : name)
        if (c == '/') c = '_';
    // Short: the compositor's socket path lives inside and has a length limit.
    std::string dir = std::string(E2E_WAYLAND_DIR) + "/" + std::to_string(getpid());
    mkdir(dir.c_str(), 0755);
    std::ofstream(dir + "/test") << name << "\n";
    return dir;
}

void WaylandTest::SetUp() {
    const std::string dir = test_dir();
    std::string why;
    int width = 0, height = 768;
    for (int scale : scales_) {
        width += output_width_ * scale;
        height = std::max(height, (kOutputHeight + 48) * scale);
    }
    const bool usual = scales_ == std::vector<int>{1} && output_width_ == 1024;
    const std::string screen = usual ? std::string() : std::to_string(width) + "x" + std::to_string(height) + "x24";
    ASSERT_TRUE(xvfb_.start(dir + "/xvfb", why, screen)) << why;
    ASSERT_TRUE(weston_.start(dir + "/weston", xvfb_.display(), why, false, scales_, output_width_)) << why;
    x_ = std::make_unique<XSession>(xvfb_.display());
    ASSERT_TRUE(x_->connected()) << "cannot connect to the test X server " << xvfb_.display();
    // Out of weston's window and back in: weston learns where the pointer is from the entry.
    const int scale = scales_.front();
    x_->move_pointer(output_width_ / 2 * scale, (kOutputHeight + 20) * scale);
    x_->move_pointer(output_width_ / 2 * scale, kOutputHeight / 2 * scale);
}

void WaylandTest::TearDown() {
    if (HasFailure() && shots_ == 0 && x_ && x_->connected()) ADD_FAILURE() << shot();
    if (HasFailure()) std::cerr << "the program's stderr:\n" << program_.stderr_text();
    program_.kill_now();
    weston_.stop();
    x_.reset();
    xvfb_.stop();
}

bool WaylandTest::launch(const Program::Environment& changes) {
    return program_.start(VANDRELL_EXE, program_environment(weston_.session_environment(), changes));
}

std::optional<View> WaylandTest::wait_for_window(const std::string& title) const {
    std::optional<View> window;
    wait_until([&] { return (window = weston_.window(title)).has_value(); }, kStartLimitMs);
    return window;
}

bool WaylandTest::wait_for_window_gone(const std::string& title) const {
    return wait_until([&] { return !weston_.window(title); }, kExitLimitMs);
}

std::optional<View> WaylandTest::launch_main_window() {
    if (!launch()) return std::nullopt;
    std::optional<View> window;
    wait_until([&] { return (window = weston_.window(kMainTitle)) || !program_.running(); }, kStartLimitMs);
    if (!window) {
        ADD_FAILURE() << "no main window; the program " << to_string(program_.wait(0)) << "\n"
                      << program_.stderr_text();
        return std::nullopt;
    }
    // The first frame: the main color in the gap between the panes.
    const auto [x, y] = client_point(*window, 200, 300);
    if (wait_for_pixel(x, y, kDefaultMainColor) != kDefaultMainColor) {
        ADD_FAILURE() << "the main window shows no first frame " << shot();
        return std::nullopt;
    }
    return window;
}

std::pair<int, int> WaylandTest::client_point(const View& window, int x, int y, DWORD style, DWORD ex_style) const {
    const RECT insets = plat::theme::nonclient_insets(style, ex_style);
    return {window.rect.x + insets.left + x, window.rect.y + insets.top + y};
}

std::pair<int, int> WaylandTest::close_box_centre(const View& window, DWORD style, DWORD ex_style) const {
    const RECT box = plat::theme::caption_parts(window.rect.width, style, ex_style).close_box;
    return {window.rect.x + (box.left + box.right) / 2, window.rect.y + (box.top + box.bottom) / 2};
}

Rgb WaylandTest::wait_for_pixel(int x, int y, Rgb color) const {
    Rgb seen;
    wait_until([&] { return (seen = x_->pixel(x, y)) == color; }, kStartLimitMs);
    return seen;
}

void WaylandTest::click(int x, int y) {
    x_->move_pointer(x, y + 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    x_->move_pointer(x, y);
    // The cursor image is drawn from the pointer less its hotspot, which lies inside the image.
    wait_until(
        [&] {
            for (const View& v : weston_.views()) {
                const int dx = x - v.rect.x, dy = y - v.rect.y;
                if (v.role == "wl_pointer-cursor" && dx >= 0 && dy >= 0 && dx < v.rect.width && dy < v.rect.height)
                    return true;
            }
            return false;
        },
        kStartLimitMs);
    x_->press();
    x_->release();
}

std::string WaylandTest::shot() {
    return save_screenshot(x_.get(), E2E_WAYLAND_DIR, ++shots_);
}

}  // namespace e2e
