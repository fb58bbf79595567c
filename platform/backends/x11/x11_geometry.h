// Where a top-level window is and what state the window manager keeps it in, from what the
// server reports. Pure: tested without a display.
#pragma once

#include <windows.h>
#include <xcb/xcb.h>

#include <vector>

#include "backends/x11/x11_atoms.h"

namespace plat::x11 {

// The window's whole rectangle in root coordinates. A synthetic ConfigureNotify (sent by a window
// manager) carries root coordinates; a real one is relative to the parent, whose origin on the
// root is `parent_origin` (0, 0 when the parent is the root).
RECT rect_from_configure(const xcb_configure_notify_event_t& event, POINT parent_origin);

struct ManagedState {
    bool maximized = false;  // maximised both ways
    bool hidden = false;     // minimised
};

ManagedState state_from_net_wm_state(const std::vector<xcb_atom_t>& states, const Atoms& atoms);

// The data of a _NET_WM_STATE change request (EWMH): action 1 adds, 0 removes.
struct StateRequest {
    uint32_t data[5];
};
StateRequest maximize_request(bool maximized, const Atoms& atoms);

}  // namespace plat::x11
