// Environments a desktop should not produce but a user or a script may: a display name that
// leads nowhere, no home, odd locales, tiny and huge screens. Each ends with one clear line and
// code 1, or the program runs normally and closes with 0.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "driver/desktop.h"
#include "driver/wait.h"
#include "driver/xvfb_server.h"
#include "program_test.h"

namespace e2e {
namespace {

// What listens at WAYLAND_DISPLAY when it is no compositor: nothing that ever answers, or a
// server of another protocol that answers in its own.
enum class FakeCompositor { None, Silent, OtherProtocol };

struct Hostile {
    const char* name;
    Program::Environment changes;
    const char* screen;   // a server of the test's own with this screen; null: the shared one
    const char* message;  // expected in the one line on stderr; null: the program runs
    bool maximise = false;
    Program::Limits limits = {};
    // Address space allowed above what the program uses once its window shows (0: no limit), so
    // that the limit fits the build, whatever its libraries take.
    size_t headroom = 0;
    FakeCompositor fake = FakeCompositor::None;
};

constexpr rlim_t kMiB = 1 << 20;

const Hostile kCases[] = {
    {"DisplayEmpty", {{"DISPLAY", ""}}, nullptr, "DISPLAY is not set"},
    {"DisplayOnlyAColon", {{"DISPLAY", ":"}}, nullptr, "DISPLAY=:"},
    {"DisplayNotAName", {{"DISPLAY", "foo"}}, nullptr, "DISPLAY=foo"},
    {"DisplayNumberTooLarge", {{"DISPLAY", ":99999"}}, nullptr, "DISPLAY=:99999"},
    // Far above the numbers the servers of this and concurrent suites take (each picks the lowest
    // free one), so that nothing answers there while the case runs.
    {"DisplayWithNoServer", {{"DISPLAY", ":59000"}}, nullptr, "DISPLAY=:59000"},
    {"WaylandSocketMissingAndNoDisplay",
     {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", "no-such-socket"}, {"XDG_RUNTIME_DIR", "/tmp"}},
     nullptr,
     "WAYLAND_DISPLAY=no-such-socket"},
    {"WaylandWithoutRuntimeDir",
     {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_RUNTIME_DIR", std::nullopt}},
     nullptr,
     "XDG_RUNTIME_DIR"},
    {"WaylandSocketMissingFallsBackToX11",
     {{"WAYLAND_DISPLAY", "no-such-socket"}, {"XDG_RUNTIME_DIR", "/tmp"}},
     nullptr,
     nullptr},
    {"WaylandSocketThatNeverAnswers",
     {{"DISPLAY", std::nullopt}},
     nullptr,
     "WAYLAND_DISPLAY=wayland-fake",
     false,
     {},
     0,
     FakeCompositor::Silent},
    {"WaylandSocketOfAnotherProtocol",
     {{"DISPLAY", std::nullopt}},
     nullptr,
     "WAYLAND_DISPLAY=wayland-fake",
     false,
     {},
     0,
     FakeCompositor::OtherProtocol},
    {"WaylandSocketPathTooLong",
     {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", "/tmp/" + std::string(120, 'w')}},
     nullptr,
     "longer than"},
    {"WaylandSocketThatNeverAnswersFallsBackToX11", {}, nullptr, nullptr, false, {}, 0, FakeCompositor::Silent},
    {"HomeUnset", {{"HOME", std::nullopt}}, nullptr, nullptr},
    {"HomeReadOnly", {{"HOME", "/proc"}}, nullptr, nullptr},
    {"LocaleC", {{"LANG", "C"}, {"LC_ALL", "C"}}, nullptr, nullptr},
    {"LocaleTurkish", {{"LANG", "tr_TR.UTF-8"}, {"LC_ALL", "tr_TR.UTF-8"}}, nullptr, nullptr},
    {"LocaleUnknown", {{"LANG", "xx_XX.bogus"}, {"LC_ALL", "xx_XX.bogus"}}, nullptr, nullptr},
    {"Screen320x240", {}, "320x240x24", nullptr, true},
    {"Screen7680x4320", {}, "7680x4320x24", nullptr, true},
    {"OpenFilesFour", {}, nullptr, "the limit on open files is 4 (ulimit -n)", false, {4, 4, std::nullopt}},
    {"OpenFilesFourBelowAHigherHardLimit", {}, nullptr, nullptr, false, {4, 1024, std::nullopt}},
#ifndef __SANITIZE_ADDRESS__
    // AddressSanitizer reserves its shadow memory as address space, which no `ulimit -v` that
    // still limits anything leaves room for: the sanitizer build has no such row.
    {"AddressSpaceTooSmallToMaximiseOnA7680x4320Screen",
     {},
     "7680x4320x24",
     "not enough memory for a window",
     true,
     {std::nullopt, std::nullopt, std::nullopt},
     32 * kMiB},
#endif
};

// A listening socket in a runtime folder of its own under the build tree. The silent one never
// even accepts (the connection still succeeds, into the backlog); the other accepts and answers
// as a web server would, then keeps the connection open.
class FakeSocket {
public:
    FakeSocket(const std::string& dir, FakeCompositor kind) : dir_(dir) {
        mkdir(E2E_ARTIFACTS_DIR, 0755);
        mkdir(dir.c_str(), 0700);
        const std::string path = dir + "/wayland-fake";
        unlink(path.c_str());
        fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        if (bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd_, 4) != 0) return;
        if (kind == FakeCompositor::OtherProtocol) {
            server_ = std::thread([this] {
                const int client = accept(fd_, nullptr, nullptr);
                if (client < 0) return;
                const char answer[] = "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n";
                [[maybe_unused]] const ssize_t sent = write(client, answer, sizeof answer - 1);
                clients_.push_back(client);
            });
        }
    }
    ~FakeSocket() {
        shutdown(fd_, SHUT_RDWR);  // ends a wait in accept()
        if (server_.joinable()) server_.join();
        for (int client : clients_)
            close(client);
        close(fd_);
    }
    Program::Environment environment() const {
        return {{"XDG_RUNTIME_DIR", dir_}, {"WAYLAND_DISPLAY", "wayland-fake"}};
    }

private:
    std::string dir_;
    int fd_ = -1;
    std::thread server_;
    std::vector<int> clients_;
};

void PrintTo(const Hostile& c, std::ostream* out) {
    *out << c.name;
}

size_t count_lines(const std::string& text) {
    size_t lines = 0;
    for (char c : text)
        lines += c == '\n';
    return lines;
}

class EnvironmentTest : public ProgramTest, public ::testing::WithParamInterface<Hostile> {
protected:
    // The address space the program takes on `display` once its window shows, without a limit.
    size_t measured_use(XSession& x, const std::string& display) {
        EXPECT_TRUE(launch({}, display));
        EXPECT_TRUE(x.wait_for_window(kMainTitle, kStartLimitMs)) << program_.stderr_text();
        const size_t used = program_.virtual_memory_bytes();
        EXPECT_GT(used, 0u);
        program_.kill_now();
        EXPECT_TRUE(windows_gone(x)) << "the measured run's window stays";
        return used;
    }

    // Waits for the main window on `x`, maximises it if asked, and closes it with Alt+F4. A
    // window that may not grow (`message` names why) keeps its size and says so on stderr.
    void run_and_close(XSession& x, bool maximise, const char* message = nullptr) {
        std::optional<XWindow> window;
        ASSERT_TRUE(
            wait_until([&] { return (window = x.find_window(kMainTitle)) || !program_.running(); }, kStartLimitMs))
            << program_.stderr_text();
        ASSERT_TRUE(window) << "no window: " << to_string(program_.wait(0)) << "\n" << program_.stderr_text();
        ASSERT_TRUE(wait_until([&] { return x.focus() == *window; }, kStartLimitMs));
        if (maximise) {
            const Rect screen = x.screen();
            ASSERT_TRUE(x.chord({"Alt_L", "space"}));
            ASSERT_TRUE(wait_until([&] { return x.top_level_windows().size() > 1; }, kStartLimitMs));
            ASSERT_TRUE(x.tap({"x"}));  // the system menu's Maximize
            if (message) {
                EXPECT_TRUE(wait_until([&] { return !program_.stderr_text().empty(); }, kStartLimitMs))
                    << "the window grew without a word";
            } else {
                EXPECT_TRUE(wait_until([&] { return x.geometry(*window) == screen; }, kStartLimitMs))
                    << "the window did not fill the " << screen.width << " x " << screen.height << " screen";
            }
        }
        ASSERT_TRUE(x.chord({"Alt_L", "F4"}));
        const Exit exit = program_.wait(kExitLimitMs);
        ASSERT_TRUE(exit.exited) << "Alt+F4 did not end it";
        EXPECT_EQ(exit.code, 0) << to_string(exit) << "\n" << program_.stderr_text();
    }
};

TEST_P(EnvironmentTest, SaysWhyInOneLineOrRunsNormally) {
    Hostile c = GetParam();
    std::unique_ptr<FakeSocket> fake;
    if (c.fake != FakeCompositor::None) {
        // Short: a socket's path has a length limit.
        fake = std::make_unique<FakeSocket>(std::string(E2E_ARTIFACTS_DIR) + "/wl" + std::to_string(getpid()), c.fake);
        c.changes.merge(fake->environment());
    }
    if (c.screen) {
        XvfbServer server;
        std::string why;
        ASSERT_TRUE(server.start(std::string(E2E_ARTIFACTS_DIR) + "/xvfb-" + c.name, why, c.screen)) << why;
        XSession own(server.display());
        ASSERT_TRUE(own.connected());
        Program::Limits limits = c.limits;
        if (c.headroom) limits.address_space = measured_use(own, server.display()) + c.headroom;
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(launch(c.changes, server.display(), limits));
        ASSERT_NO_FATAL_FAILURE(run_and_close(own, c.maximise, c.message));
    } else if (c.message) {
        ASSERT_TRUE(launch(c.changes, {}, c.limits));
        const Exit exit = program_.wait(kExitLimitMs);
        ASSERT_TRUE(exit.exited) << "the program waits";
        EXPECT_EQ(exit.code, 1) << to_string(exit);
    } else {
        ASSERT_TRUE(launch(c.changes, {}, c.limits));
        ASSERT_NO_FATAL_FAILURE(run_and_close(*x_, c.maximise));
    }
    const std::string& err = program_.stderr_text();
    if (c.message) {
        EXPECT_EQ(count_lines(err), 1u) << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    } else {
        EXPECT_TRUE(err.empty()) << err;
    }
}

#ifndef __SANITIZE_ADDRESS__
// Memory runs out while the program runs: a paste far larger than what is left ends it with one
// line naming the memory, not the display, and with no abort.
using MemoryTest = ProgramTest;

TEST_F(MemoryTest, RunningOutDuringALargePasteEndsWithOneLine) {
    const auto window = launch_main_window();
    ASSERT_TRUE(window) << shot();
    ASSERT_TRUE(wait_until_ready(*window)) << shot();
    ASSERT_TRUE(x_->tap({"Return"}));
    const auto dialog = x_->wait_for_window(kDialogTitle, kStartLimitMs);
    ASSERT_TRUE(dialog) << shot();
    ASSERT_TRUE(wait_until([&] { return x_->focus() == *dialog; }, kStartLimitMs)) << shot();
    ASSERT_TRUE(offer_selection(display_, "clipboard", std::string(3 * kMiB, '7')));
    ASSERT_TRUE(program_.limit_address_space(program_.virtual_memory_bytes() + kMiB / 4));
    ASSERT_TRUE(x_->chord({"Control_L", "v"}));
    const Exit exit = program_.wait(kExitLimitMs);
    ASSERT_TRUE(exit.exited) << "the paste went through " << shot();
    EXPECT_TRUE(exited_with(exit, 1));
    const std::string& err = program_.stderr_text();
    EXPECT_EQ(count_lines(err), 1u) << err;
    EXPECT_NE(err.find("out of memory"), std::string::npos) << err;
}
#endif

INSTANTIATE_TEST_SUITE_P(Hostile, EnvironmentTest, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace e2e
