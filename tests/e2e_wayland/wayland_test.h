// The fixture of the Wayland scenarios: an Xvfb and a weston of the test's own, the program
// started on weston with DISPLAY unset, windows found in weston's scene graph, pixels read and
// input given on the X server weston shows its output on.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "driver/program.h"
#include "driver/x_session.h"
#include "driver/xvfb_server.h"
#include "weston.h"

namespace e2e {

inline constexpr const char* kMainTitle = "Vandrell window with dynamic color changing";
inline constexpr const char* kDialogTitle = "RGB Values";
inline constexpr Rgb kDefaultMainColor{236, 233, 216};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr DWORD kMainStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
inline constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

// Limits against hanging; no test measures them.
inline constexpr int kStartLimitMs = 10000;
inline constexpr int kExitLimitMs = 10000;

// A folder of this test's own under the build tree.
std::string test_dir();
// The descriptors process `pid` has open now.
size_t open_descriptors(pid_t pid);

class WaylandTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the program on weston with the environment a Wayland session gives, plus `changes`.
    bool launch(const Program::Environment& changes = {});
    // Starts the program and waits for its main window's first frame.
    std::optional<View> launch_main_window();
    std::optional<View> wait_for_window(const std::string& title) const;
    bool wait_for_window_gone(const std::string& title) const;

    // Screen point of a point in a window's client area, for a window of the given styles.
    std::pair<int, int> client_point(const View& window, int x, int y, DWORD style = kMainStyle,
                                     DWORD ex_style = 0) const;
    std::pair<int, int> close_box_centre(const View& window, DWORD style, DWORD ex_style) const;
    Rgb wait_for_pixel(int x, int y, Rgb color) const;
    // Moves there, waits until weston has moved its cursor there and picked the window under
    // it anew, and clicks: a window weston has just mapped takes pointer input from its next
    // repaint on, so a click at once could still reach the window below.
    void click(int x, int y);
    // weston draws the pointer into its output: before pixels are read it goes to the corner.
    void park_pointer() { x_->move_pointer(1020, kOutputHeight - 4); }
    // Saves the screen under the build tree and returns "screenshot: <path>" for failure messages.
    std::string shot();

    // weston's outputs' scales and width, set by a fixture before SetUp: the X server is made large
    // enough to show their windows side by side.
    std::vector<int> scales_{1};
    int output_width_ = 1024;
    XvfbServer xvfb_;
    Weston weston_;
    std::unique_ptr<XSession> x_;
    Program program_;

private:
    int shots_ = 0;
};

}  // namespace e2e
