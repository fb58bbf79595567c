// Random input through the real X11 backend: a seeded stream of pointer and key events from
// XTest, anywhere on the screen, with the program started again after each clean exit. Other
// programs come and go meanwhile: selection owners with text of every size (in parts past 64 KiB,
// malformed UTF-8 among it) that the program pastes from, and that may vanish in the middle of a
// transfer; and, when a window manager runs, its moves, maximising, minimising and closing.
// Nothing may end the program with another code or a signal, and it must answer _NET_WM_PING
// within a second throughout. E2E_RANDOM_EVENTS sets the events per seed (a few thousand by
// default); a long run is E2E_RANDOM_EVENTS=200000.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "driver/random_events.h"
#include "driver/wait.h"
#include "program_test.h"

namespace e2e {
namespace {

constexpr int kPingLimitMs = 1000;
constexpr int kEventsBetweenPings = 25;

// The dialog's edit boxes, in dialog units: the main color's red and the left column's three.
constexpr std::pair<int, int> kBoxes[] = {{45, 55}, {140, 55}, {140, 77}, {140, 98}};

extern "C" char** environ;

// The other programs that own a selection for a while: each started with a size, a content and
// a lifetime drawn from the test's stream, reaped as they end, killed if they outlive the test.
class SelectionOwners {
public:
    explicit SelectionOwners(std::string display) : display_(std::move(display)) {}
    ~SelectionOwners() {
        for (pid_t pid : running_) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    void start_one(std::mt19937& rng) {
        reap();
        static const char* const kContents[] = {"digits", "utf8", "invalid"};
        // Short texts most of the time, then one part too large for a single request, and past 1 MiB.
        static const size_t kSizes[] = {0, 1, 3, 40, 4000, size_t{70} * 1024, (1u << 20) + 12345, 3u << 20};
        auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
        const std::string selection = pick(3) == 0 ? "PRIMARY" : "CLIPBOARD";
        const std::string size = std::to_string(kSizes[pick(std::size(kSizes))]);
        const std::string content = kContents[pick(std::size(kContents))];
        const std::string lifetime = std::to_string(200 + 200 * pick(20));
        const std::string parts = std::to_string(pick(4) == 0 ? 1 + pick(8) : 0);  // some vanish mid-transfer
        const char* argv[] = {E2E_SELECTION_OWNER, display_.c_str(), selection.c_str(), size.c_str(),
                              content.c_str(),     lifetime.c_str(), parts.c_str(),     nullptr};
        pid_t pid = -1;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, const_cast<char**>(argv), environ) == 0) {
            running_.push_back(pid);
            ++started_;
        }
    }

    int started() const { return started_; }

private:
    void reap() {
        std::erase_if(running_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == pid; });
    }

    std::string display_;
    std::vector<pid_t> running_;
    int started_ = 0;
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

    // One event: mostly pointer work on and around the program's windows, some keys; now and
    // then a paste into a box of the dialog, a new selection owner, or the window manager's work.
    void one_event(std::mt19937& rng, const Rect& screen) {
        const int k = std::uniform_int_distribution<int>(0, 99)(rng);
        if (k >= 4) {
            random_event(*x_, rng, screen);
        } else if (k < 2) {
            paste_into_box(rng);
        } else if (k == 2) {
            owners_->start_one(rng);
        } else if (manager_) {
            manager_action(rng, screen);
        }
    }

    // With the dialog open (or opened): a click into one of its boxes, then a paste by Ctrl+V, Shift+Insert or
    // the middle button (the primary selection).
    void paste_into_box(std::mt19937& rng) {
        std::optional<XWindow> dialog = x_->find_window(kDialogTitle);
        if (!dialog) {
            x_->tap({"Return"});  // the main window's default button opens it, when it has the focus
            dialog = x_->wait_for_window(kDialogTitle, 300);
        }
        if (!dialog) return;
        const auto [bx, by] = kBoxes[std::uniform_int_distribution<size_t>(0, std::size(kBoxes) - 1)(rng)];
        const auto [px, py] = dialog_point(*dialog, bx + 4, by + 5);
        x_->click(px, py);
        const int how = std::uniform_int_distribution<int>(0, 2)(rng);
        if (how == 0) x_->chord({"Control_L", "v"});
        if (how == 1) x_->chord({"Shift_L", "Insert"});
        if (how == 2) x_->click(px, py, 2);
        ++pastes_;
    }

    // What a window manager's user does to the program's windows from outside: move one,
    // maximise or restore it, minimise it and bring it back, or close it.
    void manager_action(std::mt19937& rng, const Rect& screen) {
        const char* title = std::uniform_int_distribution<int>(0, 2)(rng) == 0 ? kDialogTitle : kMainTitle;
        const std::string target = "DISPLAY=" + display_ + " wmctrl -F -r '" + title + "' ";
        std::string command;
        switch (std::uniform_int_distribution<int>(0, 9)(rng)) {
            case 0:
            case 1:
            case 2: {
                std::uniform_int_distribution<int> x(-100, screen.width - 100), y(-20, screen.height - 100);
                command = target + "-e 0," + std::to_string(x(rng)) + "," + std::to_string(y(rng)) + ",-1,-1";
                break;
            }
            case 3:
            case 4:
                command = target + "-b toggle,maximized_vert,maximized_horz";
                break;
            case 5:
            case 6:
            case 7:
                // Iconified as a task bar does it; wmctrl itself has no way to ask.
                if (const std::optional<XWindow> w = x_->find_window(title)) x_->iconify(*w);
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                command = "DISPLAY=" + display_ + " wmctrl -F -a '" + title + "'";
                break;
            default:
                command = "DISPLAY=" + display_ + " wmctrl -F -c '" + title + "'";
                break;
        }
        [[maybe_unused]] const int ignored = std::system((command + " >/dev/null 2>&1").c_str());
        ++manager_actions_;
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
    std::unique_ptr<SelectionOwners> owners_;
    bool manager_ = false;
    int pastes_ = 0;
    int manager_actions_ = 0;
};

TEST_P(RandomInputTest, NeitherFailsNorHangs) {
    std::mt19937 rng(GetParam());
    const Rect screen = x_->screen();
    owners_ = std::make_unique<SelectionOwners>(display_);
    manager_ = x_->manager_check_window() != 0;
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
    std::cout << "seed " << GetParam() << ": " << total << " events, " << restarts << " restarts, " << pastes_
              << " pastes into boxes, " << owners_->started() << " selection owners, " << manager_actions_
              << " window-manager actions, slowest start " << slowest_start_.count() << " ms\n";
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomInputTest, ::testing::Values(1u, 2u, 3u),
                         [](const auto& p) { return "Seed" + std::to_string(p.param); });

}  // namespace
}  // namespace e2e
