// On weston, whatever the user has open (the dialog, a dropped list, a divider drag, a paste
// under way): the session's signals end the program with code 0 and nothing on stderr, and a
// compositor that dies ends it with code 1 and the one line that says the display was lost.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <ostream>
#include <string>

#include "dialog_units.h"
#include "driver/wait.h"
#include "wayland_test.h"

namespace e2e {
namespace {

constexpr const char* kLostMessage = "vandrell: lost the connection to the display";
constexpr int kPaneY = 300;  // a client row through both panes

enum class Open { Dialog, DroppedList, DividerDrag, Paste };

struct Case {
    const char* name;
    int signal;  // 0: weston is killed instead
    Open open;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class SessionEndTest : public WaylandTest, public ::testing::WithParamInterface<Case> {
protected:
    // Moves the pointer and waits until weston has drawn its cursor there: weston, and the program
    // after it, have had the motion.
    void point_at(int x, int y) {
        x_->move_pointer(x, y);
        wait_until(
            [&] {
                for (const View& v : weston_.views())
                    if (v.role == "wl_pointer-cursor" && x >= v.rect.x && y >= v.rect.y &&
                        x < v.rect.x + v.rect.width && y < v.rect.y + v.rect.height)
                        return true;
                return false;
            },
            kStartLimitMs);
    }

    void open(const View& main_window, Open what) {
        if (what == Open::DividerDrag) {
            const auto [x, y] = client_point(main_window, 200, kPaneY);
            const auto [to_x, to_y] = client_point(main_window, 300, kPaneY);
            point_at(x, y);
            x_->press();
            point_at(to_x, to_y);
            return;
        }
        // The active caption's color, from the main window that has the focus now.
        const Rgb active = x_->pixel(main_window.rect.x + 4, main_window.rect.y + 10);
        ASSERT_TRUE(x_->tap({"Return"}));
        const std::optional<View> dialog = wait_for_window(kDialogTitle);
        ASSERT_TRUE(dialog) << shot();
        // Keys reach the dialog once weston has given it the focus, which its caption shows.
        ASSERT_EQ(wait_for_pixel(dialog->rect.x + 4, dialog->rect.y + 10, active), active) << shot();
        if (what == Open::DroppedList) {
            // A click on the arrow of the main red box, which spans 45..83 dialog units at row 55.
            const auto [x, y] = dialog_point(*dialog, 83, 55);
            click(x - 8, y + 10);
            ASSERT_TRUE(wait_until([&] { return !weston_.popups().empty(); }, kStartLimitMs)) << "no list " << shot();
        }
        if (what == Open::Paste) {
            // Far more text than the box takes, so that the program is still reading it when
            // weston goes: a paste under way holds one more descriptor (its pipe's end).
            const std::string dir = weston_.runtime_dir() + "/..", path = dir + "/large.txt";
            std::ofstream(path) << std::string(64u << 20, '7');
            // wl-copy keeps its copy in TMPDIR: in the build tree too.
            ASSERT_EQ(weston_.run_client("env TMPDIR='" + dir + "' wl-copy <'" + path + "' >/dev/null"), "");
            unlink(path.c_str());
            // wl-copy took the focus for a moment: a click gives it back to the main red box.
            const auto [x, y] = dialog_point(*dialog, 45 + 4, 55 + 5);
            click(x, y);
            const size_t before = open_descriptors(program_.pid());
            ASSERT_TRUE(x_->chord({"Control_L", "v"}));
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartLimitMs);
            while (open_descriptors(program_.pid()) <= before && std::chrono::steady_clock::now() < until) {
            }
            ASSERT_GT(open_descriptors(program_.pid()), before) << "no paste began";
        }
    }
};

TEST_P(SessionEndTest, EndsWithTheCodeOfItsCause) {
    const Case& c = GetParam();
    const std::optional<View> main_window = launch_main_window();
    ASSERT_TRUE(main_window);
    ASSERT_NO_FATAL_FAILURE(open(*main_window, c.open));
    const auto before = std::chrono::steady_clock::now();
    if (c.signal) {
        ASSERT_EQ(kill(program_.pid(), c.signal), 0);
    } else {
        weston_.kill_abruptly();
    }
    const Exit exit = program_.wait(kExitLimitMs);
    const auto took = std::chrono::steady_clock::now() - before;
    std::cout << c.name << ": ended after " << std::chrono::duration_cast<std::chrono::milliseconds>(took).count()
              << " ms\n";
    x_->release();
    ASSERT_TRUE(exit.exited) << "the program is still running " << shot();
    const std::string& err = program_.stderr_text();
    if (c.signal) {
        EXPECT_EQ(exit.code, 0) << to_string(exit) << "\n" << err;
        EXPECT_EQ(err, "");
    } else {
        EXPECT_EQ(exit.code, 1) << to_string(exit) << "\n" << err;
        EXPECT_EQ(err.rfind(kLostMessage, 0), 0u) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one line: " << err;
    }
}

INSTANTIATE_TEST_SUITE_P(Causes, SessionEndTest,
                         ::testing::Values(Case{"TermWithTheDialog", SIGTERM, Open::Dialog},
                                           Case{"TermWithAListDropped", SIGTERM, Open::DroppedList},
                                           Case{"TermDuringADividerDrag", SIGTERM, Open::DividerDrag},
                                           Case{"IntWithTheDialog", SIGINT, Open::Dialog},
                                           Case{"HupWithTheDialog", SIGHUP, Open::Dialog},
                                           Case{"WestonKilledWithTheDialog", 0, Open::Dialog},
                                           Case{"WestonKilledWithAListDropped", 0, Open::DroppedList},
                                           Case{"WestonKilledDuringADividerDrag", 0, Open::DividerDrag},
                                           Case{"WestonKilledDuringAPaste", 0, Open::Paste}),
                         [](const ::testing::TestParamInfo<Case>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace e2e
