// The atoms the backend uses, interned in one batch: every request goes out before the first
// reply is read, so the whole set costs one round trip.
#pragma once

#include <xcb/xcb.h>

namespace plat::x11 {

#define PLAT_X11_ATOMS(X)             \
    X(UTF8_STRING)                    \
    X(WM_PROTOCOLS)                   \
    X(WM_DELETE_WINDOW)               \
    X(WM_CHANGE_STATE)                \
    X(WM_STATE)                       \
    X(_NET_WM_PING)                   \
    X(_NET_WM_NAME)                   \
    X(_NET_WM_ICON)                   \
    X(_NET_WM_PID)                    \
    X(_NET_WM_STATE)                  \
    X(_NET_WM_STATE_MAXIMIZED_VERT)   \
    X(_NET_WM_STATE_MAXIMIZED_HORZ)   \
    X(_NET_WM_STATE_HIDDEN)           \
    X(_NET_WM_STATE_MODAL)            \
    X(_NET_WM_STATE_SKIP_TASKBAR)     \
    X(_NET_WM_STATE_SKIP_PAGER)       \
    X(_NET_WM_STATE_ABOVE)            \
    X(_NET_WM_WINDOW_TYPE)            \
    X(_NET_WM_WINDOW_TYPE_NORMAL)     \
    X(_NET_WM_WINDOW_TYPE_DIALOG)     \
    X(_NET_WM_WINDOW_TYPE_POPUP_MENU) \
    X(_NET_WM_WINDOW_TYPE_COMBO)      \
    X(_NET_WM_MOVERESIZE)             \
    X(_NET_ACTIVE_WINDOW)             \
    X(_NET_SUPPORTING_WM_CHECK)       \
    X(_NET_WORKAREA)                  \
    X(_NET_FRAME_EXTENTS)             \
    X(_MOTIF_WM_HINTS)                \
    X(RESOURCE_MANAGER)               \
    X(CLIPBOARD)                      \
    X(TARGETS)                        \
    X(INCR)                           \
    X(PLAT_SELECTION)

struct Atoms {
#define PLAT_X11_ATOM_FIELD(name) xcb_atom_t name = XCB_ATOM_NONE;
    PLAT_X11_ATOMS(PLAT_X11_ATOM_FIELD)
#undef PLAT_X11_ATOM_FIELD
};

// Interns every atom in one round trip. Atoms the server refused stay XCB_ATOM_NONE.
Atoms intern_atoms(xcb_connection_t* connection);

}  // namespace plat::x11
