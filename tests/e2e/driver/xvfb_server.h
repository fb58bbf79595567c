// Finding, starting and stopping the X servers the tests run on, through tools/xvfb/xvfb.sh.
#pragma once

#include <sys/types.h>

#include <string>

namespace e2e {

// An Xvfb of this process's own, in a state directory of its own.
class XvfbServer {
public:
    XvfbServer() = default;
    ~XvfbServer();  // stops it
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // False with `why` filled when Xvfb is missing or does not start. `screen` is
    // "WIDTHxHEIGHTxDEPTH"; empty for the tests' usual 1024x768x24. `options` go to Xvfb as well.
    bool start(const std::string& state_dir, std::string& why, const std::string& screen = {},
               const std::string& options = {});
    void stop();
    void kill_abruptly();  // SIGKILL, as a crash of the server would be
    const std::string& display() const { return display_; }

private:
    std::string state_dir_;
    std::string display_;
    pid_t pid_ = -1;
};

// The display the tests use: E2E_DISPLAY when set, else the server the CTest fixture started,
// else a server of this process's own (when the tests run by hand). Empty with `why` filled when
// there is none, e.g. Xvfb is not installed.
std::string test_display(std::string& why);

}  // namespace e2e
