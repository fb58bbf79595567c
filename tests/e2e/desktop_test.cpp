// The program on a desktop: under no window manager and under real ones from Debian, with other
// clients that own and ask for the selections, another keyboard layout, and a display without
// MIT-SHM. Each test gets an X server of its own, so a manager, a layout or a selection left
// behind never reaches the next test.
#include <unistd.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "driver/desktop.h"
#include "driver/xvfb_server.h"
#include "program_test.h"
#include "theme/metrics.h"

namespace e2e {
namespace {

namespace theme = plat::theme;

constexpr int kPaneGapX = 200, kPaneY = 300;

bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

std::string joined(const std::vector<std::string>& list) {
    std::string text;
    for (const std::string& item : list)
        text += (text.empty() ? "" : " ") + item;
    return text;
}

// A server of the test's own, and on it the window manager `manager` names ("none": no manager).
class DesktopFixture : public ProgramTest {
protected:
    void SetUp() override {}  // each suite starts its desktop in its own SetUp
    void TearDown() override {
        ProgramTest::TearDown();
        x_.reset();  // before its server goes
        manager_.stop();
        server_.stop();
    }

    void start_server(const std::string& options = {}) {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "." + test->name();
        std::replace(name.begin(), name.end(), '/', '.');
        state_dir_ = std::string(E2E_ARTIFACTS_DIR) + "/" + name;
        std::string why;
        ASSERT_TRUE(server_.start(state_dir_, why, {}, options)) << why;
        display_ = server_.display();
        x_ = std::make_unique<XSession>(display_);
        ASSERT_TRUE(x_->connected()) << "cannot connect to " << display_;
    }

    void start_manager(const std::string& manager) {
        if (manager == "none") return;
        std::string why;
        ASSERT_TRUE(manager_.start(manager, display_, state_dir_ + "/" + manager + ".log", why)) << why;
    }

    // Starts the program and waits for its first paint and the keyboard focus.
    void start() {
        window_ = launch_main_window();
        ASSERT_TRUE(window_) << shot();
        ASSERT_TRUE(wait_until_ready(*window_)) << shot();
    }

    // Return acts on the color button, which looks focused at start.
    std::optional<XWindow> open_dialog() {
        if (!x_->tap({"Return"})) return std::nullopt;
        const auto dialog = x_->wait_for_window(kDialogTitle, kStartLimitMs);
        if (!dialog || !wait_until([&] { return x_->focus() == *dialog; }, kStartLimitMs)) return std::nullopt;
        return dialog;
    }

    Rgb wait_at(int x, int y, Rgb color) const {
        const auto [sx, sy] = client_point(*window_, x, y);
        return wait_for_pixel(sx, sy, color);
    }

    // The main red box shows 236 when the dialog opens: End and three Backspaces empty it.
    bool empty_main_red_box() { return x_->tap({"End", "BackSpace", "BackSpace", "BackSpace"}); }

    // Points in the dialog: the main red box's field and the Submit button.
    std::pair<int, int> main_red_field(XWindow dialog) const { return dialog_point(dialog, 45 + 8, 55 + 5); }
    std::pair<int, int> submit_button(XWindow dialog) const { return dialog_point(dialog, 241 + 30, 140 + 8); }

    // Submitting a new main red shows in the gap between the panes.
    void expect_main_red(XWindow dialog, uint8_t red) {
        ASSERT_TRUE(x_->tap({"Return"}));
        ASSERT_TRUE(wait_for_dialog_gone(*window_)) << shot();
        const Rgb changed{red, 233, 216};
        EXPECT_EQ(wait_at(kPaneGapX, kPaneY, changed), changed) << shot();
    }

    std::vector<std::string> state_of(XWindow window) const { return x_->atom_names(window, "_NET_WM_STATE"); }

    std::pair<int, int> caption_box_centre(XWindow window, RECT theme::CaptionParts::*box) const {
        const Rect outer = x_->geometry(window).value_or(Rect{});
        const RECT r = theme::caption_parts(outer.width, kMainStyle, 0).*box;
        return {outer.x + (r.left + r.right) / 2, outer.y + (r.top + r.bottom) / 2};
    }

    int wmctrl(const std::vector<std::string>& args) {
        std::vector<std::string> argv = {"wmctrl"};
        argv.insert(argv.end(), args.begin(), args.end());
        return run_client(argv, display_);
    }

    std::string hex(XWindow window) const { return "0x" + to_hex(window); }
    static std::string to_hex(unsigned long v) {
        char text[32];
        snprintf(text, sizeof text, "%lx", v);
        return text;
    }

    Rect work_area() const {
        const auto v = x_->values(x_->root(), "_NET_WORKAREA").value_or(std::vector<long>{});
        if (v.size() < 4) return x_->screen();
        return Rect{static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3])};
    }

    bool wait_for_geometry(XWindow window, const Rect& want) const {
        return wait_until(
            [&] {
                const Rect r = x_->geometry(window).value_or(Rect{});
                return r.x == want.x && r.y == want.y && r.width == want.width && r.height == want.height;
            },
            kStartLimitMs);
    }

    XvfbServer server_;
    WindowManager manager_;
    std::string state_dir_;
    std::optional<XWindow> window_;
};

std::string describe(const Rect& r) {
    return std::to_string(r.width) + "x" + std::to_string(r.height) + "+" + std::to_string(r.x) + "+" +
           std::to_string(r.y);
}

// Every desktop: no manager, openbox and metacity.
class DesktopTest : public DesktopFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(start_server());
        ASSERT_NO_FATAL_FAILURE(start_manager(GetParam()));
    }
};

// Only desktops with a window manager.
class ManagedTest : public DesktopTest {};

TEST_P(DesktopTest, MainWindowDescribesItselfToTheDesktop) {
    ASSERT_NO_FATAL_FAILURE(start());
    const XWindow w = *window_;
    const std::string wm_class = x_->bytes(w, "WM_CLASS").value_or("");
    EXPECT_EQ(std::count(wm_class.begin(), wm_class.end(), '\0'), 2) << "instance and class, each ended by a null";
    EXPECT_NE(wm_class.find('\0'), 0u) << "an empty instance name";
    EXPECT_EQ(x_->bytes(w, "_NET_WM_NAME").value_or(""), kMainTitle);
    EXPECT_EQ(x_->values(w, "_NET_WM_PID").value_or(std::vector<long>{}), std::vector<long>{program_.pid()});
    const auto protocols = x_->atom_names(w, "WM_PROTOCOLS");
    EXPECT_TRUE(contains(protocols, "WM_DELETE_WINDOW")) << joined(protocols);
    EXPECT_TRUE(contains(protocols, "_NET_WM_PING")) << joined(protocols);
    EXPECT_EQ(joined(x_->atom_names(w, "_NET_WM_WINDOW_TYPE")), "_NET_WM_WINDOW_TYPE_NORMAL");
    // flags, functions, decorations: the decorations field given, and none asked for.
    const auto motif = x_->values(w, "_MOTIF_WM_HINTS").value_or(std::vector<long>{});
    ASSERT_GE(motif.size(), 3u);
    EXPECT_TRUE(motif[0] & 2);
    EXPECT_EQ(motif[2], 0);
    // flags, then input: the window takes the keyboard focus when it is given.
    const auto hints = x_->values(w, "WM_HINTS").value_or(std::vector<long>{});
    ASSERT_GE(hints.size(), 2u);
    EXPECT_TRUE(hints[0] & 1);
    EXPECT_EQ(hints[1], 1);
    const auto sizes = x_->icon_sizes(w);
    for (int size : {16, 32, 48})
        EXPECT_EQ(std::count(sizes.begin(), sizes.end(), std::pair{size, size}), 1) << size << " x " << size << " icon";
}

TEST_P(DesktopTest, DialogIsTheOwnersModalDialog) {
    ASSERT_NO_FATAL_FAILURE(start());
    const auto dialog = open_dialog();
    ASSERT_TRUE(dialog) << shot();
    EXPECT_EQ(joined(x_->atom_names(*dialog, "_NET_WM_WINDOW_TYPE")), "_NET_WM_WINDOW_TYPE_DIALOG");
    EXPECT_EQ(x_->values(*dialog, "WM_TRANSIENT_FOR").value_or(std::vector<long>{}),
              std::vector<long>{static_cast<long>(*window_)});
    EXPECT_TRUE(contains(state_of(*dialog), "_NET_WM_STATE_MODAL")) << joined(state_of(*dialog));
    EXPECT_FALSE(x_->icon_sizes(*dialog).empty()) << "the dialog has no icon";
}

// The server keeps no copy of what another window hid: the program puts it back when told,
// long after it presented its first frame.
TEST_P(DesktopTest, WhatAnotherWindowCoveredShowsAgainWhenItGoes) {
    ASSERT_NO_FATAL_FAILURE(start());
    const auto [x, y] = client_point(*window_, kPaneGapX, kPaneY);
    const XWindow cover = x_->cover(Rect{x - 40, y - 40, 80, 80});
    const Rgb black{0, 0, 0};
    ASSERT_EQ(wait_for_pixel(x, y, black), black) << shot();
    x_->destroy_window(cover);
    EXPECT_EQ(wait_for_pixel(x, y, kDefaultMainColor), kDefaultMainColor) << shot();
}

TEST_P(DesktopTest, PasteTakesTheClipboardOfAnotherClient) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(offer_selection(display_, "clipboard", "123"));
    const auto dialog = open_dialog();
    ASSERT_TRUE(dialog) << shot();
    ASSERT_TRUE(empty_main_red_box());
    ASSERT_TRUE(x_->chord({"Control_L", "v"}));
    expect_main_red(*dialog, 123);
}

TEST_P(DesktopTest, MiddleClickPastesThePrimarySelectionOfAnotherClient) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(offer_selection(display_, "primary", "45"));
    const auto dialog = open_dialog();
    ASSERT_TRUE(dialog) << shot();
    ASSERT_TRUE(empty_main_red_box());
    const auto [x, y] = main_red_field(*dialog);
    x_->click(x, y, 2);
    expect_main_red(*dialog, 45);
}

// Another client asks for what is selected (PRIMARY) and for what was copied (CLIPBOARD); a
// transfer far larger than one request can carry comes in parts (INCR) and arrives whole.
TEST_P(DesktopTest, OtherClientsReceiveTheSelectionAndTheCopy) {
    ASSERT_NO_FATAL_FAILURE(start());
    const auto dialog = open_dialog();
    ASSERT_TRUE(dialog) << shot();
    ASSERT_TRUE(x_->tap({"End"}));
    ASSERT_TRUE(x_->chord({"Shift_L", "Home"}));
    bool ok = false;
    std::string primary;
    wait_until([&] { return (primary = read_selection(display_, "primary", ok)) == "236"; }, kStartLimitMs);
    EXPECT_EQ(primary, "236") << shot();
    ASSERT_TRUE(x_->chord({"Control_L", "c"}));
    std::string clipboard;
    wait_until([&] { return (clipboard = read_selection(display_, "clipboard", ok)) == "236"; }, kStartLimitMs);
    EXPECT_EQ(clipboard, "236") << shot();
}

TEST_P(DesktopTest, LargePasteArrivesInPartsAndThenCopiesBackWhole) {
    ASSERT_NO_FATAL_FAILURE(start());
    const std::string big(1 << 20, '7');  // beyond one request: xclip sends it with INCR
    ASSERT_TRUE(offer_selection(display_, "clipboard", big));
    const auto dialog = open_dialog();
    ASSERT_TRUE(dialog) << shot();
    ASSERT_TRUE(empty_main_red_box());
    ASSERT_TRUE(x_->chord({"Control_L", "v"}));
    // The box keeps what fits of it; selected whole, it goes back out as PRIMARY.
    ASSERT_TRUE(x_->tap({"End"}));
    ASSERT_TRUE(x_->chord({"Shift_L", "Home"}));
    bool ok = false;
    std::string primary;
    wait_until([&] { return !(primary = read_selection(display_, "primary", ok)).empty(); }, kStartLimitMs);
    EXPECT_TRUE(ok) << shot();
    EXPECT_FALSE(primary.empty()) << shot();
    EXPECT_EQ(primary.find_first_not_of('7'), std::string::npos) << primary.substr(0, 40);
}

// Keys are typed by position: the keys that say Y and Z on a US keyboard say Z and Y on a German
// one, while the digits stay where they are.
TEST_P(DesktopTest, GermanLayoutSwapsYAndZAndStillTypesDigits) {
    const int y_key = x_->keycode("y"), z_key = x_->keycode("z"), one_key = x_->keycode("1"),
              two_key = x_->keycode("2");
    ASSERT_EQ(run_client({"setxkbmap", "de"}, display_), 0);
    ASSERT_NO_FATAL_FAILURE(start());
    const auto dialog = open_dialog();
    ASSERT_TRUE(dialog) << shot();
    ASSERT_TRUE(empty_main_red_box());
    x_->tap_code(y_key);
    x_->tap_code(z_key);
    ASSERT_TRUE(x_->chord({"Shift_L", "Home"}));
    bool ok = false;
    std::string typed;
    wait_until([&] { return (typed = read_selection(display_, "primary", ok)) == "zy"; }, kStartLimitMs);
    EXPECT_EQ(typed, "zy") << shot();
    ASSERT_TRUE(empty_main_red_box());
    x_->tap_code(one_key);
    x_->tap_code(two_key);
    expect_main_red(*dialog, 12);
}

// A manager's window menu (Alt+Space) takes the keyboard while Alt is down, and Alt goes up
// there: the program's keys are plain keys again once the keyboard comes back.
TEST_P(DesktopTest, KeysWorkAgainAfterAnotherClientHeldTheKeyboard) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(x_->key_down("Alt_L"));
    ASSERT_TRUE(x_->grab_keyboard());
    ASSERT_TRUE(x_->key_up("Alt_L"));
    x_->ungrab_keyboard();
    EXPECT_TRUE(open_dialog()) << "Return did not open the dialog " << shot();
}

TEST_P(ManagedTest, ShowsOnlyItsOwnCaption) {
    ASSERT_NO_FATAL_FAILURE(start());
    const Rect own = x_->geometry(*window_).value_or(Rect{});
    const Rect outer = x_->geometry(x_->top_level_of(*window_)).value_or(Rect{});
    EXPECT_EQ(describe(outer), describe(own)) << "the manager added a frame " << shot();
}

TEST_P(ManagedTest, ManagerMaximisesItAndTheLayoutFollows) {
    ASSERT_NO_FATAL_FAILURE(start());
    const auto actions = x_->atom_names(*window_, "_NET_WM_ALLOWED_ACTIONS");
    EXPECT_TRUE(contains(actions, "_NET_WM_ACTION_MAXIMIZE_HORZ")) << joined(actions);
    EXPECT_TRUE(contains(actions, "_NET_WM_ACTION_MAXIMIZE_VERT")) << joined(actions);
    ASSERT_EQ(wmctrl({"-i", "-r", hex(*window_), "-b", "add,maximized_vert,maximized_horz"}), 0);
    ASSERT_TRUE(wait_for_geometry(*window_, work_area()))
        << describe(x_->geometry(*window_).value_or(Rect{})) << shot();
    EXPECT_FALSE(contains(state_of(*window_), "_NET_WM_STATE_FULLSCREEN"));
    // The Close button keeps its place at the bottom right of the grown client area.
    const Rect client = client_area(*window_);
    x_->click(client.x + client.width - 60, client.y + client.height - 37);
    const Exit exit = program_.wait(kExitLimitMs);
    EXPECT_TRUE(exit.exited) << "the click missed the Close button " << shot();
    EXPECT_EQ(exit.code, 0) << to_string(exit);
}

TEST_P(ManagedTest, MaximiseBoxMaximisesAndRestoresWithoutFullscreen) {
    ASSERT_NO_FATAL_FAILURE(start());
    const Rect before = x_->geometry(*window_).value_or(Rect{});
    const auto [x, y] = caption_box_centre(*window_, &theme::CaptionParts::maximize_box);
    x_->click(x, y);
    ASSERT_TRUE(wait_until([&] { return contains(state_of(*window_), "_NET_WM_STATE_MAXIMIZED_HORZ"); }, kStartLimitMs))
        << joined(state_of(*window_)) << shot();
    EXPECT_TRUE(contains(state_of(*window_), "_NET_WM_STATE_MAXIMIZED_VERT"));
    EXPECT_TRUE(wait_for_geometry(*window_, work_area())) << shot();
    EXPECT_FALSE(contains(state_of(*window_), "_NET_WM_STATE_FULLSCREEN")) << shot();
    const auto [rx, ry] = caption_box_centre(*window_, &theme::CaptionParts::maximize_box);
    x_->click(rx, ry);
    EXPECT_TRUE(wait_for_geometry(*window_, before))
        << describe(x_->geometry(*window_).value_or(Rect{})) << " instead of " << describe(before) << " " << shot();
    for (const char* state :
         {"_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_FULLSCREEN"})
        EXPECT_FALSE(contains(state_of(*window_), state)) << joined(state_of(*window_));
}

TEST_P(ManagedTest, DialogOpensAboveItsMaximisedOwner) {
    ASSERT_NO_FATAL_FAILURE(start());
    const auto [x, y] = caption_box_centre(*window_, &theme::CaptionParts::maximize_box);
    x_->click(x, y);
    ASSERT_TRUE(wait_for_geometry(*window_, work_area())) << shot();
    const auto dialog = open_dialog();
    ASSERT_TRUE(dialog) << shot();
    const auto order = x_->stacking();
    const auto main_at = std::find(order.begin(), order.end(), x_->top_level_of(*window_)) - order.begin();
    const auto dialog_at = std::find(order.begin(), order.end(), x_->top_level_of(*dialog)) - order.begin();
    EXPECT_GT(dialog_at, main_at) << "the dialog is below its owner " << shot();
}

// The manager moves the dialog: a click where it was lands on the disabled owner, and the Submit
// button answers where it is now.
TEST_P(ManagedTest, DialogMovedByTheManagerAnswersClicksWhereItIs) {
    ASSERT_NO_FATAL_FAILURE(start());
    const auto dialog = open_dialog();
    ASSERT_TRUE(dialog) << shot();
    const auto [old_x, old_y] = submit_button(*dialog);
    ASSERT_EQ(wmctrl({"-i", "-r", hex(*dialog), "-e", "0,40,40,-1,-1"}), 0);
    ASSERT_TRUE(wait_until([&] { return x_->geometry(*dialog).value_or(Rect{}).x < 100; }, kStartLimitMs)) << shot();
    x_->click(old_x, old_y);
    ASSERT_TRUE(empty_main_red_box());
    ASSERT_TRUE(x_->tap({"0"}));
    const auto [new_x, new_y] = submit_button(*dialog);
    x_->click(new_x, new_y);
    ASSERT_TRUE(wait_for_dialog_gone(*window_)) << shot();
    const Rgb changed{0, 233, 216};
    EXPECT_EQ(wait_at(kPaneGapX, kPaneY, changed), changed) << shot();
}

// A manager and the way it is told to close the window: its key (Alt+F4) or its own close
// (wmctrl -c sends _NET_CLOSE_WINDOW; the manager answers with WM_DELETE_WINDOW).
struct CloseCase {
    const char* manager;
    const char* how;
};
void PrintTo(const CloseCase& c, std::ostream* out) {
    *out << c.manager << " " << c.how;
}

class ManagerCloseTest : public DesktopFixture, public ::testing::WithParamInterface<CloseCase> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(start_server());
        ASSERT_NO_FATAL_FAILURE(start_manager(GetParam().manager));
    }
};

TEST_P(ManagerCloseTest, EndsTheProgramWithExitCode0) {
    ASSERT_NO_FATAL_FAILURE(start());
    if (std::string(GetParam().how) == "AltF4")
        ASSERT_TRUE(x_->chord({"Alt_L", "F4"}));
    else
        ASSERT_EQ(wmctrl({"-i", "-c", hex(*window_)}), 0);
    const Exit exit = program_.wait(kExitLimitMs);
    EXPECT_TRUE(exit.exited) << shot();
    EXPECT_EQ(exit.code, 0) << to_string(exit) << "\n" << program_.stderr_text();
}

// The program is already up when the manager starts and takes its window over.
class LateManagerTest : public DesktopFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(start_server()); }
};

TEST_P(LateManagerTest, ShowsOnlyItsOwnCaption) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(start_manager(GetParam()));
    // Managed: in the manager's client list (metacity leaves an undecorated window unframed).
    ASSERT_TRUE(wait_until(
        [&] {
            const auto clients = x_->values(x_->root(), "_NET_CLIENT_LIST").value_or(std::vector<long>{});
            return std::count(clients.begin(), clients.end(), static_cast<long>(*window_)) == 1;
        },
        kStartLimitMs))
        << "the manager never took the window over";
    const Rect own = x_->geometry(*window_).value_or(Rect{});
    const Rect outer = x_->geometry(x_->top_level_of(*window_)).value_or(Rect{});
    EXPECT_EQ(describe(outer), describe(own)) << "the manager added a frame " << shot();
    EXPECT_EQ(wait_at(kPaneGapX, kPaneY, kDefaultMainColor), kDefaultMainColor) << shot();
}

// A display without MIT-SHM, as a remote one is: the pixels go as plain images.
class PlainImageTest : public DesktopFixture {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(start_server("-extension MIT-SHM")); }
};

TEST_F(PlainImageTest, WindowsPaintAndRepaint) {
    ASSERT_NO_FATAL_FAILURE(start());
    const auto dialog = open_dialog();
    ASSERT_TRUE(dialog) << shot();
    ASSERT_TRUE(empty_main_red_box());
    ASSERT_TRUE(x_->tap({"9"}));
    expect_main_red(*dialog, 9);
}

const char* const kManagers[] = {"openbox", "metacity"};

INSTANTIATE_TEST_SUITE_P(Desktops, DesktopTest, ::testing::Values("none", "openbox", "metacity"),
                         [](const auto& p) { return std::string(p.param); });
INSTANTIATE_TEST_SUITE_P(Managers, ManagedTest, ::testing::ValuesIn(kManagers),
                         [](const auto& p) { return std::string(p.param); });
INSTANTIATE_TEST_SUITE_P(Managers, LateManagerTest, ::testing::ValuesIn(kManagers),
                         [](const auto& p) { return std::string(p.param); });
INSTANTIATE_TEST_SUITE_P(Managers, ManagerCloseTest,
                         ::testing::Values(CloseCase{"openbox", "AltF4"}, CloseCase{"openbox", "wmctrl"},
                                           CloseCase{"metacity", "AltF4"}, CloseCase{"metacity", "wmctrl"}),
                         [](const auto& p) { return std::string(p.param.manager) + "_" + p.param.how; });

}  // namespace
}  // namespace e2e
