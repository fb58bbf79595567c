// The one backend the window manager talks to.
#include "backends/backend.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdio>

#include <unistd.h>

namespace plat {
namespace {

std::unique_ptr<Backend> g_backend;             // set at start-up or by tests
std::function<void()> g_work_while_connecting;  // set by the program's entry point
bool g_leaving = false;                         // the program took its WM_QUIT or returned from WinMain
int g_leaving_code = 0;                         // the code it is leaving with

}  // namespace

std::vector<Monitor> Backend::monitors() const {
    const SIZE s = screen_size();
    return {Monitor{RECT{0, 0, s.cx, s.cy}, true}};
}

void Backend::set_icons(SurfaceId id, const std::vector<IconImage>& images) {
    if (!images.empty()) set_icon(id, images.front().width, images.front().height, images.front().argb);
}

void Backend::add_wait_source(WaitSource* source) {
    if (source && std::find(wait_sources_.begin(), wait_sources_.end(), source) == wait_sources_.end())
        wait_sources_.push_back(source);
}

void Backend::remove_wait_source(WaitSource* source) {
    std::erase(wait_sources_, source);
}

Backend::WaitResult Backend::wait_for(int display_fd, int timeout_ms) {
    std::vector<pollfd> fds;
    if (display_fd >= 0) fds.push_back(pollfd{display_fd, POLLIN, 0});
    std::vector<size_t> starts;
    // A source may remove itself while it runs: work on a copy of the list.
    const std::vector<WaitSource*> sources = wait_sources_;
    for (WaitSource* source : sources) {
        starts.push_back(fds.size());
        source->prepare(fds, timeout_ms);
    }
    int ready = 0;
    do {
        ready = poll(fds.data(), fds.size(), timeout_ms);
    } while (ready < 0 && errno == EINTR && sources.empty());
    WaitResult result;
    for (size_t i = 0; i < sources.size(); ++i) {
        const size_t end = i + 1 < starts.size() ? starts[i + 1] : fds.size();
        if (sources[i]->dispatch(std::span<const pollfd>(fds.data() + starts[i], end - starts[i])))
            result.sources = true;
    }
    result.display = display_fd >= 0 && ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
    return result;
}

void set_work_while_connecting(std::function<void()> work) {
    g_work_while_connecting = std::move(work);
}

void run_work_while_connecting() {
    if (!g_work_while_connecting) return;
    const std::function<void()> work = std::move(g_work_while_connecting);
    g_work_while_connecting = nullptr;
    work();
}

Backend& backend() {
    assert(g_backend && "no backend: call set_backend() first");
    return *g_backend;
}

void set_backend(std::unique_ptr<Backend> b) {
    g_backend = std::move(b);
}

bool has_backend() {
    return g_backend != nullptr;
}

void note_program_leaving(int code) {
    g_leaving = true;
    g_leaving_code = code;
}

void end_for_lost_display(const char* what) {
    if (g_leaving) _exit(g_leaving_code);
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, what);
    std::fflush(stderr);
    _exit(1);
}

}  // namespace plat
