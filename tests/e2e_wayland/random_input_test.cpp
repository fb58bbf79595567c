// Random input through the real Wayland backend: weston on its X11 backend inside an Xvfb of the
// test's own, a seeded stream of XTest pointer and key events into weston's output, the program
// started again after each clean exit. Nothing may end it with another code or a signal, and it
// must stay responsive: Wayland gives a test no ping of its own (weston's xdg_wm_base ping is
// answered on the program's own connection), so every 25 events the pointer goes to the
// background and then onto the program's top window, and within a second weston must show the
// cursor the program attaches on that entry. A window the program minimised comes back through
// weston's window switcher. Meanwhile wl-copy owns the clipboard with texts from one byte to
// 3 MiB, malformed UTF-8 and NUL bytes among them, some owners killed while they serve, and the
// program pastes from them into the dialog's boxes. At the end Alt+F4 until it exits with 0.
// E2E_RANDOM_EVENTS sets the events per seed (a few thousand by default).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "dialog_units.h"
#include "driver/random_events.h"
#include "driver/wait.h"
#include "wayland_test.h"

namespace e2e {
namespace {

constexpr int kAnswerLimitMs = 1000;
constexpr int kEventsBetweenChecks = 25;

extern "C" char** environ;

// Text for another client to offer, `size` bytes of pieces that repeat; a piece cut at the end
// leaves a truncated sequence there too.
std::string offered_text(size_t size, int content) {
    static const std::vector<std::string> kPieces[] = {
        {"1", "23", "456", "7", "89", "0"},
        {"\xC3\xA9", "\xE2\x82\xAC", "7", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80", "\xC3\x9F"},
        {"\xC0\x80", "4", "\xFF", "\x80", "\xED\xA0\x80", std::string(1, '\0'), "\xE2\x82", "\r\n", "\xF8\x88", "9"},
    };
    const std::vector<std::string>& pieces = kPieces[content];
    std::string text;
    for (size_t i = 0; text.size() < size; ++i)
        text += pieces[i % pieces.size()];
    text.resize(size);
    return text;
}

// wl-copy processes that own the clipboard in turn, each serving its text until another client
// takes the clipboard or the test kills it while it serves; reaped as they end.
class ClipboardOwners {
public:
    ClipboardOwners(std::string dir, const Weston& weston) : dir_(std::move(dir)), weston_(weston) {}
    ~ClipboardOwners() {
        for (pid_t pid : running_)
            kill(pid, SIGKILL);
        for (pid_t pid : running_)
            waitpid(pid, nullptr, 0);
    }

    void start_one(std::mt19937& rng) {
        std::erase_if(running_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == pid; });
        auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
        // One that still serves may vanish first, a paste of its text perhaps under way.
        if (!running_.empty() && pick(3) == 0) kill(running_[pick(running_.size())], SIGKILL);
        static const size_t kSizes[] = {1, 3, 40, 4000, size_t{70} * 1024, (1u << 20) + 12345, 3u << 20};
        const std::string path = dir_ + "/offered.txt";
        std::ofstream(path, std::ios::binary)
            << offered_text(kSizes[pick(std::size(kSizes))], static_cast<int>(pick(3)));
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 0, path.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
        const std::string runtime = "XDG_RUNTIME_DIR=" + weston_.runtime_dir(),
                          socket = "WAYLAND_DISPLAY=" + weston_.socket(),
                          tmp = "TMPDIR=" + dir_;  // wl-copy keeps its copy there
        const char* env[] = {runtime.c_str(), socket.c_str(), tmp.c_str(), "PATH=/usr/bin:/bin", nullptr};
        const char* argv[] = {"wl-copy", "--foreground", nullptr};
        pid_t pid = -1;
        if (posix_spawnp(&pid, argv[0], &files, nullptr, const_cast<char**>(argv), const_cast<char**>(env)) == 0) {
            running_.push_back(pid);
            ++started_;
        }
        posix_spawn_file_actions_destroy(&files);
    }

    int started() const { return started_; }

private:
    std::string dir_;
    const Weston& weston_;
    std::vector<pid_t> running_;
    int started_ = 0;
};

bool inside(const Rect& r, int x, int y) {
    return x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height;
}

class WaylandRandomInputTest : public WaylandTest, public ::testing::WithParamInterface<unsigned> {
protected:
    enum class Liveness { Answered, Silent, NoWindow };

    // The program's windows and popups as weston stacks them, the top one first.
    std::vector<View> program_views(const std::vector<View>& views) const {
        std::vector<View> found;
        for (const View& v : views)
            if (v.pid == program_.pid() && v.role != "wl_pointer-cursor" && v.rect.width > 0 && v.rect.height > 0)
                found.push_back(v);
        return found;
    }

    // Whether weston shows a cursor at (x, y), and whether it is the program's.
    std::optional<bool> cursor_is_programs(int x, int y) const {
        for (const View& v : weston_.views())
            if (v.role == "wl_pointer-cursor" && inside(v.rect, x, y)) return v.pid == program_.pid();
        return std::nullopt;
    }

    Liveness check() {
        const std::vector<View> windows = program_views(weston_.views());
        if (windows.empty()) return Liveness::NoWindow;
        const Rect output{0, 0, 1024, kOutputHeight};
        // The middle of the top window's part on the output.
        const Rect& top = windows.front().rect;
        const int x0 = std::max(top.x, 0), y0 = std::max(top.y, 0);
        const int x1 = std::min(top.x + top.width, output.width), y1 = std::min(top.y + top.height, output.height);
        if (x1 <= x0 || y1 <= y0) return Liveness::NoWindow;
        const int tx = (x0 + x1) / 2, ty = (y0 + y1) / 2;
        // A point of the background, away from every window of the program, where the desktop
        // shell's cursor shows. A window that covers the output leaves none: the entry is then
        // from another of the program's windows, or the pointer was there already.
        for (int gy = 4; gy < output.height; gy += 64) {
            for (int gx = 4; gx < output.width; gx += 64) {
                bool free = true;
                for (const View& v : windows)
                    free = free && !inside(v.rect, gx, gy);
                if (!free) continue;
                x_->move_pointer(gx, gy);
                wait_until([&] { return cursor_is_programs(gx, gy) == false; }, kAnswerLimitMs);
                gy = output.height;
                break;
            }
        }
        x_->move_pointer(tx, ty);
        const bool answered = wait_until([&] { return cursor_is_programs(tx, ty) == true; }, kAnswerLimitMs);
        return answered ? Liveness::Answered : Liveness::Silent;
    }

    // With the dialog open (or opened by its default key): a click into one of its boxes and a
    // paste by Ctrl+V or Shift+Insert.
    void paste_into_box(std::mt19937& rng) {
        static constexpr std::pair<int, int> kBoxes[] = {{45, 55}, {140, 55}, {140, 77}, {140, 98}};
        std::optional<View> dialog = weston_.window(kDialogTitle);
        if (!dialog) {
            x_->tap({"Return"});
            wait_until([&] { return (dialog = weston_.window(kDialogTitle)).has_value(); }, 300);
        }
        if (!dialog) return;
        const auto [bx, by] = kBoxes[std::uniform_int_distribution<size_t>(0, std::size(kBoxes) - 1)(rng)];
        const auto [px, py] = dialog_point(*dialog, bx + 4, by + 5);
        x_->click(px, py);
        if (std::uniform_int_distribution<int>(0, 1)(rng) == 0) {
            x_->chord({"Control_L", "v"});
        } else {
            x_->chord({"Shift_L", "Insert"});
        }
        ++pastes_;
    }

    // A minimised window shows nowhere: weston has no task bar, and its window switcher
    // (Super+Tab) brings it back.
    void bring_back() {
        x_->chord({"Super_L", "Tab"});
        wait_until([&] { return !program_views(weston_.views()).empty(); }, kAnswerLimitMs);
        ++brought_back_;
    }

    std::chrono::milliseconds slowest_start_{0};
    int checks_ = 0;
    int brought_back_ = 0;
    int pastes_ = 0;
};

TEST_P(WaylandRandomInputTest, NeitherFailsNorHangs) {
    std::mt19937 rng(GetParam());
    const Rect output{0, 0, 1024, kOutputHeight};
    auto start = [&] {
        const auto before = std::chrono::steady_clock::now();
        const bool shown = launch_main_window().has_value();
        slowest_start_ =
            std::max(slowest_start_,
                     std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - before));
        return shown;
    };
    ClipboardOwners owners(weston_.runtime_dir() + "/..", weston_);
    ASSERT_TRUE(start());
    int restarts = 0;
    const int total = events_per_seed();
    for (int n = 1; n <= total; ++n) {
        const int k = std::uniform_int_distribution<int>(0, 99)(rng);
        if (k >= 3) {
            random_event(*x_, rng, output);
        } else if (k < 2) {
            paste_into_box(rng);
        } else {
            owners.start_one(rng);
        }
        if (n % kEventsBetweenChecks != 0 && n != total) continue;
        Liveness seen = program_.running() ? check() : Liveness::NoWindow;
        if (seen == Liveness::NoWindow && program_.running()) {
            // A program that is ending has no window left to answer for; it must then end.
            program_.wait(kAnswerLimitMs);
            if (program_.running()) {
                bring_back();
                seen = check();
            }
        }
        if (!program_.running()) {
            const Exit exit = program_.wait(kExitLimitMs);
            ASSERT_TRUE(exit.exited && exit.code == 0) << "after event " << n << ": " << to_string(exit) << "\n"
                                                       << program_.stderr_text();
            ASSERT_EQ(program_.stderr_text(), "") << "after event " << n;
            ASSERT_TRUE(start()) << "no window after restart " << restarts + 1 << " at event " << n;
            ++restarts;
            continue;
        }
        ASSERT_TRUE(seen != Liveness::NoWindow)
            << "the program runs on without a window after event " << n << " " << shot();
        ASSERT_TRUE(seen == Liveness::Answered) << "no answer to a pointer entry after event " << n << " " << shot();
        ++checks_;
    }
    // Whatever is open, Alt+F4 closes it; enough of them end the program. Keys go to the window
    // that has the focus: a click on the top window's caption first, as a person would.
    for (int i = 0; i < 20 && program_.running(); ++i) {
        x_->tap({"Escape"});
        if (program_views(weston_.views()).empty()) bring_back();
        const std::vector<View> windows = program_views(weston_.views());
        if (!windows.empty())
            click(windows.front().rect.x + windows.front().rect.width / 3, windows.front().rect.y + 10);
        x_->chord({"Alt_L", "F4"});
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const Exit exit = program_.wait(kExitLimitMs);
    EXPECT_TRUE(exit.exited && exit.code == 0) << to_string(exit) << "\n" << program_.stderr_text() << shot();
    EXPECT_EQ(program_.stderr_text(), "");
    RecordProperty("events", total);
    RecordProperty("restarts", restarts);
    std::cout << "seed " << GetParam() << " on weston: " << total << " events, " << restarts << " restarts, " << checks_
              << " answered entries, " << brought_back_ << " minimised windows brought back, " << pastes_
              << " pastes into boxes, " << owners.started() << " clipboard owners, slowest start "
              << slowest_start_.count() << " ms\n";
}

INSTANTIATE_TEST_SUITE_P(Seeds, WaylandRandomInputTest, ::testing::Values(1u, 2u, 3u),
                         [](const auto& p) { return "Seed" + std::to_string(p.param); });

}  // namespace
}  // namespace e2e
