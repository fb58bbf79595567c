// Random input through the real X11 backend: a seeded stream of pointer and key events from
// XTest, anywhere on the screen, with the program started again after each clean exit. Nothing
// may end it with another code or a signal, and it must answer _NET_WM_PING within a second
// throughout. E2E_RANDOM_EVENTS sets the events per seed (a few thousand by default); a long run
// is E2E_RANDOM_EVENTS=200000.
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "driver/wait.h"
#include "program_test.h"

namespace e2e {
namespace {

constexpr int kPingLimitMs = 1000;
constexpr int kEventsBetweenPings = 25;

int events_per_seed() {
    const char* set = std::getenv("E2E_RANDOM_EVENTS");
    const int n = set ? std::atoi(set) : 0;
    return n > 0 ? n : 2000;
}

// Keys of every kind: editing, navigation, the menu and system keys, and text outside ASCII.
const std::vector<std::string> kKeys = {
    "a",      "z",       "0",         "5",     "9",       "space",  "Return", "Tab",        "BackSpace",
    "Delete", "Escape",  "Home",      "End",   "Left",    "Right",  "Up",     "Down",       "Prior",
    "Next",   "F1",      "F4",        "F10",   "Insert",  "minus",  "eacute", "adiaeresis", "ssharp",
    "Menu",   "Shift_L", "Control_L", "Alt_L", "Super_L", "period", "comma",
};
// Chords, Alt+F4 among them, that open menus, close windows or work on the clipboard.
const std::vector<std::vector<std::string>> kChords = {
    {"Alt_L", "F4"},    {"Alt_L", "space"}, {"Shift_L", "Tab"}, {"Control_L", "c"},
    {"Control_L", "v"}, {"Control_L", "x"}, {"Control_L", "z"}, {"Control_L", "a"},
    {"Shift_L", "F10"}, {"Shift_L", "End"}, {"Alt_L", "Down"},  {"Shift_L", "Home"},
};

class RandomInputTest : public ProgramTest, public ::testing::WithParamInterface<unsigned> {
protected:
    std::optional<XWindow> start() {
        const auto before = std::chrono::steady_clock::now();
        std::optional<XWindow> window = launch_main_window();
        const auto took = std::chrono::steady_clock::now() - before;
        slowest_start_ = std::max(slowest_start_, std::chrono::duration_cast<std::chrono::milliseconds>(took));
        return window;
    }

    // One event: mostly pointer work on and around the program's windows, some keys.
    void one_event(std::mt19937& rng, const Rect& screen) {
        std::uniform_int_distribution<int> kind(0, 99), x(0, screen.width - 1), y(0, screen.height - 1);
        const int k = kind(rng);
        if (k < 30) {
            x_->move_pointer(x(rng), y(rng));
        } else if (k < 55) {
            x_->click(x(rng), y(rng), k < 50 ? 1 : 3);
        } else if (k < 62) {
            x_->drag(x(rng), y(rng), x(rng), y(rng), 4);
        } else if (k < 65) {
            const int px = x(rng), py = y(rng);
            x_->click(px, py);
            x_->click(px, py);  // a double click
        } else if (k < 92) {
            x_->tap({kKeys[std::uniform_int_distribution<size_t>(0, kKeys.size() - 1)(rng)]});
        } else {
            x_->chord(kChords[std::uniform_int_distribution<size_t>(0, kChords.size() - 1)(rng)]);
        }
    }

    // Clicks the caption of the dialog when it is open, else of the main window. A window the
    // manager has minimised shows nowhere (metacity has no task bar): bring it back as its
    // window switcher would, through _NET_ACTIVE_WINDOW.
    void activate_program_window() {
        std::optional<XWindow> window = x_->find_window("RGB Values");
        if (!window) window = x_->find_window(kMainTitle);
        if (!window) {
            const std::string activate = "DISPLAY=" + display_ + " wmctrl -a '" + kMainTitle + "' >/dev/null 2>&1";
            [[maybe_unused]] const int ignored = std::system(activate.c_str());
            return;
        }
        const std::optional<Rect> outer = x_->geometry(*window);
        if (!outer) return;
        x_->click(outer->x + outer->width / 3, outer->y + 12);
    }

    std::chrono::milliseconds slowest_start_{0};
};

TEST_P(RandomInputTest, NeitherFailsNorHangs) {
    std::mt19937 rng(GetParam());
    const Rect screen = x_->screen();
    std::optional<XWindow> window = start();
    ASSERT_TRUE(window) << shot();
    int restarts = 0;
    const int total = events_per_seed();
    for (int n = 1; n <= total; ++n) {
        one_event(rng, screen);
        if (n % kEventsBetweenPings != 0 && n != total) continue;
        // A program that is ending has no window left to answer for; it must then end.
        const bool answers = program_.running() && x_->ping(*window, kPingLimitMs);
        if (!answers && program_.running()) program_.wait(kExitLimitMs);
        if (!program_.running()) {
            const Exit exit = program_.wait(kExitLimitMs);
            ASSERT_TRUE(exit.exited && exit.code == 0) << "after event " << n << ": " << to_string(exit) << "\n"
                                                       << program_.stderr_text();
            ASSERT_EQ(program_.stderr_text(), "") << "after event " << n;
            window = start();
            ASSERT_TRUE(window) << "no window after restart " << restarts + 1 << " at event " << n << " " << shot();
            ++restarts;
            continue;
        }
        ASSERT_TRUE(answers) << "no answer to _NET_WM_PING after event " << n << " " << shot();
    }
    // Whatever is open, Alt+F4 closes it; enough of them end the program. Keys go to the window
    // that has the focus, and the random clicks may have left it elsewhere (under a window manager,
    // on nothing at all): as a person would, click the caption of the program's top window first.
    for (int i = 0; i < 20 && program_.running(); ++i) {
        x_->tap({"Escape"});
        activate_program_window();
        x_->chord({"Alt_L", "F4"});
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const Exit exit = program_.wait(kExitLimitMs);
    EXPECT_TRUE(exit.exited && exit.code == 0) << to_string(exit) << "\n" << program_.stderr_text() << shot();
    EXPECT_EQ(program_.stderr_text(), "");
    RecordProperty("events", total);
    RecordProperty("restarts", restarts);
    std::cout << "seed " << GetParam() << ": " << total << " events, " << restarts << " restarts, slowest start "
              << slowest_start_.count() << " ms\n";
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomInputTest, ::testing::Values(1u, 2u, 3u),
                         [](const auto& p) { return "Seed" + std::to_string(p.param); });

}  // namespace
}  // namespace e2e
