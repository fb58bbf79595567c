#include "accessibility/glib_wait_source.h"

namespace plat {

void GlibWaitSource::prepare(std::vector<pollfd>& fds, int& timeout_ms) {
    GMainContext* context = g_main_context_default();
    acquired_ = g_main_context_acquire(context);
    if (!acquired_) return;
    g_main_context_prepare(context, &priority_);
    gint timeout = -1;
    if (gfds_.empty()) gfds_.resize(8);
    for (;;) {
        count_ = g_main_context_query(context, priority_, &timeout, gfds_.data(), static_cast<gint>(gfds_.size()));
        if (count_ <= static_cast<int>(gfds_.size())) break;
        gfds_.resize(static_cast<size_t>(count_));
    }
    for (int i = 0; i < count_; ++i)
        fds.push_back(pollfd{gfds_[i].fd, static_cast<short>(gfds_[i].events), 0});
    if (timeout >= 0 && (timeout_ms < 0 || timeout < timeout_ms)) timeout_ms = timeout;
}

bool GlibWaitSource::dispatch(std::span<const pollfd> fds) {
    if (!acquired_) return false;
    GMainContext* context = g_main_context_default();
    for (int i = 0; i < count_ && i < static_cast<int>(fds.size()); ++i)
        gfds_[i].revents = static_cast<gushort>(fds[i].revents);
    const bool ready = g_main_context_check(context, priority_, gfds_.data(), count_);
    if (ready) g_main_context_dispatch(context);
    g_main_context_release(context);
    acquired_ = false;
    // What the bridge did (an action posted a message) is for the program to look at now.
    return ready;
}

}  // namespace plat
