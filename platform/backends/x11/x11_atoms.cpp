#include "backends/x11/x11_atoms.h"

#include <cstdlib>
#include <cstring>

namespace plat::x11 {
namespace {

constexpr const char* kNames[] = {
#define PLAT_X11_ATOM_NAME(name) #name,
    PLAT_X11_ATOMS(PLAT_X11_ATOM_NAME)
#undef PLAT_X11_ATOM_NAME
};
constexpr size_t kCount = sizeof kNames / sizeof kNames[0];

}  // namespace

Atoms intern_atoms(xcb_connection_t* connection) {
    xcb_intern_atom_cookie_t cookies[kCount];
    for (size_t i = 0; i < kCount; ++i)
        cookies[i] = xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(kNames[i])), kNames[i]);
    Atoms atoms;
    // The fields are laid out in the order of the names.
    auto* slots = reinterpret_cast<xcb_atom_t*>(&atoms);
    static_assert(sizeof(Atoms) == kCount * sizeof(xcb_atom_t));
    for (size_t i = 0; i < kCount; ++i) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookies[i], nullptr);
        if (!reply) continue;
        slots[i] = reply->atom;
        std::free(reply);
    }
    return atoms;
}

}  // namespace plat::x11
