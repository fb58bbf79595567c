// The signals a desktop session sends when it ends (logout, `systemctl --user stop`, a package
// upgrade, Ctrl+C in a terminal) end the program with code 0 whatever the user has open.
#include <signal.h>

#include <ostream>
#include <string>
#include <vector>

#include "program_test.h"

namespace e2e {
namespace {

constexpr int kPaneY = 300;  // a client row through both panes

enum class Open { MainWindow, Dialog, DroppedList, DividerDrag };

struct SessionEnd {
    const char* name;
    int signal;
    Open open;
};

void PrintTo(const SessionEnd& end, std::ostream* out) {
    *out << end.name;
}

class SessionEndTest : public ProgramTest, public ::testing::WithParamInterface<SessionEnd> {
protected:
    // Waits until the screen differs from `before`: what the last input opened has been drawn.
    bool wait_for_change(const Image& before) const {
        return wait_until([&] { return x_->capture().pixels != before.pixels; }, kStartLimitMs);
    }

    void open(XWindow main_window, Open what) {
        if (what == Open::MainWindow) return;
        if (what == Open::DividerDrag) {
            const Image before = x_->capture();
            const auto [x, y] = client_point(main_window, 200, kPaneY);
            x_->move_pointer(x, y);
            x_->press();
            x_->move_pointer(x + 80, y);
            ASSERT_TRUE(wait_for_change(before)) << "no tracking rectangle " << shot();
            return;
        }
        ASSERT_TRUE(x_->tap({"Return"}));
        const auto dialog = x_->wait_for_window(kDialogTitle, kStartLimitMs);
        ASSERT_TRUE(dialog) << shot();
        ASSERT_TRUE(wait_until([&] { return x_->focus() == *dialog; }, kStartLimitMs)) << shot();
        if (what != Open::DroppedList) return;
        const Image before = x_->capture();
        ASSERT_TRUE(x_->tap({"F4"}));
        ASSERT_TRUE(wait_for_change(before)) << "no list dropped " << shot();
    }
};

TEST_P(SessionEndTest, EndsTheProgramWithCode0) {
    const auto window = launch_main_window();
    ASSERT_TRUE(window) << shot();
    ASSERT_TRUE(wait_until_ready(*window)) << shot();
    ASSERT_NO_FATAL_FAILURE(open(*window, GetParam().open));
    ASSERT_EQ(kill(program_.pid(), GetParam().signal), 0);
    const Exit exit = program_.wait(kExitLimitMs);
    x_->release();
    EXPECT_TRUE(exit.exited) << "the program is still running " << shot();
    EXPECT_EQ(exit.code, 0) << to_string(exit) << "\n" << program_.stderr_text();
}

INSTANTIATE_TEST_SUITE_P(Signals, SessionEndTest,
                         ::testing::Values(SessionEnd{"TermWithTheMainWindow", SIGTERM, Open::MainWindow},
                                           SessionEnd{"TermWithTheDialog", SIGTERM, Open::Dialog},
                                           SessionEnd{"TermWithAListDropped", SIGTERM, Open::DroppedList},
                                           SessionEnd{"TermDuringADividerDrag", SIGTERM, Open::DividerDrag},
                                           SessionEnd{"IntWithTheDialog", SIGINT, Open::Dialog},
                                           SessionEnd{"HupWithTheDialog", SIGHUP, Open::Dialog}),
                         [](const ::testing::TestParamInfo<SessionEnd>& end) { return std::string(end.param.name); });

}  // namespace
}  // namespace e2e
