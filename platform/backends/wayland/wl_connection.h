// What every part of the Wayland backend shares: the connection, the globals the compositor
// offers, and the queue the translated events wait in until the window manager takes them.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <deque>
#include <string>

#include "backends/backend.h"
#include "backends/wayland/wl_virtual_screen.h"

struct xdg_wm_base;
struct zxdg_decoration_manager_v1;

namespace plat::wl {

struct Globals {
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_compositor* compositor = nullptr;
    uint32_t compositor_version = 0;
    wl_shm* shm = nullptr;
    xdg_wm_base* wm_base = nullptr;
    wl_seat* seat = nullptr;
    uint32_t seat_version = 0;
    wl_output* output = nullptr;
    wl_data_device_manager* data_device_manager = nullptr;
    zxdg_decoration_manager_v1* decoration_manager = nullptr;
    int output_width = 0, output_height = 0;  // the output's current mode
};

// Shared state of one connection.
struct Connection {
    Globals globals;
    std::deque<Event> events;  // translated, waiting for the window manager
    VirtualScreen screen;
    uint32_t last_input_serial = 0;  // of the latest button or key press: what grabs and selections need
    uint32_t (*clock)() = nullptr;   // the backend's clock in milliseconds

    void push(Event event) {
        event.time_ms = clock ? clock() : 0;
        events.push_back(std::move(event));
    }
};

inline Event make_event(EventType type, SurfaceId surface = 0) {
    Event e;
    e.type = type;
    e.surface = surface;
    return e;
}

// Ends the process with the one-line message a lost display gets; a protocol error (a fault of
// ours or the compositor's) is named in it.
void set_lost_display(wl_display* display);
[[noreturn]] void connection_lost();

}  // namespace plat::wl
