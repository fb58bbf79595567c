// The program on a dense screen: an X server of the test's own, 3840 x 2160, whose resources
// say Xft.dpi: 192, as a desktop set for a 4K monitor does. The program draws at twice the
// pixels with unchanged layout, and clicks at device positions act where they were drawn.
#include <cstdio>
#include <cstdlib>

#include "driver/png_writer.h"
#include "driver/xvfb_server.h"
#include "program_test.h"
#include "theme/metrics.h"

namespace e2e {
namespace {

constexpr int kCloseButtonX = 692 + 40, kButtonY = 516 + 13;  // the Close button's centre, client coordinates

class DenseScreenTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        std::string why;
        ASSERT_TRUE(server_.start(std::string(E2E_ARTIFACTS_DIR) + "/xvfb-dense", why, "3840x2160x24")) << why;
        dense_ = std::make_unique<XSession>(server_.display());
        ASSERT_TRUE(dense_->connected());
    }

    void TearDown() override {
        if (HasFailure() && dense_ && dense_->connected()) save(dense_->capture(), "failure");
        program_.kill_now();
        dense_.reset();
        ProgramTest::TearDown();
    }

    // Sets resources on the server, as xrdb does at a desktop's login.
    bool merge_resources(const std::string& lines) const {
        const std::string command = "DISPLAY=" + server_.display() + " xrdb -merge";
        FILE* pipe = popen(command.c_str(), "w");
        if (!pipe) return false;
        std::fputs(lines.c_str(), pipe);
        return pclose(pipe) == 0;
    }
    bool set_dpi(int dpi) const { return merge_resources("Xft.dpi: " + std::to_string(dpi) + "\n"); }

    std::optional<XWindow> start_main(const Program::Environment& changes = {{"GDK_SCALE", std::nullopt}}) {
        if (!launch(changes, server_.display())) return std::nullopt;
        auto main = dense_->wait_for_window(kMainTitle, kStartLimitMs);
        if (!main) ADD_FAILURE() << "no main window: " << program_.stderr_text();
        return main;
    }

    // The dialog opened by Return, and the first box's list dropped by F4: both rectangles.
    std::optional<std::pair<Rect, Rect>> dialog_and_list(XWindow main) {
        if (!wait_until([&] { return dense_->focus() == main; }, kStartLimitMs)) return std::nullopt;
        dense_->tap({"Return"});
        auto dialog = dense_->wait_for_window(kDialogTitle, kStartLimitMs);
        if (!dialog || !wait_until([&] { return dense_->focus() == *dialog; }, kStartLimitMs)) return std::nullopt;
        dense_->tap({"F4"});
        // The list is the top-level window shown on top that is neither of the two; the dialog
        // itself may only now be counted as shown, so it is no sign of the list.
        std::optional<XWindow> list;
        wait_until(
            [&] {
                std::vector<XWindow> shown = dense_->top_level_windows();
                if (!shown.empty() && shown.back() != *dialog && shown.back() != main) list = shown.back();
                return list.has_value();
            },
            kStartLimitMs);
        if (!list) return std::nullopt;
        return std::make_pair(dense_->geometry(*dialog).value_or(Rect{}), dense_->geometry(*list).value_or(Rect{}));
    }

    void save(const Image& image, const std::string& what) const {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        save_png(image, std::string(E2E_ARTIFACTS_DIR) + "/" + test->test_suite_name() + "." + test->name() + "-" +
                            what + ".png");
    }

    XvfbServer server_;
    std::unique_ptr<XSession> dense_;
};

TEST_F(DenseScreenTest, AtXftDpi192TheMainWindowIs1600By1200) {
    ASSERT_TRUE(set_dpi(192));
    const auto main = start_main();
    ASSERT_TRUE(main);
    const Rect outer = dense_->geometry(*main).value_or(Rect{});
    EXPECT_EQ(outer.width, 1600);
    EXPECT_EQ(outer.height, 1200);
    // Kept for a person to look at: the text is drawn at 22 pixels, not 11 enlarged.
    save(dense_->capture(), "main-window");
}

// GDK_SCALE, when it is a whole number, is what the user asked for, 1 included: it wins over
// Xft.dpi. Anything else is not a scale, and Xft.dpi chooses.
TEST_F(DenseScreenTest, GdkScaleWhenSetWinsOverXftDpi) {
    ASSERT_TRUE(set_dpi(192));
    const std::pair<std::optional<std::string>, int> cases[] = {{std::nullopt, 1600}, {"1", 800}, {"1.5", 1600}};
    for (const auto& [gdk_scale, width] : cases) {
        const auto main = start_main({{"GDK_SCALE", gdk_scale}});
        ASSERT_TRUE(main);
        EXPECT_EQ(dense_->geometry(*main).value_or(Rect{}).width, width)
            << "GDK_SCALE=" << gdk_scale.value_or("(unset)");
        program_.kill_now();
        ASSERT_TRUE(wait_until([&] { return !dense_->find_window(kMainTitle); }, kExitLimitMs));
    }
}

// The pointer shapes come from the theme at the size the user chose times the scale: the arrow
// over the window is twice as large at 192 DPI. XFixes shows the image the server uses.
TEST_F(DenseScreenTest, ThePointerIsTheChosenSizeTimesTheScale) {
    struct Case {
        const char* resources;
        int pixels;
    };
    const Case cases[] = {{"Xft.dpi: 96\n", 24}, {"Xft.dpi: 192\n", 48}, {"Xft.dpi: 192\nXcursor.size: 32\n", 64}};
    for (const Case& c : cases) {
        ASSERT_TRUE(merge_resources(c.resources));
        const auto main =
            start_main({{"GDK_SCALE", std::nullopt}, {"XCURSOR_SIZE", std::nullopt}, {"XCURSOR_THEME", "Adwaita"}});
        ASSERT_TRUE(main);
        const Rect outer = dense_->geometry(*main).value_or(Rect{});
        dense_->move_pointer(outer.x + outer.width / 4, outer.y + outer.height / 2);
        std::pair<int, int> size;
        wait_until(
            [&] {
                size = dense_->cursor_size().value_or(std::pair{0, 0});
                return size.first == c.pixels;
            },
            kStartLimitMs);
        EXPECT_EQ(size, std::pair(c.pixels, c.pixels)) << c.resources;
        program_.kill_now();
        ASSERT_TRUE(wait_until([&] { return !dense_->find_window(kMainTitle); }, kExitLimitMs));
        dense_->move_pointer(0, 0);
    }
}

// The desktop's settings change while the program runs (xrdb, as a settings dialog does): the
// window is drawn again at the new scale, twice the device size, the same logical geometry.
TEST_F(DenseScreenTest, AChangeOfXftDpiWhileRunningResizesTheWindow) {
    const auto main = start_main();
    ASSERT_TRUE(main);
    ASSERT_TRUE(wait_until([&] { return dense_->geometry(*main).value_or(Rect{}).width == 800; }, kStartLimitMs));
    ASSERT_TRUE(set_dpi(192));
    EXPECT_TRUE(wait_until(
        [&] {
            const Rect outer = dense_->geometry(*main).value_or(Rect{});
            return outer.width == 1600 && outer.height == 1200;
        },
        kStartLimitMs))
        << "the window stayed " << dense_->geometry(*main).value_or(Rect{}).width << " wide";
}

TEST_F(DenseScreenTest, TheCloseButtonsDevicePositionClosesTheProgramWithCode0) {
    ASSERT_TRUE(set_dpi(192));
    const auto main = start_main();
    ASSERT_TRUE(main);
    const Rect outer = dense_->geometry(*main).value_or(Rect{});
    const RECT insets = plat::theme::nonclient_insets(kMainStyle, 0);
    // Logical client coordinates to device pixels: twice the offset from the window's corner.
    const int x = outer.x + 2 * (insets.left + kCloseButtonX), y = outer.y + 2 * (insets.top + kButtonY);
    ASSERT_TRUE(wait_until([&] { return dense_->focus() == *main; }, kStartLimitMs));
    dense_->click(x, y);
    const Exit exit = program_.wait(kExitLimitMs);
    EXPECT_TRUE(exit.exited);
    EXPECT_EQ(exit.code, 0) << to_string(exit) << "\n" << program_.stderr_text();
}

// The list of the dialog's first box drops where it does at 96 DPI, every offset and size
// doubled: under its box, not at the logical position taken for a device one.
TEST_F(DenseScreenTest, TheDialogsListDropsUnderItsBoxAtTwiceTheOffsets) {
    auto main = start_main();
    ASSERT_TRUE(main);
    const auto normal = dialog_and_list(*main);
    ASSERT_TRUE(normal) << program_.stderr_text();
    program_.kill_now();
    ASSERT_TRUE(wait_until([&] { return !dense_->find_window(kMainTitle); }, kExitLimitMs));

    ASSERT_TRUE(set_dpi(192));
    main = start_main();
    ASSERT_TRUE(main);
    const auto dense = dialog_and_list(*main);
    ASSERT_TRUE(dense) << program_.stderr_text();
    save(dense_->capture(), "list-dropped");

    const auto& [dialog1, list1] = *normal;
    const auto& [dialog2, list2] = *dense;
    EXPECT_EQ(dialog2.width, 2 * dialog1.width);
    EXPECT_EQ(dialog2.height, 2 * dialog1.height);
    EXPECT_EQ(list2.x - dialog2.x, 2 * (list1.x - dialog1.x));
    EXPECT_EQ(list2.y - dialog2.y, 2 * (list1.y - dialog1.y));
    EXPECT_EQ(list2.width, 2 * list1.width);
    EXPECT_EQ(list2.height, 2 * list1.height);
}

}  // namespace
}  // namespace e2e
