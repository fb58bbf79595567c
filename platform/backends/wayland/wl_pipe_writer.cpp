#include "backends/wayland/wl_pipe_writer.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>

namespace plat::wl {

// SIGPIPE goes to the thread that wrote; blocked there for the write, it stays pending and is
// taken back, unless it was pending before for a reason of someone else's.
ssize_t write_without_sigpipe(int fd, const char* data, size_t size) {
    sigset_t pipe_signal, pending, previous;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    sigpending(&pending);
    const bool pending_before = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_signal, &previous);
    ssize_t n = 0;
    do {
        n = write(fd, data, size);
    } while (n < 0 && errno == EINTR);
    const int error = errno;
    if (n < 0 && error == EPIPE && !pending_before) {
        const timespec now{0, 0};
        while (sigtimedwait(&pipe_signal, nullptr, &now) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = error;
    return n;
}

PipeWriter::~PipeWriter() {
    for (const Pipe& p : pipes_)
        close(p.fd);
    watch(false);
}

void PipeWriter::send(int fd, std::shared_ptr<const std::string> text) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    Pipe pipe{fd, std::move(text), 0, clock_()};
    // Most texts fit the pipe at once and never wait.
    if (write_some(pipe) == Outcome::Finished) {
        close(fd);
        return;
    }
    pipes_.push_back(std::move(pipe));
    watch(true);
}

PipeWriter::Outcome PipeWriter::write_some(Pipe& pipe) {
    while (pipe.sent < pipe.text->size()) {
        const ssize_t n = write_without_sigpipe(pipe.fd, pipe.text->data() + pipe.sent, pipe.text->size() - pipe.sent);
        if (n < 0 && errno == EAGAIN) return Outcome::More;
        if (n <= 0) return Outcome::Finished;  // the reader went away (EPIPE) or the pipe failed
        pipe.sent += static_cast<size_t>(n);
        pipe.progress_ms = clock_();
    }
    return Outcome::Finished;
}

void PipeWriter::prepare(std::vector<pollfd>& fds, int& timeout_ms) {
    const uint32_t now = clock_();
    for (const Pipe& p : pipes_) {
        fds.push_back(pollfd{p.fd, POLLOUT, 0});
        const int left = std::max(0, kStallLimitMs - static_cast<int>(now - p.progress_ms));
        if (timeout_ms < 0 || left < timeout_ms) timeout_ms = left;
    }
}

// A pipe's reader that closed its end shows as POLLERR; the write then fails with EPIPE.
bool PipeWriter::dispatch(std::span<const pollfd> fds) {
    std::vector<bool> done(pipes_.size(), false);
    for (size_t i = 0; i < pipes_.size(); ++i) {
        Pipe& p = pipes_[i];
        const auto ready = std::find_if(fds.begin(), fds.end(), [&](const pollfd& f) { return f.fd == p.fd; });
        if (ready != fds.end() && ready->revents != 0) done[i] = write_some(p) == Outcome::Finished;
        if (!done[i] && static_cast<int>(clock_() - p.progress_ms) >= kStallLimitMs) done[i] = true;
    }
    close_where(done);
    return false;  // nothing for the program to look at
}

void PipeWriter::close_where(const std::vector<bool>& done) {
    size_t kept = 0;
    for (size_t i = 0; i < pipes_.size(); ++i) {
        if (done[i]) {
            close(pipes_[i].fd);
            continue;
        }
        pipes_[kept++] = std::move(pipes_[i]);
    }
    pipes_.resize(kept);
    if (pipes_.empty()) watch(false);
}

void PipeWriter::watch(bool on) {
    if (!waits_ || on == watched_) return;
    watched_ = on;
    if (on) {
        waits_->add_wait_source(this);
    } else {
        waits_->remove_wait_source(this);
    }
}

}  // namespace plat::wl
