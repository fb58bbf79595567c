// Texts going out to the clients that asked for them, each through the pipe the client gave.
// Nothing here blocks: a pipe takes what fits at once, and the rest goes from the event loop's
// wait as the pipe becomes writable. A pipe whose reader went away, or that takes nothing for
// kStallLimitMs, is closed and its share of the text let go, so a client that never reads costs
// neither a hang nor memory for ever.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backends/backend.h"

namespace plat::wl {

class PipeWriter final : public WaitSource {
public:
    using Clock = uint32_t (*)();  // milliseconds
    static constexpr int kStallLimitMs = 10000;

    // `waits` (may be null) is the backend whose wait watches the pipes while any is open.
    PipeWriter(Clock clock, Backend* waits) : clock_(clock), waits_(waits) {}
    ~PipeWriter() override;
    PipeWriter(const PipeWriter&) = delete;
    PipeWriter& operator=(const PipeWriter&) = delete;

    // Takes over `fd` and sends it all of `text`, then closes it.
    void send(int fd, std::shared_ptr<const std::string> text);
    size_t open_pipes() const { return pipes_.size(); }

    void prepare(std::vector<pollfd>& fds, int& timeout_ms) override;
    bool dispatch(std::span<const pollfd> fds) override;

private:
    struct Pipe {
        int fd = -1;
        std::shared_ptr<const std::string> text;
        size_t sent = 0;
        uint32_t progress_ms = 0;  // when it last took something
    };
    enum class Outcome { More, Finished };

    Outcome write_some(Pipe& pipe);
    void close_where(const std::vector<bool>& done);
    void watch(bool on);

    Clock clock_;
    Backend* waits_;
    std::vector<Pipe> pipes_;
    bool watched_ = false;
};

// write(2) that cannot end the process with SIGPIPE when the reader has gone: it fails with
// EPIPE instead, whatever the process does with the signal otherwise.
ssize_t write_without_sigpipe(int fd, const char* data, size_t size);

}  // namespace plat::wl
