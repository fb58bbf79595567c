// The screen changes size while the program runs, as display settings (RandR) change it: a
// maximised window fills the new screen at once, a normal one stays where it is, and the dialog
// opened afterwards is centred on the new screen. Each test has an X server of its own, which
// starts at the largest size used, since Xvfb cannot grow beyond it.
#include <cstdlib>
#include <ostream>
#include <string>

#include "driver/desktop.h"
#include "driver/wait.h"
#include "driver/xvfb_server.h"
#include "program_test.h"

namespace e2e {
namespace {

struct ScreenChange {
    const char* name;
    bool maximised;
    int from_width, from_height;  // the screen the program starts on
    int to_width, to_height;      // the screen it is changed to while it runs
};

void PrintTo(const ScreenChange& c, std::ostream* out) {
    *out << c.name;
}

const ScreenChange kChanges[] = {
    {"MaximisedWhenTheScreenGrows", true, 1024, 768, 1600, 1200},
    {"MaximisedWhenTheScreenShrinks", true, 1600, 1200, 1024, 768},
    {"NormalWhenTheScreenGrows", false, 1024, 768, 1600, 1200},
    {"NormalWhenTheScreenShrinks", false, 1600, 1200, 800, 600},
};

std::string describe(const Rect& r) {
    return std::to_string(r.width) + "x" + std::to_string(r.height) + "+" + std::to_string(r.x) + "+" +
           std::to_string(r.y);
}

class ScreenChangeTest : public ProgramTest, public ::testing::WithParamInterface<ScreenChange> {
protected:
    bool needs_x_server() const override { return false; }

    void SetUp() override {
        const ScreenChange& c = GetParam();
        std::string why;
        ASSERT_TRUE(server_.start(std::string(E2E_ARTIFACTS_DIR) + "/xvfb-" + c.name, why, "1600x1200x24")) << why;
        display_ = server_.display();
        x_ = std::make_unique<XSession>(display_);
        ASSERT_TRUE(x_->connected());
        if (c.from_width != 1600 || c.from_height != 1200) {
            ASSERT_TRUE(resize_screen(display_, c.from_width, c.from_height));
        }
        ASSERT_EQ(describe(x_->screen()), describe(Rect{0, 0, c.from_width, c.from_height}));
    }

    void TearDown() override {
        ProgramTest::TearDown();
        x_.reset();  // before its server goes
        server_.stop();
    }

    bool wait_for_geometry(XWindow window, const Rect& want) const {
        return wait_until([&] { return x_->geometry(window) == want; }, kStartLimitMs);
    }

    void maximise(XWindow window) {
        ASSERT_TRUE(x_->chord({"Alt_L", "space"}));
        ASSERT_TRUE(wait_until([&] { return x_->top_level_windows().size() > 1; }, kStartLimitMs)) << shot();
        ASSERT_TRUE(x_->tap({"x"}));  // the system menu's Maximize
        ASSERT_TRUE(wait_for_geometry(window, x_->screen())) << shot();
    }

    XvfbServer server_;
};

TEST_P(ScreenChangeTest, WindowsFollowTheNewScreen) {
    const ScreenChange& c = GetParam();
    const auto window = launch_main_window();
    ASSERT_TRUE(window) << shot();
    ASSERT_TRUE(wait_until_ready(*window)) << shot();
    if (c.maximised) {
        ASSERT_NO_FATAL_FAILURE(maximise(*window));
    }
    const Rect before = x_->geometry(*window).value_or(Rect{});

    ASSERT_TRUE(resize_screen(display_, c.to_width, c.to_height));
    const Rect screen{0, 0, c.to_width, c.to_height};
    ASSERT_EQ(describe(x_->screen()), describe(screen));
    const Rect want = c.maximised ? screen : before;
    EXPECT_TRUE(wait_for_geometry(*window, want))
        << describe(x_->geometry(*window).value_or(Rect{})) << " instead of " << describe(want) << " " << shot();
    if (c.maximised) {
        EXPECT_TRUE(wait_until_ready(*window)) << "the window is not drawn at its new size " << shot();
    }

    ASSERT_TRUE(x_->tap({"Return"}));  // the color button opens the dialog
    const auto dialog = x_->wait_for_window(kDialogTitle, kStartLimitMs);
    ASSERT_TRUE(dialog) << shot();
    ASSERT_TRUE(wait_until([&] { return x_->focus() == *dialog; }, kStartLimitMs)) << shot();
    const Rect d = x_->geometry(*dialog).value_or(Rect{});
    EXPECT_LE(std::abs(d.x - (c.to_width - d.width) / 2), 1) << describe(d) << " " << shot();
    EXPECT_LE(std::abs(d.y - (c.to_height - d.height) / 2), 1) << describe(d);

    ASSERT_TRUE(x_->tap({"Return"}));  // Submit
    ASSERT_TRUE(wait_for_dialog_gone(*window)) << shot();
    ASSERT_TRUE(x_->chord({"Alt_L", "F4"}));
    EXPECT_TRUE(exited_with(program_.wait(kExitLimitMs), 0));
}

INSTANTIATE_TEST_SUITE_P(RandR, ScreenChangeTest, ::testing::ValuesIn(kChanges),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace e2e
