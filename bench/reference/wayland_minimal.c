/* The floor of the Wayland start-up figures: a minimal wl_shm client that opens one 800 x 600
 * xdg_toplevel, fills one shared-memory buffer, commits it once it is configured, and exits; with
 * --stay it keeps the window up until it is killed, for the memory figure. */
#define _GNU_SOURCE /* NOLINT(bugprone-reserved-identifier): the C library's feature-test macro */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include "xdg-shell-client-protocol.h"

enum { kWidth = 800, kHeight = 600 };

static struct wl_compositor* compositor;
static struct wl_shm* shm;
static struct xdg_wm_base* wm_base;
static int configured;

static void on_global(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                      uint32_t version) {
    (void)data;
    (void)version;
    if (strcmp(interface, wl_compositor_interface.name) == 0)
        compositor = wl_registry_bind(registry, name, &wl_compositor_interface, 4);
    else if (strcmp(interface, wl_shm_interface.name) == 0)
        shm = wl_registry_bind(registry, name, &wl_shm_interface, 1);
    else if (strcmp(interface, xdg_wm_base_interface.name) == 0)
        wm_base = wl_registry_bind(registry, name, &xdg_wm_base_interface, 1);
}

static void on_global_remove(void* data, struct wl_registry* registry, uint32_t name) {
    (void)data;
    (void)registry;
    (void)name;
}

static void on_configure(void* data, struct xdg_surface* surface, uint32_t serial) {
    (void)data;
    xdg_surface_ack_configure(surface, serial);
    configured = 1;
}

static const struct wl_registry_listener registry_listener = {on_global, on_global_remove};
static const struct xdg_surface_listener surface_listener = {on_configure};

static struct wl_buffer* make_buffer(void) {
    const int stride = kWidth * 4, size = stride * kHeight;
    const int fd = memfd_create("wayland-minimal", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, size) != 0) return NULL;
    uint32_t* pixels = mmap(NULL, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED) return NULL;
    for (int i = 0; i < kWidth * kHeight; ++i)
        pixels[i] = 0xFFECE9D8;
    struct wl_shm_pool* pool = wl_shm_create_pool(shm, fd, size);
    struct wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, kWidth, kHeight, stride, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    return buffer;
}

int main(int argc, char** argv) {
    struct wl_display* display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "wayland_minimal: no compositor\n");
        return 1;
    }
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    wl_display_roundtrip(display);
    if (!compositor || !shm || !wm_base) {
        fprintf(stderr, "wayland_minimal: the compositor lacks wl_compositor, wl_shm or xdg_wm_base\n");
        return 1;
    }
    struct wl_surface* surface = wl_compositor_create_surface(compositor);
    struct xdg_surface* xdg = xdg_wm_base_get_xdg_surface(wm_base, surface);
    xdg_surface_add_listener(xdg, &surface_listener, NULL);
    struct xdg_toplevel* toplevel = xdg_surface_get_toplevel(xdg);
    xdg_toplevel_set_title(toplevel, "wayland minimal");
    wl_surface_commit(surface);
    while (!configured && wl_display_dispatch(display) >= 0) {
    }
    struct wl_buffer* buffer = make_buffer();
    if (!buffer) return 1;
    wl_surface_attach(surface, buffer, 0, 0);
    wl_surface_damage_buffer(surface, 0, 0, kWidth, kHeight);
    wl_surface_commit(surface);
    wl_display_flush(display);
    if (argc > 1 && strcmp(argv[1], "--stay") == 0) {
        while (wl_display_dispatch(display) >= 0) {
        }
    }
    wl_display_disconnect(display);
    return 0;
}
