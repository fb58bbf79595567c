// A Wayland client that misbehaves with the clipboard, as the scenarios need one. It maps a
// window of one pixel to get the keyboard focus (weston gives the clipboard only to a client
// with the focus), then, as E2E_CLIPBOARD_ROLE says:
//   stuck-reader    asks for the clipboard's text into a pipe it has filled itself, so that not
//                   one byte fits, and never reads it
//   stalling-owner  owns the clipboard with E2E_CLIPBOARD_TEXT, and to each paste sends that
//                   text without ever closing the pipe
// It writes "ready" to stderr once it has done so, and stays until it is killed.
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "xdg-shell-client-protocol.h"

namespace {

constexpr const char* kType = "text/plain;charset=utf-8";

struct Client {
    std::string role, text;
    wl_display* display = nullptr;
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    xdg_wm_base* wm_base = nullptr;
    wl_seat* seat = nullptr;
    wl_data_device_manager* manager = nullptr;
    wl_data_device* device = nullptr;
    wl_data_source* source = nullptr;
    wl_surface* surface = nullptr;
    bool ready = false;
    std::vector<int> kept;  // pipes held open for ever
};

void say_ready(Client& c) {
    c.ready = true;
    std::fputs("ready\n", stderr);
    std::fflush(stderr);
}

// --- Roles -------------------------------------------------------------------------------------

// A pipe that holds not one byte more: the clipboard's owner blocks on it, or must not.
void receive_into_full_pipe(Client& c, wl_data_offer* offer) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) std::exit(1);
    const std::string filler(4096, 'f');
    while (write(fds[1], filler.data(), filler.size()) > 0) {
    }
    // The owner shares the pipe's state: it is handed over blocking, as a pipe usually is.
    fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) & ~O_NONBLOCK);
    wl_data_offer_receive(offer, kType, fds[1]);
    close(fds[1]);
    c.kept.push_back(fds[0]);
    wl_display_roundtrip(c.display);
    say_ready(c);
}

void on_send(void* data, wl_data_source*, const char*, int32_t fd) {
    auto& c = *static_cast<Client*>(data);
    if (write(fd, c.text.data(), c.text.size()) < 0) std::perror("write");
    c.kept.push_back(fd);
}

void own(Client& c, uint32_t serial) {
    static const wl_data_source_listener kSource = {
        [](void*, wl_data_source*, const char*) {},
        on_send,
        [](void*, wl_data_source*) {},
        [](void*, wl_data_source*) {},
        [](void*, wl_data_source*) {},
        [](void*, wl_data_source*, uint32_t) {},
    };
    c.source = wl_data_device_manager_create_data_source(c.manager);
    wl_data_source_add_listener(c.source, &kSource, &c);
    wl_data_source_offer(c.source, kType);
    wl_data_device_set_selection(c.device, c.source, serial);
    wl_display_roundtrip(c.display);
    say_ready(c);
}

// --- The seat ----------------------------------------------------------------------------------

void on_selection(void* data, wl_data_device*, wl_data_offer* offer) {
    auto& c = *static_cast<Client*>(data);
    if (c.role == "stuck-reader" && offer && !c.ready) receive_into_full_pipe(c, offer);
}

void on_keyboard_enter(void* data, wl_keyboard*, uint32_t serial, wl_surface*, wl_array*) {
    auto& c = *static_cast<Client*>(data);
    if (c.role == "stalling-owner" && !c.ready) own(c, serial);
}

const wl_keyboard_listener kKeyboard = {
    [](void*, wl_keyboard*, uint32_t, int32_t fd, uint32_t) { close(fd); },
    on_keyboard_enter,
    [](void*, wl_keyboard*, uint32_t, wl_surface*) {},
    [](void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t) {},
    [](void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {},
    [](void*, wl_keyboard*, int32_t, int32_t) {},
};

const wl_data_offer_listener kOffer = {
    [](void*, wl_data_offer*, const char*) {},
    [](void*, wl_data_offer*, uint32_t) {},
    [](void*, wl_data_offer*, uint32_t) {},
};

const wl_data_device_listener kDevice = {
    [](void* data, wl_data_device*, wl_data_offer* offer) { wl_data_offer_add_listener(offer, &kOffer, data); },
    [](void*, wl_data_device*, uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t, wl_data_offer*) {},
    [](void*, wl_data_device*) {},
    [](void*, wl_data_device*, uint32_t, wl_fixed_t, wl_fixed_t) {},
    [](void*, wl_data_device*) {},
    on_selection,
};

// --- The window --------------------------------------------------------------------------------

wl_buffer* one_pixel(Client& c) {
    const int fd = memfd_create("pixel", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, 4) != 0) std::exit(1);
    wl_shm_pool* pool = wl_shm_create_pool(c.shm, fd, 4);
    wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, 1, 1, 4, WL_SHM_FORMAT_ARGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    return buffer;
}

void on_configure(void* data, xdg_surface* surface, uint32_t serial) {
    auto& c = *static_cast<Client*>(data);
    xdg_surface_ack_configure(surface, serial);
    static wl_buffer* buffer = one_pixel(c);
    wl_surface_attach(c.surface, buffer, 0, 0);
    wl_surface_commit(c.surface);
}

void on_global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto& c = *static_cast<Client*>(data);
    const std::string is(interface);
    if (is == wl_compositor_interface.name)
        c.compositor = static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 1));
    if (is == wl_shm_interface.name)
        c.shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    if (is == xdg_wm_base_interface.name)
        c.wm_base = static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
    if (is == wl_seat_interface.name && !c.seat)
        c.seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    if (is == wl_data_device_manager_interface.name)
        c.manager = static_cast<wl_data_device_manager*>(
            wl_registry_bind(registry, name, &wl_data_device_manager_interface, 1));
}

}  // namespace

int main() {
    Client c;
    const char* role = std::getenv("E2E_CLIPBOARD_ROLE");
    const char* text = std::getenv("E2E_CLIPBOARD_TEXT");
    c.role = role ? role : "";
    c.text = text ? text : "";
    c.display = wl_display_connect(nullptr);
    if (!c.display || (c.role != "stuck-reader" && c.role != "stalling-owner")) return 2;
    static const wl_registry_listener kRegistry = {on_global, [](void*, wl_registry*, uint32_t) {}};
    wl_registry_add_listener(wl_display_get_registry(c.display), &kRegistry, &c);
    wl_display_roundtrip(c.display);
    if (!c.compositor || !c.shm || !c.wm_base || !c.seat || !c.manager) return 2;
    static const xdg_wm_base_listener kWmBase = {[](void*, xdg_wm_base* b, uint32_t s) { xdg_wm_base_pong(b, s); }};
    xdg_wm_base_add_listener(c.wm_base, &kWmBase, nullptr);
    wl_keyboard_add_listener(wl_seat_get_keyboard(c.seat), &kKeyboard, &c);
    c.device = wl_data_device_manager_get_data_device(c.manager, c.seat);
    wl_data_device_add_listener(c.device, &kDevice, &c);
    c.surface = wl_compositor_create_surface(c.compositor);
    xdg_surface* xdg = xdg_wm_base_get_xdg_surface(c.wm_base, c.surface);
    static const xdg_surface_listener kXdgSurface = {on_configure};
    xdg_surface_add_listener(xdg, &kXdgSurface, &c);
    xdg_toplevel_set_title(xdg_surface_get_toplevel(xdg), "clipboard client");
    wl_surface_commit(c.surface);
    while (wl_display_dispatch(c.display) >= 0) {
    }
    return 0;
}
