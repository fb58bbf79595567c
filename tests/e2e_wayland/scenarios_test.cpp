// What a person does with the program on a Wayland desktop: the window and its first frame, the
// divider, the dialog and its lists, typed values, the clipboard and the ways to close.

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "driver/wait.h"
#include "theme/metrics.h"
#include "wayland_test.h"

namespace e2e {
namespace {

// Client-area points of the main window's layout at its start-up size (792 x 566).
constexpr int kPaneY = 300;                                    // a row through both panes
constexpr int kColorButtonX = 432 + 125, kButtonY = 516 + 13;  // centres of the buttons
constexpr int kCloseButtonX = 692 + 40;
constexpr int kFieldHeight = 21;  // a combo box's field

class ScenarioTest : public WaylandTest {
protected:
    void start() {
        window_ = launch_main_window();
        ASSERT_TRUE(window_);
    }

    std::pair<int, int> at(int x, int y) const { return client_point(*window_, x, y); }
    Rgb wait_at(int x, int y, Rgb color) const {
        const auto [sx, sy] = at(x, y);
        return wait_for_pixel(sx, sy, color);
    }

    // Starts the program and opens the dialog with a click on its button.
    void open_dialog() {
        ASSERT_NO_FATAL_FAILURE(start());
        const auto [x, y] = at(kColorButtonX, kButtonY);
        click(x, y);
        dialog_ = wait_for_window(kDialogTitle);
        ASSERT_TRUE(dialog_) << shot();
    }

    // Screen point of a point given in dialog units, from the client size the template's
    // 307 x 163 units were given.
    std::pair<int, int> dialog_point(const View& dialog, int du_x, int du_y) const {
        const RECT in = plat::theme::nonclient_insets(kDialogStyle, WS_EX_DLGMODALFRAME);
        const int width = dialog.rect.width - in.left - in.right, height = dialog.rect.height - in.top - in.bottom;
        const int cx = base_unit(width, 307, 4), cy = base_unit(height, 163, 8);
        return {dialog.rect.x + in.left + scaled(du_x, cx, 4), dialog.rect.y + in.top + scaled(du_y, cy, 8)};
    }
    static int scaled(int units, int base, int per) { return (units * base + per / 2) / per; }
    static int base_unit(int pixels, int units, int per) {
        for (int base = 1; base < 64; ++base)
            if (scaled(units, base, per) >= pixels) return base;
        return 0;
    }

    // Clicks into the dialog's box at (du_x, du_y) and selects all it shows.
    void select_box_text(int du_x, int du_y) {
        const auto [x, y] = dialog_point(*dialog_, du_x + 4, du_y + 5);
        click(x, y);
        ASSERT_TRUE(x_->tap({"Home"}));
        ASSERT_TRUE(x_->chord({"Shift_L", "End"}));
    }

    // Selects all a box shows and types `value` over it.
    void type_into_box(int du_x, int du_y, const std::string& value) {
        ASSERT_NO_FATAL_FAILURE(select_box_text(du_x, du_y));
        std::vector<std::string> keys;
        for (char c : value)
            keys.emplace_back(1, c);
        ASSERT_TRUE(x_->tap(keys));
    }

    void click_submit() {
        const auto [x, y] = dialog_point(*dialog_, 241 + 30, 140 + 8);
        click(x, y);
    }

    // Waits until the dialog has gone and moves the pointer out of the pixels read next.
    void wait_until_dialog_gone() {
        ASSERT_TRUE(wait_for_window_gone(kDialogTitle)) << shot();
        park_pointer();
    }
    // Return presses the dialog's default button, which applies the values and ends it.
    void submit_by_return() {
        ASSERT_TRUE(x_->tap({"Return"}));
        ASSERT_NO_FATAL_FAILURE(wait_until_dialog_gone());
    }

    Exit wait_for_exit() { return program_.wait(kExitLimitMs); }

    // Starts the misbehaving clipboard client in `role` and waits until it has done its part.
    void start_clipboard_client(Program& client, const std::string& role, const std::string& text = "") {
        Program::Environment env = weston_.session_environment();
        env["E2E_CLIPBOARD_ROLE"] = role;
        env["E2E_CLIPBOARD_TEXT"] = text;
        ASSERT_TRUE(client.start(E2E_CLIPBOARD_CLIENT, env));
        ASSERT_TRUE(wait_until([&] { return client.stderr_text().find("ready") != std::string::npos; }, kStartLimitMs))
            << role << ": " << client.stderr_text();
    }

    std::optional<View> window_;
    std::optional<View> dialog_;  // the dialog open_dialog() opened
};

TEST_F(ScenarioTest, WindowShowsItsFirstFrameWithTitleAndAppId) {
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(window_->app_id, "vandrell");
    EXPECT_EQ(window_->rect.width, 800);
    EXPECT_EQ(window_->rect.height, 600);
    EXPECT_EQ(wait_at(100, kPaneY, kWhite), kWhite) << shot();
    EXPECT_EQ(wait_at(3, 3, kDefaultMainColor), kDefaultMainColor) << "the header band " << shot();
}

TEST_F(ScenarioTest, DraggingTheDividerMovesThePanesOnRelease) {
    ASSERT_NO_FATAL_FAILURE(start());
    const auto [x0, y0] = at(200, kPaneY);
    const auto [x1, y1] = at(300, kPaneY);
    x_->drag(x0, y0, x1, y1);
    park_pointer();
    EXPECT_EQ(wait_at(300, kPaneY, kDefaultMainColor), kDefaultMainColor) << shot();
    EXPECT_EQ(wait_at(199, kPaneY, kWhite), kWhite) << shot();
    EXPECT_EQ(wait_at(320, kPaneY, kWhite), kWhite) << shot();
}

TEST_F(ScenarioTest, ReturnOpensTheColorDialog) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(x_->tap({"Return"}));
    const auto dialog = wait_for_window(kDialogTitle);
    ASSERT_TRUE(dialog) << shot();
    EXPECT_EQ(dialog->app_id, "vandrell");
}

TEST_F(ScenarioTest, ClickOnTheColorButtonOpensTheDialog) {
    ASSERT_NO_FATAL_FAILURE(open_dialog());
}

// The main red box spans 45..83 dialog units across from row 55; its list drops as a popup whose
// top-left corner is the field's bottom-left, wherever weston put the dialog.
TEST_F(ScenarioTest, ComboListDropsRightUnderItsBox) {
    ASSERT_NO_FATAL_FAILURE(open_dialog());
    const auto [left, top] = dialog_point(*dialog_, 45, 55);
    const auto [right, ignored] = dialog_point(*dialog_, 83, 55);
    click(right - 8, top + 10);
    std::vector<View> popups;
    // The scene graph may list the popup before it has a place: wait for the place.
    const auto placed = [&] {
        popups = weston_.popups();
        return !popups.empty() && popups.front().rect.width > 0;
    };
    ASSERT_TRUE(wait_until(placed, kStartLimitMs)) << shot();
    EXPECT_EQ(popups.front().rect.x, left) << shot();
    EXPECT_EQ(popups.front().rect.y, top + kFieldHeight);
    EXPECT_EQ(popups.front().rect.width, right - left);
    // A pick closes the list and shows in the box.
    click(left + 10, top + kFieldHeight + 7);
    EXPECT_TRUE(wait_until([&] { return weston_.popups().empty(); }, kExitLimitMs)) << "the list stayed " << shot();
}

// The left column's boxes sit at x 140 in dialog units, at rows 55, 77 and 98.
TEST_F(ScenarioTest, TypedValuesAndSubmitRecolourTheLeftPane) {
    ASSERT_NO_FATAL_FAILURE(open_dialog());
    const std::pair<int, const char*> boxes[] = {{55, "200"}, {77, "100"}, {98, "0"}};
    for (const auto& [row, value] : boxes)
        ASSERT_NO_FATAL_FAILURE(type_into_box(140, row, value));
    click_submit();
    ASSERT_NO_FATAL_FAILURE(wait_until_dialog_gone());
    const Rgb changed{200, 100, 0};
    EXPECT_EQ(wait_at(100, kPaneY, changed), changed) << shot();
    EXPECT_EQ(wait_at(500, kPaneY, kWhite), kWhite) << shot();
    EXPECT_EQ(wait_at(200, kPaneY, kDefaultMainColor), kDefaultMainColor) << shot();
}

// Copy the main red box's 236 and paste it over the left red box's 255.
TEST_F(ScenarioTest, CopyAndPasteBetweenTwoBoxes) {
    ASSERT_NO_FATAL_FAILURE(open_dialog());
    ASSERT_NO_FATAL_FAILURE(select_box_text(45, 55));
    ASSERT_TRUE(x_->chord({"Control_L", "c"}));
    ASSERT_NO_FATAL_FAILURE(select_box_text(140, 55));
    ASSERT_TRUE(x_->chord({"Control_L", "v"}));
    ASSERT_NO_FATAL_FAILURE(submit_by_return());
    const Rgb changed{236, 255, 255};
    EXPECT_EQ(wait_at(100, kPaneY, changed), changed) << shot();
}

// Wayland leaves key repeat to the client: a held Backspace empties the box that shows 236, so
// the 5 typed after it makes the main red 5 (one Backspace alone would leave 235).
TEST_F(ScenarioTest, AHeldKeyRepeats) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(x_->tap({"Return"}));
    ASSERT_TRUE(wait_for_window(kDialogTitle)) << shot();
    ASSERT_TRUE(x_->tap({"End"}));
    ASSERT_TRUE(x_->key_down("BackSpace"));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // weston repeats after 400 ms
    ASSERT_TRUE(x_->key_up("BackSpace"));
    ASSERT_TRUE(x_->tap({"5"}));
    ASSERT_NO_FATAL_FAILURE(submit_by_return());
    const Rgb changed{5, 233, 216};
    EXPECT_EQ(wait_at(200, kPaneY, changed), changed) << shot();
}

// The clipboard with another client: wl-copy offers text the program pastes, and wl-paste reads
// what the program copied.
TEST_F(ScenarioTest, PastesWhatAnotherClientCopied) {
    ASSERT_NO_FATAL_FAILURE(open_dialog());
    ASSERT_EQ(weston_.run_client("wl-copy 77 >/dev/null"), "");
    ASSERT_NO_FATAL_FAILURE(select_box_text(140, 55));
    ASSERT_TRUE(x_->chord({"Control_L", "v"}));
    ASSERT_NO_FATAL_FAILURE(submit_by_return());
    const Rgb changed{77, 255, 255};
    EXPECT_EQ(wait_at(100, kPaneY, changed), changed) << shot();
}

TEST_F(ScenarioTest, AnotherClientPastesWhatTheProgramCopied) {
    ASSERT_NO_FATAL_FAILURE(open_dialog());
    ASSERT_NO_FATAL_FAILURE(select_box_text(45, 55));
    ASSERT_TRUE(x_->chord({"Control_L", "c"}));
    std::string pasted;
    EXPECT_TRUE(wait_until([&] { return (pasted = weston_.run_client("wl-paste -n")) == "236"; }, kStartLimitMs))
        << "wl-paste read \"" << pasted << "\" " << shot();
}

// A client that asks for the program's copy and never reads it (its pipe is full from the
// start) holds up neither the program nor the client that pastes after it, and its pipe is
// closed once it has gone.
TEST_F(ScenarioTest, ClientThatNeverReadsTheCopyHoldsUpNothing) {
    ASSERT_NO_FATAL_FAILURE(open_dialog());
    ASSERT_NO_FATAL_FAILURE(select_box_text(45, 55));
    ASSERT_TRUE(x_->chord({"Control_L", "c"}));
    std::string pasted;
    ASSERT_TRUE(wait_until([&] { return (pasted = weston_.run_client("wl-paste -n")) == "236"; }, kStartLimitMs))
        << "wl-paste read \"" << pasted << "\" " << shot();
    const size_t before = open_descriptors(program_.pid());
    Program reader;
    ASSERT_NO_FATAL_FAILURE(start_clipboard_client(reader, "stuck-reader"));
    EXPECT_TRUE(wait_until([&] { return open_descriptors(program_.pid()) > before; }, kStartLimitMs))
        << "the program holds no pipe for the reader";
    EXPECT_EQ(weston_.run_client("wl-paste -n"), "236") << "the next client to paste";
    ASSERT_NO_FATAL_FAILURE(type_into_box(140, 55, "77"));
    ASSERT_NO_FATAL_FAILURE(submit_by_return());
    const Rgb changed{77, 255, 255};
    EXPECT_EQ(wait_at(100, kPaneY, changed), changed) << "the program stopped answering " << shot();
    reader.kill_now();
    EXPECT_TRUE(wait_until([&] { return open_descriptors(program_.pid()) <= before; }, kStartLimitMs))
        << "the reader's pipe stayed open";
}

// An owner that sends part of its text and never ends it: the paste gives up with nothing rather
// than with the part, and the box keeps its selection for the key typed next.
TEST_F(ScenarioTest, PasteFromAnOwnerThatNeverFinishesPastesNothing) {
    ASSERT_NO_FATAL_FAILURE(open_dialog());
    Program owner;
    ASSERT_NO_FATAL_FAILURE(start_clipboard_client(owner, "stalling-owner", "99"));
    ASSERT_NO_FATAL_FAILURE(select_box_text(140, 55));
    ASSERT_TRUE(x_->chord({"Control_L", "v"}));
    ASSERT_TRUE(x_->tap({"7"}));
    ASSERT_NO_FATAL_FAILURE(submit_by_return());
    const Rgb changed{7, 255, 255};
    EXPECT_EQ(wait_at(100, kPaneY, changed), changed) << shot();
}

// The caption drag is the compositor's interactive move: the window goes where the pointer takes
// it, and the program still takes clicks at its new place.
TEST_F(ScenarioTest, DraggingTheCaptionMovesTheWindow) {
    ASSERT_NO_FATAL_FAILURE(start());
    const Rect before = window_->rect;
    const int x = before.x + 300, y = before.y + 10;
    x_->move_pointer(x, y);
    x_->press();
    // The move has begun when weston's shell shows its own cursor for it.
    ASSERT_TRUE(wait_until(
        [&] {
            for (const View& v : weston_.views())
                if (v.role == "wl_pointer-cursor") return v.pid != program_.pid();
            return false;
        },
        kStartLimitMs))
        << "no move started " << shot();
    for (int step = 1; step <= 10; ++step)
        x_->move_pointer(x + step * 6, y + step * 4);
    x_->release();
    std::optional<View> moved;
    EXPECT_TRUE(wait_until(
        [&] {
            moved = weston_.window(kMainTitle);
            return moved && moved->rect.x == before.x + 60 && moved->rect.y == before.y + 40;
        },
        kStartLimitMs))
        << "at " << (moved ? moved->rect.x : -1) << "," << (moved ? moved->rect.y : -1) << " " << shot();
    window_ = moved;
    const auto [cx, cy] = at(kCloseButtonX, kButtonY);
    click(cx, cy);
    EXPECT_EQ(wait_for_exit().code, 0) << shot();
}

// The maximise box asks the compositor, which sizes the window to its output; the layout follows
// (the Close button keeps its place at the bottom right), and the restore box gives the old size.
TEST_F(ScenarioTest, MaximiseAndRestoreGoThroughTheCompositor) {
    ASSERT_NO_FATAL_FAILURE(start());
    const RECT box = plat::theme::caption_parts(window_->rect.width, kMainStyle, 0).maximize_box;
    click(window_->rect.x + (box.left + box.right) / 2, window_->rect.y + (box.top + box.bottom) / 2);
    std::optional<View> big;
    ASSERT_TRUE(wait_until(
        [&] {
            return (big = weston_.window(kMainTitle)) && big->rect.width == 1024 && big->rect.height == kOutputHeight;
        },
        kStartLimitMs))
        << shot();
    window_ = big;
    park_pointer();
    // The main color fills the band between the panes and the buttons of the bigger client area.
    const RECT in = plat::theme::nonclient_insets(kMainStyle | WS_MAXIMIZE, 0);
    const int client_width = 1024 - in.left - in.right, client_height = kOutputHeight - in.top - in.bottom;
    EXPECT_EQ(wait_for_pixel(in.left + client_width - 5, in.top + client_height - 60, kDefaultMainColor),
              kDefaultMainColor)
        << shot();
    const RECT restore = plat::theme::caption_parts(1024, kMainStyle | WS_MAXIMIZE, 0).maximize_box;
    click((restore.left + restore.right) / 2, (restore.top + restore.bottom) / 2);
    std::optional<View> normal;
    EXPECT_TRUE(wait_until(
        [&] {
            return (normal = weston_.window(kMainTitle)) && normal->rect.width == 800 && normal->rect.height == 600;
        },
        kStartLimitMs))
        << shot();
}

// The minimise box hides the window; weston's switcher (Super+Tab) shows it again and gives it
// the keyboard, and from then on it answers clicks as before.
TEST_F(ScenarioTest, AWindowBroughtBackFromMinimisedAnswersClicks) {
    ASSERT_NO_FATAL_FAILURE(start());
    const RECT box = plat::theme::caption_parts(window_->rect.width, kMainStyle, 0).minimize_box;
    click(window_->rect.x + (box.left + box.right) / 2, window_->rect.y + (box.top + box.bottom) / 2);
    ASSERT_TRUE(wait_until([&] { return !weston_.window(kMainTitle); }, kStartLimitMs)) << shot();
    ASSERT_TRUE(x_->chord({"Super_L", "Tab"}));
    ASSERT_TRUE(wait_until([&] { return (window_ = weston_.window(kMainTitle)).has_value(); }, kStartLimitMs))
        << shot();
    const auto [x, y] = at(kColorButtonX, kButtonY);
    click(x, y);
    EXPECT_TRUE(wait_for_window(kDialogTitle)) << "the click on the color button was lost " << shot();
}

// Each way to close the main window ends the program with 0.
class ClosePathTest : public ScenarioTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ClosePathTest, EndsTheProgramWithExitCode0) {
    ASSERT_NO_FATAL_FAILURE(start());
    const std::string how = GetParam();
    if (how == "CloseButton") {
        const auto [x, y] = at(kCloseButtonX, kButtonY);
        click(x, y);
    } else if (how == "CloseBox") {
        const auto [x, y] = close_box_centre(*window_, kMainStyle, 0);
        click(x, y);
    } else {
        ASSERT_TRUE(x_->chord({"Alt_L", "F4"}));
    }
    const Exit exit = wait_for_exit();
    EXPECT_TRUE(exit.exited) << shot();
    EXPECT_EQ(exit.code, 0) << to_string(exit) << "\n" << program_.stderr_text();
}

INSTANTIATE_TEST_SUITE_P(Ways, ClosePathTest, ::testing::Values("CloseButton", "CloseBox", "AltF4"),
                         [](const auto& p) { return std::string(p.param); });

}  // namespace
}  // namespace e2e
