// The default GLib main context iterated from the layer's own wait: its descriptors join the
// same poll(), so the bridge answers while the program idles, in modal loops too, and an idle
// program does not wake.
#pragma once

#include <glib.h>

#include <vector>

#include "backends/backend.h"

namespace plat {

class GlibWaitSource final : public WaitSource {
public:
    void prepare(std::vector<pollfd>& fds, int& timeout_ms) override;
    bool dispatch(std::span<const pollfd> fds) override;

private:
    std::vector<GPollFD> gfds_;
    int count_ = 0;
    gint priority_ = 0;
    bool acquired_ = false;
};

}  // namespace plat
