#include "driver/xvfb_server.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

namespace e2e {
namespace {

std::string read_file(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    while (!s.empty() && (s.back() == '\n' || s.back() == ' '))
        s.pop_back();
    return s;
}

bool exists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

int run_script(const std::string& action, const std::string& dir, std::string& output, const std::string& screen = {},
               const std::string& options = {}) {
    const std::string size = screen.empty() ? std::string() : "XVFB_SCREEN='" + screen + "' ";
    // A server of the test's own never gets the shared server's window manager.
    const std::string command = size + "E2E_WINDOW_MANAGER= XVFB_ARGS='" + options + "' sh '" + XVFB_SCRIPT + "' " +
                                action + " '" + dir + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    return pclose(pipe);
}

bool alive(const std::string& pid_text) {
    return !pid_text.empty() && kill(static_cast<pid_t>(std::atoi(pid_text.c_str())), 0) == 0;
}

}  // namespace

XvfbServer::~XvfbServer() {
    stop();
}

bool XvfbServer::start(const std::string& state_dir, std::string& why, const std::string& screen,
                       const std::string& options) {
    state_dir_ = state_dir;
    std::string output;
    const int status = run_script("start", state_dir, output, screen, options);
    if (exists(state_dir + "/missing")) {
        why = read_file(state_dir + "/missing");
        return false;
    }
    display_ = read_file(state_dir + "/display");
    pid_ = static_cast<pid_t>(std::atoi(read_file(state_dir + "/pid").c_str()));
    if (status == 0 && !display_.empty() && pid_ > 0) return true;
    why = "could not start Xvfb: " + output;
    return false;
}

void XvfbServer::stop() {
    if (state_dir_.empty()) return;
    std::string ignored;
    run_script("stop", state_dir_, ignored);
    state_dir_.clear();
    pid_ = -1;
}

void XvfbServer::kill_abruptly() {
    if (pid_ > 0) kill(pid_, SIGKILL);
}

std::string test_display(std::string& why) {
    if (const char* forced = std::getenv("E2E_DISPLAY"); forced && *forced) return forced;
    const std::string shared = XVFB_STATE_DIR;
    if (exists(shared + "/missing")) {
        why = read_file(shared + "/missing");
        return {};
    }
    if (exists(shared + "/display") && alive(read_file(shared + "/pid"))) return read_file(shared + "/display");
    // Run by hand, outside CTest: a server of our own that lives as long as this process.
    static std::unique_ptr<XvfbServer> own;
    if (!own) {
        own = std::make_unique<XvfbServer>();
        if (!own->start(std::string(E2E_ARTIFACTS_DIR) + "/xvfb-" + std::to_string(getpid()), why)) return {};
    }
    return own->display();
}

}  // namespace e2e
