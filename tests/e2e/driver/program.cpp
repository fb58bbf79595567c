#include "driver/program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "driver/wait.h"

extern char** environ;

namespace e2e {
namespace {

std::vector<std::string> environment_with(const Program::Environment& changes) {
    std::vector<std::string> result;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (!changes.count(entry.substr(0, entry.find('=')))) result.push_back(entry);
    }
    for (const auto& [name, value] : changes) {
        if (value) result.push_back(name + "=" + *value);
    }
    return result;
}

// In the child, before exec: only calls that are safe after fork.
void apply(const Program::Limits& limits) {
    rlimit files{};
    if ((limits.open_files || limits.open_files_hard) && getrlimit(RLIMIT_NOFILE, &files) == 0) {
        if (limits.open_files_hard) files.rlim_max = *limits.open_files_hard;
        if (limits.open_files) files.rlim_cur = *limits.open_files;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    if (limits.address_space) {
        const rlimit space{*limits.address_space, *limits.address_space};
        setrlimit(RLIMIT_AS, &space);
    }
}

Exit exit_of(int status) {
    Exit e;
    e.exited = true;
    if (WIFEXITED(status)) e.code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) e.signal = WTERMSIG(status);
    return e;
}

}  // namespace

std::string to_string(const Exit& e) {
    if (!e.exited) return "still running";
    if (e.signal) return "killed by signal " + std::to_string(e.signal);
    return "exit code " + std::to_string(e.code);
}

Program::~Program() {
    if (pid_ > 0 && !exit_) kill_now();
    if (stderr_fd_ >= 0) close(stderr_fd_);
}

bool Program::start(const std::string& path, const Environment& changes, const Limits& limits) {
    // A program started again is a new process: nothing of the last one's end carries over.
    if (pid_ > 0 && !exit_) kill_now();
    if (stderr_fd_ >= 0) close(stderr_fd_);
    stderr_fd_ = -1;
    stderr_.clear();
    exit_.reset();
    int pipe_fds[2];
    if (pipe2(pipe_fds, O_CLOEXEC) != 0) return false;
    std::vector<std::string> env = environment_with(changes);
    std::vector<char*> envp;
    envp.reserve(env.size() + 1);
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = path;
    char* argv[] = {program.data(), nullptr};
    pid_ = fork();
    if (pid_ == 0) {
        dup2(pipe_fds[1], STDERR_FILENO);
        // As a desktop's launcher, pass only the standard streams: the test runner's own
        // descriptors would take the places the program counts on under a tight ulimit -n.
        close_range(3, ~0U, 0);
        apply(limits);
        execve(path.c_str(), argv, envp.data());
        _exit(127);
    }
    close(pipe_fds[1]);
    stderr_fd_ = pipe_fds[0];
    fcntl(stderr_fd_, F_SETFL, O_NONBLOCK);
    return pid_ > 0;
}

bool Program::limit_address_space(rlim_t bytes) const {
    const rlimit space{bytes, bytes};
    return pid_ > 0 && !exit_ && prlimit(pid_, RLIMIT_AS, &space, nullptr) == 0;
}

size_t Program::virtual_memory_bytes() const {
    if (pid_ <= 0 || exit_) return 0;
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmSize:", 0) == 0) return std::strtoull(line.c_str() + 7, nullptr, 10) * 1024;
    }
    return 0;
}

void Program::read_stderr() {
    char buffer[4096];
    for (ssize_t n; stderr_fd_ >= 0 && (n = read(stderr_fd_, buffer, sizeof buffer)) > 0;)
        stderr_.append(buffer, static_cast<size_t>(n));
}

bool Program::running() {
    if (exit_ || pid_ <= 0) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
    exit_ = exit_of(status);
    read_stderr();
    return false;
}

Exit Program::wait(int timeout_ms) {
    wait_until(
        [&] {
            read_stderr();
            return !running();
        },
        timeout_ms);
    return exit_.value_or(Exit{});
}

void Program::kill_now() {
    if (pid_ <= 0 || exit_) return;
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    exit_ = exit_of(status);
    read_stderr();
}

const std::string& Program::stderr_text() {
    read_stderr();
    return stderr_;
}

}  // namespace e2e
