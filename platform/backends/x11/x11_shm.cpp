#include "backends/x11/x11_shm.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>

#include <cstdlib>

namespace plat::x11 {

SharedPixels& SharedPixels::instance() {
    static SharedPixels* lender = new SharedPixels;  // never destroyed, see the header
    return *lender;
}

// The segment is marked for removal at once: the kernel frees it when both sides have detached,
// even if the process dies.
void* SharedPixels::allocate(size_t bytes) {
    if (!c_ || refused_) return nullptr;
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) return nullptr;
    void* memory = shmat(id, nullptr, 0);
    const uint32_t segment = memory == reinterpret_cast<void*>(-1) ? 0 : xcb_generate_id(c_);
    if (segment) {
        const xcb_void_cookie_t attached = proven_ ? xcb_shm_attach(c_, segment, static_cast<uint32_t>(id), 0)
                                                   : xcb_shm_attach_checked(c_, segment, static_cast<uint32_t>(id), 0);
        if (!proven_) {
            xcb_generic_error_t* error = xcb_request_check(c_, attached);
            refused_ = error != nullptr;
            proven_ = !refused_;
            std::free(error);
        }
    }
    shmctl(id, IPC_RMID, nullptr);
    if (!segment || refused_) {
        if (memory != reinterpret_cast<void*>(-1)) shmdt(memory);
        return nullptr;
    }
    segments_[memory] = segment;
    return memory;
}

bool SharedPixels::release(void* memory, size_t) {
    const auto it = segments_.find(memory);
    if (it == segments_.end()) return false;
    // The server reads earlier requests before it detaches, so a present still in flight is safe.
    if (c_ && !xcb_connection_has_error(c_)) xcb_shm_detach(c_, it->second);
    shmdt(memory);
    segments_.erase(it);
    return true;
}

uint32_t SharedPixels::segment_of(const void* memory) const {
    const auto it = segments_.find(memory);
    return it == segments_.end() ? 0 : it->second;
}

}  // namespace plat::x11
