// The fixture every end-to-end test uses: the program started on the test X server, the screen
// it draws on, and a screenshot named in the failure message when a check fails.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "driver/program.h"
#include "driver/x_session.h"

namespace e2e {

inline constexpr const char* kMainTitle = "Vandrell window with dynamic color changing";
inline constexpr Rgb kDefaultMainColor{236, 233, 216};
inline constexpr DWORD kMainStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
inline constexpr const char* kDialogTitle = "RGB Values";
inline constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

// Limits against hanging. Generous, because two cores are shared; no test measures them.
inline constexpr int kStartLimitMs = 10000;
inline constexpr int kExitLimitMs = 10000;

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Whether the test needs the test X server; one that starts the program without a display
    // runs where there is none.
    virtual bool needs_x_server() const { return true; }

    // The program ended by itself with `code`. Otherwise the failure says how it ended and what it
    // wrote to stderr, which is where the program says why.
    ::testing::AssertionResult exited_with(const Exit& exit, int code);

    // Starts the program on `display` (the test display when empty) with the environment it
    // would get on a desktop, plus `changes`.
    bool launch(const Program::Environment& changes = {}, const std::string& display = {},
                const Program::Limits& limits = {});
    // Starts the program and waits for its main window to show; nullopt when it does not.
    std::optional<XWindow> launch_main_window();
    // The main window's client area on the screen, from its outer rectangle and frame.
    Rect client_area(XWindow main_window) const;
    // The screen point in the middle of a window's close box, for a window of the given styles.
    std::pair<int, int> close_box_centre(XWindow window, DWORD style, DWORD ex_style) const;
    // Screen point of a point in the main window's client area.
    std::pair<int, int> client_point(XWindow main_window, int x, int y) const;
    // Screen point of a point given in dialog units, as the dialog's template places its boxes.
    std::pair<int, int> dialog_point(XWindow dialog, int du_x, int du_y) const;
    // Waits until the main window shows its first paint (the main color in the gap between the
    // panes) and has the keyboard focus, so that keys typed next reach it.
    bool wait_until_ready(XWindow main_window);
    // Waits until the dialog has gone and its owner has the keyboard focus again, as a person
    // waits for the owner's caption to light up before typing: a window manager hands the focus
    // on in its own time, and keys pressed before it has reach no window.
    bool wait_for_dialog_gone(XWindow owner) const;
    // Waits until no window of the program shows on `x`'s screen, as after a run has ended.
    bool windows_gone(const XSession& x) const;
    // Waits until the screen shows `color` at (x, y); returns what it showed last.
    Rgb wait_for_pixel(int x, int y, Rgb color, int timeout_ms = kStartLimitMs) const;

    // Waits until the header band's middle rows show text pixels within `tolerance` of `color`
    // on each channel; the text is smoothed, so only the stems' cores reach the color itself.
    bool wait_for_header_text(XWindow main_window, Rgb color, int tolerance = 24) const;

    // Saves the screen as it is now under the build folder and returns "screenshot: <path>",
    // for failure messages: EXPECT_...(...) << shot();
    std::string shot();

    std::string display_;
    std::unique_ptr<XSession> x_;
    Program program_;

private:
    bool earlier_windows_gone(const std::string& display) const;
    int shots_ = 0;
};

}  // namespace e2e
