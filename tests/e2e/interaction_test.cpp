// What a person does with the program: drags the divider, uses the buttons and the keyboard,
// and changes the colors in the "RGB Values" dialog.
#include <cstdlib>
#include <string>
#include <vector>

#include "program_test.h"
#include "theme/metrics.h"

namespace e2e {
namespace {

constexpr Rgb kWhite{255, 255, 255};

// Client-area points of the main window's layout at its start-up size (792 x 566).
constexpr int kPaneY = 300;                                    // a row through both panes
constexpr int kColorButtonX = 432 + 125, kButtonY = 516 + 13;  // centres of the buttons
constexpr int kCloseButtonX = 692 + 40;

class InteractionTest : public ProgramTest {
protected:
    // Starts the program and waits for its first paint; the main window, or a failed assertion.
    void start() {
        window_ = launch_main_window();
        ASSERT_TRUE(window_) << shot();
        ASSERT_TRUE(wait_until_ready(*window_)) << shot();
    }

    std::pair<int, int> at(int x, int y) const { return client_point(*window_, x, y); }

    Rgb wait_at(int x, int y, Rgb color) const {
        const auto [sx, sy] = at(x, y);
        return wait_for_pixel(sx, sy, color);
    }

    // Clicks the color button and waits for the dialog to show and take the keyboard: keys typed
    // before it has the focus would go to the main window.
    std::optional<XWindow> open_dialog() {
        const auto [x, y] = at(kColorButtonX, kButtonY);
        x_->click(x, y);
        return wait_for_dialog();
    }

    std::optional<XWindow> wait_for_dialog() {
        const auto dialog = x_->wait_for_window(kDialogTitle, kStartLimitMs);
        if (!dialog || !wait_until([&] { return x_->focus() == *dialog; }, kStartLimitMs)) return std::nullopt;
        return dialog;
    }

    // Clicks into a box at its left end, replaces its text by `value` and leaves the focus there.
    void type_into_box(XWindow dialog, int du_x, int du_y, const std::string& value) {
        const auto [x, y] = dialog_point(dialog, du_x + 4, du_y + 5);
        x_->click(x, y);
        ASSERT_TRUE(x_->tap({"Home"}));
        ASSERT_TRUE(x_->chord({"Shift_L", "End"}));
        ASSERT_TRUE(x_->tap(digits(value)));
    }
    static std::vector<std::string> digits(const std::string& value) {
        std::vector<std::string> keys;
        for (char c : value)
            keys.push_back(std::string(1, c));
        return keys;
    }

    // The main red box's list: the drop button is the box's right end (x 83, row 55 in dialog
    // units), and the list drops below the 21-pixel field.
    struct RedList {
        int right, top;  // the field's right end and the list's top, on the screen
    };
    RedList drop_red_list(XWindow dialog) {
        const auto [right, field_top] = dialog_point(dialog, 83, 55);
        x_->click(right - 10, field_top + 10);
        return RedList{right, field_top + 21};
    }
    // Just below the field the dialog's face shows until the list covers it.
    bool list_shows(const RedList& list) const {
        return x_->pixel(list.right - 30, list.top + 6) != x_->pixel(list.right + 20, list.top + 6);
    }

    // The tracking rectangle for divider position d has its left edge at d - 4, a dotted line
    // that inverts every other pixel: over a white pane one of two neighbouring rows turns dark.
    bool wait_for_tracking_rect_at(int d) const {
        const auto [x, y] = at(d - 4, kPaneY);
        return wait_until([&, x = x, y = y] { return x_->pixel(x, y) != kWhite || x_->pixel(x, y + 1) != kWhite; },
                          kStartLimitMs);
    }

    std::optional<XWindow> window_;
};

TEST_F(InteractionTest, DraggingTheDividerMovesThePanesOnRelease) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_EQ(wait_at(199, kPaneY, kDefaultMainColor), kDefaultMainColor) << shot();
    const auto [x0, y0] = at(200, kPaneY);
    const auto [x1, y1] = at(300, kPaneY);
    x_->drag(x0, y0, x1, y1);
    // The gap now lies at 298..301; the left pane reaches over where the gap was.
    EXPECT_EQ(wait_at(300, kPaneY, kDefaultMainColor), kDefaultMainColor) << shot();
    EXPECT_EQ(wait_at(199, kPaneY, kWhite), kWhite) << shot();
    EXPECT_EQ(wait_at(320, kPaneY, kWhite), kWhite) << shot();
}

// Moves that come faster than the program reads them reach it as one, so the pointer waits at
// the end of the range until the tracking rectangle shows there, then goes beyond it.
TEST_F(InteractionTest, DividerStopsAtTheEndOfItsRange) {
    ASSERT_NO_FATAL_FAILURE(start());
    const auto [x0, y0] = at(200, kPaneY);
    x_->move_pointer(x0, y0);
    x_->press();
    x_->move_pointer(at(500, kPaneY).first, y0);
    EXPECT_TRUE(wait_for_tracking_rect_at(500)) << shot();
    x_->move_pointer(at(700, kPaneY).first, y0);
    x_->release();
    EXPECT_EQ(wait_at(500, kPaneY, kDefaultMainColor), kDefaultMainColor) << shot();
    EXPECT_EQ(wait_at(490, kPaneY, kWhite), kWhite) << shot();
    EXPECT_EQ(wait_at(505, kPaneY, kWhite), kWhite) << shot();
}

TEST_F(InteractionTest, CloseButtonEndsTheProgramWithExitCode0) {
    ASSERT_NO_FATAL_FAILURE(start());
    const auto [x, y] = at(kCloseButtonX, kButtonY);
    x_->click(x, y);
    const Exit exit = program_.wait(kExitLimitMs);
    EXPECT_TRUE(exit.exited) << shot();
    EXPECT_TRUE(exited_with(exit, 0));
}

TEST_F(InteractionTest, TabThenReturnActsOnTheCloseButton) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(x_->tap({"Tab", "Return"}));
    const Exit exit = program_.wait(kExitLimitMs);
    EXPECT_TRUE(exit.exited) << shot();
    EXPECT_TRUE(exited_with(exit, 0));
}

TEST_F(InteractionTest, ReturnAtStartOpensTheColorDialog) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(x_->tap({"Return"}));
    EXPECT_TRUE(wait_for_dialog()) << shot();
}

TEST_F(InteractionTest, ColorDialogOpensCentredOnTheScreen) {
    ASSERT_NO_FATAL_FAILURE(start());
    const auto dialog = open_dialog();
    ASSERT_TRUE(dialog) << shot();
    const Rect r = x_->geometry(*dialog).value_or(Rect{});
    EXPECT_LE(std::abs(r.x + r.width / 2 - 512), 1) << shot();
    EXPECT_LE(std::abs(r.y + r.height / 2 - 384), 1);
}

// Input the program must ignore leaves no trace of its own, so these tests end with a step that
// only works if the ignored input really was ignored: the dialog is closed (Alt+F4 would have
// ended the program, had the dialog been gone) and opening it again proves the program is there.
TEST_F(InteractionTest, OwnerTakesNoInputWhileTheDialogRuns) {
    ASSERT_NO_FATAL_FAILURE(start());
    const auto dialog = open_dialog();
    ASSERT_TRUE(dialog) << shot();
    const auto [x, y] = at(kCloseButtonX, kButtonY);
    x_->click(x, y);
    // Closed by mouse, so the test does not depend on the keyboard's state after the click.
    const auto [box_x, box_y] = close_box_centre(*dialog, kDialogStyle, WS_EX_DLGMODALFRAME);
    x_->click(box_x, box_y);
    ASSERT_TRUE(wait_for_dialog_gone(*window_)) << shot();
    EXPECT_TRUE(open_dialog()) << "the click on the owner's Close button went through " << shot();
}

TEST_F(InteractionTest, EscapeKeepsTheDialogOpen) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(open_dialog()) << shot();
    ASSERT_TRUE(x_->tap({"Escape"}));
    ASSERT_TRUE(x_->chord({"Alt_L", "F4"}));
    ASSERT_TRUE(wait_for_dialog_gone(*window_)) << shot();
    EXPECT_TRUE(open_dialog()) << "Escape closed the dialog " << shot();
    EXPECT_EQ(wait_at(200, kPaneY, kDefaultMainColor), kDefaultMainColor) << shot();
}

// The focus starts in the main color's red box, which shows 236: End, three Backspaces and a 0
// make it 0 wherever the caret started, and Return submits.
TEST_F(InteractionTest, SubmittingANewRedRepaintsTheMainWindow) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(open_dialog()) << shot();
    ASSERT_TRUE(x_->tap({"End", "BackSpace", "BackSpace", "BackSpace", "0", "Return"}));
    EXPECT_TRUE(wait_for_dialog_gone(*window_)) << shot();
    const Rgb changed{0, 233, 216};
    EXPECT_EQ(wait_at(200, kPaneY, changed), changed) << shot();
    EXPECT_EQ(wait_at(100, kPaneY, kWhite), kWhite) << shot();
}

TEST_F(InteractionTest, ClickOnTheColorButtonOpensTheDialog) {
    ASSERT_NO_FATAL_FAILURE(start());
    const auto dialog = open_dialog();
    ASSERT_TRUE(dialog) << shot();
    EXPECT_TRUE(x_->is_viewable(*dialog));
}

// Tab walks the boxes in template order from the main red box: three Tabs reach the left red.
TEST_F(InteractionTest, TypedValuesTabbedIntoChangeTheLeftPane) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(x_->tap({"Return"}));
    ASSERT_TRUE(wait_for_dialog()) << shot();
    ASSERT_TRUE(x_->tap({"Tab", "Tab", "Tab"}));
    // Each box shows 255: End and three Backspaces empty it wherever the caret starts. (Shift is
    // kept out of this test: a Tab typed right after Shift+End arrives as Shift+Tab.)
    for (const char* value : {"10", "20", "30"}) {
        ASSERT_TRUE(x_->tap({"End", "BackSpace", "BackSpace", "BackSpace"}));
        ASSERT_TRUE(x_->tap(digits(value)));
        ASSERT_TRUE(x_->tap({"Tab"}));
    }
    ASSERT_TRUE(x_->tap({"Return"}));
    ASSERT_TRUE(wait_for_dialog_gone(*window_)) << shot();
    const Rgb changed{10, 20, 30};
    EXPECT_EQ(wait_at(100, kPaneY, changed), changed) << shot();
    EXPECT_EQ(wait_at(500, kPaneY, kWhite), kWhite) << "the right pane changed too " << shot();
    EXPECT_EQ(wait_at(200, kPaneY, kDefaultMainColor), kDefaultMainColor) << shot();
}

// The left column's boxes sit at x 140 in dialog units, at rows 55, 77 and 98.
TEST_F(InteractionTest, TypedValuesClickedIntoChangeTheLeftPane) {
    ASSERT_NO_FATAL_FAILURE(start());
    const auto dialog = open_dialog();
    ASSERT_TRUE(dialog) << shot();
    const std::pair<int, const char*> boxes[] = {{55, "200"}, {77, "100"}, {98, "0"}};
    for (const auto& [row, value] : boxes)
        ASSERT_NO_FATAL_FAILURE(type_into_box(*dialog, 140, row, value));
    ASSERT_TRUE(x_->tap({"Return"}));
    ASSERT_TRUE(wait_for_dialog_gone(*window_)) << shot();
    const Rgb changed{200, 100, 0};
    EXPECT_EQ(wait_at(100, kPaneY, changed), changed) << shot();
    EXPECT_EQ(wait_at(500, kPaneY, kWhite), kWhite) << shot();
}

// A pick from the main red box's list: it drops with the chosen 236 in view and room for three
// 13-pixel rows. Its scroll box is dragged to the top, so the first row shows 0.
TEST_F(InteractionTest, ListPickChangesTheMainColorAndTheHeaderText) {
    ASSERT_NO_FATAL_FAILURE(start());
    const auto dialog = open_dialog();
    ASSERT_TRUE(dialog) << shot();
    const RedList list = drop_red_list(*dialog);
    ASSERT_TRUE(wait_until([&] { return list_shows(list); }, kStartLimitMs)) << "no list dropped " << shot();
    x_->drag(list.right - 10, list.top + 23, list.right - 10, list.top - 30);
    x_->click(list.right - 35, list.top + 7);
    ASSERT_TRUE(wait_until([&] { return !list_shows(list); }, kStartLimitMs)) << "the list stayed down " << shot();
    ASSERT_TRUE(x_->tap({"Return"}));
    ASSERT_TRUE(wait_for_dialog_gone(*window_)) << shot();
    const Rgb main{0, 233, 216};
    EXPECT_EQ(wait_at(200, kPaneY, main), main) << shot();
    EXPECT_EQ(wait_at(3, 3, main), main) << "the header's background " << shot();
    EXPECT_TRUE(wait_for_header_text(*window_, Rgb{255, 22, 39})) << "the header's text " << shot();
}

// Another client may destroy any window (xdotool windowclose). The program hears it as the
// window's destruction, says nothing about the requests still on their way to it, and goes on.
TEST_F(InteractionTest, MainWindowDestroyedByAnotherClientEndsTheProgramQuietly) {
    ASSERT_NO_FATAL_FAILURE(start());
    x_->destroy_window(*window_);
    const Exit exit = program_.wait(kExitLimitMs);
    ASSERT_TRUE(exit.exited) << "the program runs on without its window " << shot();
    EXPECT_EQ(exit.code, 0) << to_string(exit);
    EXPECT_EQ(program_.stderr_text(), "");
}

TEST_F(InteractionTest, DialogDestroyedByAnotherClientGivesTheMainWindowItsInputBack) {
    ASSERT_NO_FATAL_FAILURE(start());
    const auto dialog = open_dialog();
    ASSERT_TRUE(dialog) << shot();
    x_->destroy_window(*dialog);
    ASSERT_TRUE(wait_for_dialog_gone(*window_)) << shot();
    EXPECT_TRUE(open_dialog()) << "the main window takes no input after the dialog " << shot();
    ASSERT_TRUE(x_->chord({"Alt_L", "F4"}));
    ASSERT_TRUE(wait_for_dialog_gone(*window_)) << shot();
    ASSERT_TRUE(x_->chord({"Alt_L", "F4"}));
    const Exit exit = program_.wait(kExitLimitMs);
    ASSERT_TRUE(exit.exited) << shot();
    EXPECT_EQ(exit.code, 0) << to_string(exit);
    EXPECT_EQ(program_.stderr_text(), "");
}

// A dropped list is the layer's own popup: destroyed from outside, it shows again in its place.
TEST_F(InteractionTest, DroppedListDestroyedByAnotherClientShowsAgain) {
    ASSERT_NO_FATAL_FAILURE(start());
    const auto dialog = open_dialog();
    ASSERT_TRUE(dialog) << shot();
    const RedList red = drop_red_list(*dialog);
    const auto dropped = [&] { return list_shows(red); };
    ASSERT_TRUE(wait_until(dropped, kStartLimitMs)) << "no list dropped " << shot();
    const std::vector<XWindow> windows = x_->top_level_windows();
    ASSERT_FALSE(windows.empty());
    const XWindow list = windows.back();
    ASSERT_NE(list, *dialog);
    x_->destroy_window(list);
    ASSERT_TRUE(wait_until([&] { return x_->top_level_windows().back() != list && dropped(); }, kStartLimitMs))
        << "the list did not come back " << shot();
    ASSERT_TRUE(x_->tap({"Escape"}));
    ASSERT_TRUE(wait_until([&] { return !dropped(); }, kStartLimitMs)) << "the list stayed down " << shot();
    EXPECT_EQ(program_.stderr_text(), "");
}

// Closing the dialog without Submit drops what was typed, and gives the main window its input back.
class DialogDismissTest : public InteractionTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DialogDismissTest, LeavesTheColorsAndEnablesTheMainWindow) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(x_->tap({"Return"}));
    const auto dialog = wait_for_dialog();
    ASSERT_TRUE(dialog) << shot();
    ASSERT_TRUE(x_->tap({"End", "BackSpace", "BackSpace", "BackSpace", "0"}));
    if (std::string(GetParam()) == "Alt+F4") {
        ASSERT_TRUE(x_->chord({"Alt_L", "F4"}));
    } else {
        const auto [x, y] = close_box_centre(*dialog, kDialogStyle, WS_EX_DLGMODALFRAME);
        x_->click(x, y);
    }
    ASSERT_TRUE(wait_for_dialog_gone(*window_)) << shot();
    EXPECT_EQ(wait_at(200, kPaneY, kDefaultMainColor), kDefaultMainColor) << shot();
    EXPECT_TRUE(wait_for_header_text(*window_, Rgb{19, 22, 39})) << shot();
    const auto [x, y] = at(kCloseButtonX, kButtonY);
    x_->click(x, y);
    const Exit exit = program_.wait(kExitLimitMs);
    EXPECT_TRUE(exit.exited) << "the main window takes no clicks after the dialog " << shot();
    EXPECT_TRUE(exited_with(exit, 0));
}

INSTANTIATE_TEST_SUITE_P(ByAltF4AndCloseBox, DialogDismissTest, ::testing::Values("Alt+F4", "close box"),
                         [](const auto& p) { return std::string(p.param[0] == 'A' ? "AltF4" : "CloseBox"); });

}  // namespace
}  // namespace e2e
