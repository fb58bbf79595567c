#include "core/session_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

#include "core/core_internal.h"

namespace plat {
namespace {

int g_pipe[2] = {-1, -1};                  // the handler writes a byte to [1]; the wait watches [0]
volatile sig_atomic_t g_signals_seen = 0;  // a session-end signal was received

// The first signal asks the program to end its session, from its next wait. A second one means
// the user will not wait for that (the program may be busy and never wait again): end at once.
void on_signal(int) {
    if (g_signals_seen) _exit(0);
    g_signals_seen = 1;
    const char byte = 1;
    // A full pipe already holds an unread signal: losing this byte loses nothing.
    ssize_t ignored = write(g_pipe[1], &byte, 1);
    (void)ignored;
}

class SignalSource final : public WaitSource {
public:
    void prepare(std::vector<pollfd>& fds, int&) override { fds.push_back(pollfd{g_pipe[0], POLLIN, 0}); }
    bool dispatch(std::span<const pollfd> fds) override {
        if (fds.empty() || !(fds[0].revents & POLLIN)) return false;
        char bytes[16];
        bool any = false;
        while (read(g_pipe[0], bytes, sizeof bytes) > 0)
            any = true;
        if (any) end_session();
        return any;
    }
};

}  // namespace

void watch_session_signals() {
    static SignalSource source;  // lives as long as the process
    if (g_pipe[0] >= 0 || pipe2(g_pipe, O_NONBLOCK | O_CLOEXEC) != 0) return;
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
    backend().add_wait_source(&source);
}

}  // namespace plat
