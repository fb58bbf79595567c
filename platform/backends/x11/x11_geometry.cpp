#include "backends/x11/x11_geometry.h"

#include <algorithm>

namespace plat::x11 {
namespace {

constexpr uint32_t kSourceApplication = 1;  // EWMH: the request comes from an application

bool has(const std::vector<xcb_atom_t>& states, xcb_atom_t atom) {
    return atom != XCB_ATOM_NONE && std::find(states.begin(), states.end(), atom) != states.end();
}

}  // namespace

RECT rect_from_configure(const xcb_configure_notify_event_t& e, POINT parent_origin) {
    const bool synthetic = (e.response_type & 0x80) != 0;
    const int x = synthetic ? e.x : parent_origin.x + e.x;
    const int y = synthetic ? e.y : parent_origin.y + e.y;
    return RECT{x, y, x + e.width, y + e.height};
}

ManagedState state_from_net_wm_state(const std::vector<xcb_atom_t>& states, const Atoms& atoms) {
    ManagedState s;
    s.maximized = has(states, atoms._NET_WM_STATE_MAXIMIZED_VERT) && has(states, atoms._NET_WM_STATE_MAXIMIZED_HORZ);
    s.hidden = has(states, atoms._NET_WM_STATE_HIDDEN);
    return s;
}

StateRequest maximize_request(bool maximized, const Atoms& atoms) {
    return StateRequest{{maximized ? 1u : 0u, atoms._NET_WM_STATE_MAXIMIZED_VERT, atoms._NET_WM_STATE_MAXIMIZED_HORZ,
                         kSourceApplication, 0}};
}

}  // namespace plat::x11
