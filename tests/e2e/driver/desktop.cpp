#include "driver/desktop.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "driver/wait.h"
#include "driver/x_session.h"

#include <X11/Xlib.h>  // after our headers: its macros (None, Bool, Status) would reach them

namespace e2e {
namespace {

constexpr int kClientLimitMs = 10000;  // a client that hangs fails its test instead of the run
constexpr int kManagerLimitMs = 15000;

std::vector<std::string> manager_command(const std::string& name) {
    if (name == "metacity") return {"metacity", "--replace", "--sm-disable"};
    if (name == "openbox") return {"openbox", "--replace", "--sm-disable"};
    return {name, "--replace"};
}

// Starts argv with DISPLAY set, stdin from `in_fd`, stdout to `out_fd` and stderr to `err_fd`
// (-1: /dev/null). Returns the child's pid, or -1.
pid_t spawn(const std::vector<std::string>& argv, const std::string& display, int in_fd, int out_fd, int err_fd) {
    std::vector<std::string> args = argv;
    std::vector<char*> c_args;
    c_args.reserve(args.size() + 1);
    for (std::string& a : args)
        c_args.push_back(a.data());
    c_args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid != 0) return pid;
    const int null_fd = open("/dev/null", O_RDWR);
    dup2(in_fd >= 0 ? in_fd : null_fd, STDIN_FILENO);
    dup2(out_fd >= 0 ? out_fd : null_fd, STDOUT_FILENO);
    dup2(err_fd >= 0 ? err_fd : null_fd, STDERR_FILENO);
    setenv("DISPLAY", display.c_str(), 1);
    execvp(c_args[0], c_args.data());
    _exit(127);
}

// Waits up to timeout_ms for the child to end; kills it after that. Its exit code, or -1.
int reap(pid_t pid, int timeout_ms) {
    int status = 0;
    const bool ended = wait_until([&] { return waitpid(pid, &status, WNOHANG) == pid; }, timeout_ms);
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

WindowManager::~WindowManager() {
    stop();
}

namespace {

// Maps windows of our own, a new one each time the last was not taken in a moment, until the
// manager lists one as its client; then takes it away again and waits until the manager has let
// it go too.
bool manages_new_windows(XSession& x) {
    constexpr int kProbeLimitMs = 250;
    const auto listed = [&](XWindow window) {
        const auto clients = x.values(x.root(), "_NET_CLIENT_LIST").value_or(std::vector<long>{});
        return std::find(clients.begin(), clients.end(), static_cast<long>(window)) != clients.end();
    };
    XWindow taken = 0;
    wait_until(
        [&] {
            const XWindow probe = x.map_own_window();
            const bool listed_now = wait_until([&] { return listed(probe); }, kProbeLimitMs);
            if (listed_now) {
                taken = probe;
            } else {
                x.destroy_window(probe);
            }
            return listed_now;
        },
        kManagerLimitMs);
    if (!taken) return false;
    x.destroy_window(taken);
    return wait_until([&] { return !listed(taken); }, kManagerLimitMs);
}

}  // namespace

bool WindowManager::start(const std::string& name, const std::string& display, const std::string& log_path,
                          std::string& why) {
    const int log_fd = open(log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    pid_ = spawn(manager_command(name), display, -1, log_fd, log_fd);
    if (log_fd >= 0) close(log_fd);
    if (pid_ < 0) {
        why = "cannot start " + name;
        return false;
    }
    // The check window comes early in a manager's start; the client list (empty at first) once
    // it has taken over the screen. A window mapped between the two may never be managed, and
    // openbox still drops a map request that comes soon after its client list: the manager is
    // ready once it has taken a window of our own.
    XSession x(display);
    const auto ready = [&] { return x.manager_check_window() != 0 && x.values(x.root(), "_NET_CLIENT_LIST"); };
    int status = 0;
    wait_until([&] { return ready() || waitpid(pid_, &status, WNOHANG) == pid_; }, kManagerLimitMs);
    if (ready() && manages_new_windows(x)) return true;
    why =
        name + " did not take the display (is it installed? tools/install-deps.sh test installs it); log: " + log_path;
    stop();
    return false;
}

void WindowManager::stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    if (reap(pid_, 5000) == -1) kill(pid_, SIGKILL);
    pid_ = -1;
}

int run_client(const std::vector<std::string>& argv, const std::string& display, std::string* output,
               const std::string& input) {
    int in_pipe[2], out_pipe[2];
    if (pipe2(in_pipe, O_CLOEXEC) != 0) return -1;
    if (pipe2(out_pipe, O_CLOEXEC) != 0) {
        close(in_pipe[0]);
        close(in_pipe[1]);
        return -1;
    }
    const pid_t pid = spawn(argv, display, in_pipe[0], output ? out_pipe[1] : -1, -1);
    close(in_pipe[0]);
    close(out_pipe[1]);
    if (pid > 0 && !input.empty()) {
        const ssize_t written = write(in_pipe[1], input.data(), input.size());  // a short write fails the test
        (void)written;
    }
    close(in_pipe[1]);
    int code = -1;
    if (pid > 0) {
        // Read while waiting: a client that writes much would block on a full pipe otherwise.
        fcntl(out_pipe[0], F_SETFL, O_NONBLOCK);
        char buffer[4096];
        const auto drain = [&] {
            for (ssize_t n; output && (n = read(out_pipe[0], buffer, sizeof buffer)) > 0;)
                output->append(buffer, static_cast<size_t>(n));
        };
        int status = 0;
        const bool ended = wait_until(
            [&] {
                drain();
                return waitpid(pid, &status, WNOHANG) == pid;
            },
            kClientLimitMs);
        if (!ended) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        drain();
        code = ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    close(out_pipe[0]);
    return code;
}

bool resize_screen(const std::string& display, int width, int height) {
    const std::string w = std::to_string(width), h = std::to_string(height), name = w + "x" + h;
    std::string modes;
    if (run_client({"xrandr"}, display, &modes) != 0) return false;
    if (modes.find("   " + name + " ") == std::string::npos) {
        // A mode line is the name, a clock, then the horizontal and the vertical timings.
        const auto timings = [](int size) {
            return std::vector<std::string>{std::to_string(size), std::to_string(size + 1), std::to_string(size + 2),
                                            std::to_string(size + 3)};
        };
        std::vector<std::string> newmode = {"xrandr", "--newmode", name, "60"};
        for (const auto& t : {timings(width), timings(height)})
            newmode.insert(newmode.end(), t.begin(), t.end());
        if (run_client(newmode, display) != 0) return false;
        if (run_client({"xrandr", "--addmode", "screen", name}, display) != 0) return false;
    }
    return run_client({"xrandr", "--output", "screen", "--mode", name, "--fb", name}, display) == 0;
}

pid_t own_selection_silently(const std::string& display, const std::string& selection) {
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        // The child only owns the selection and then sleeps: it never reads a request.
        Display* d = XOpenDisplay(display.c_str());
        if (!d) _exit(1);
        const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
        const Atom name = XInternAtom(d, selection == "primary" ? "PRIMARY" : "CLIPBOARD", False);
        XSetSelectionOwner(d, name, w, CurrentTime);
        XSync(d, False);
        const char byte = XGetSelectionOwner(d, name) == w ? 1 : 0;
        if (write(ready[1], &byte, 1) != 1) _exit(1);
        for (;;)
            pause();
    }
    close(ready[1]);
    char byte = 0;
    const bool owns = pid > 0 && read(ready[0], &byte, 1) == 1 && byte == 1;
    close(ready[0]);
    if (owns) return pid;
    stop_silent_owner(pid);
    return -1;
}

void stop_silent_owner(pid_t owner) {
    if (owner <= 0) return;
    kill(owner, SIGKILL);
    waitpid(owner, nullptr, 0);
}

bool offer_selection(const std::string& display, const std::string& selection, const std::string& text) {
    if (run_client({"xclip", "-selection", selection, "-in"}, display, nullptr, text) != 0) return false;
    // xclip serves the selection from a child of its own: wait until it answers.
    return wait_until(
        [&] {
            bool ok = false;
            return read_selection(display, selection, ok) == text && ok;
        },
        kClientLimitMs);
}

std::string read_selection(const std::string& display, const std::string& selection, bool& ok) {
    std::string text;
    ok = run_client({"xclip", "-selection", selection, "-out", "-target", "UTF8_STRING"}, display, &text) == 0;
    return text;
}

}  // namespace e2e
