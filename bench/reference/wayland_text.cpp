// The floor of the program's Wayland figures: the bare client of wayland_minimal.c, built as C++
// and linked with the program's own libraries (libstdc++, FreeType with libpng, fontconfig,
// libwayland-cursor, xkbcommon), that also opens the program's caption face with FreeType as the
// program does (the classic TrueType interpreter) and draws one line of text into its buffer
// before committing it. What the program spends beyond this is its own. --stay keeps the window
// up until it is killed, for the memory figure.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_DRIVER_H
#include FT_MODULE_H
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "xdg-shell-client-protocol.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr const char* kFace = "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf";
constexpr std::string_view kText = "Vandrell window with dynamic color changing";

wl_compositor* compositor;
wl_shm* shm;
xdg_wm_base* wm_base;
bool configured;

void on_global(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    if (std::strcmp(interface, wl_compositor_interface.name) == 0)
        compositor = static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
    else if (std::strcmp(interface, wl_shm_interface.name) == 0)
        shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0)
        wm_base = static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
}

void on_global_remove(void*, wl_registry*, uint32_t) {}

void on_configure(void*, xdg_surface* surface, uint32_t serial) {
    xdg_surface_ack_configure(surface, serial);
    configured = true;
}

const wl_registry_listener registry_listener = {on_global, on_global_remove};
const xdg_surface_listener surface_listener = {on_configure};

// The text in black at 13 pixels, its baseline 20 pixels down.
void draw_text(uint32_t* pixels) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0) return;
    FT_UInt classic = TT_INTERPRETER_VERSION_35;
    FT_Property_Set(library, "truetype", "interpreter-version", &classic);
    if (FT_New_Face(library, kFace, 0, &face) != 0 || FT_Set_Pixel_Sizes(face, 0, 13) != 0) return;
    int pen = 8;
    for (char c : kText) {
        if (FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_RENDER) != 0) continue;
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        for (unsigned y = 0; y < bitmap.rows; ++y) {
            for (unsigned x = 0; x < bitmap.width; ++x) {
                const int px = pen + face->glyph->bitmap_left + static_cast<int>(x);
                const int py = 20 - face->glyph->bitmap_top + static_cast<int>(y);
                const unsigned ink = bitmap.buffer[y * bitmap.pitch + x];
                if (px < 0 || py < 0 || px >= kWidth || py >= kHeight) continue;
                const uint32_t level = 0xEC * (255 - ink) / 255;
                pixels[py * kWidth + px] = 0xFF000000u | level << 16 | level << 8 | level;
            }
        }
        pen += static_cast<int>(face->glyph->advance.x >> 6);
    }
}

wl_buffer* make_buffer() {
    const int stride = kWidth * 4, size = stride * kHeight;
    const int fd = memfd_create("wayland-text", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, size) != 0) return nullptr;
    void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) return nullptr;
    auto* pixels = static_cast<uint32_t*>(memory);
    for (int i = 0; i < kWidth * kHeight; ++i)
        pixels[i] = 0xFFECE9D8;
    draw_text(pixels);
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, size);
    wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, kWidth, kHeight, stride, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    return buffer;
}

}  // namespace

int main(int argc, char** argv) {
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "wayland_text: no compositor\n");
        return 1;
    }
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, nullptr);
    wl_display_roundtrip(display);
    if (!compositor || !shm || !wm_base) {
        std::fprintf(stderr, "wayland_text: the compositor lacks wl_compositor, wl_shm or xdg_wm_base\n");
        return 1;
    }
    wl_surface* surface = wl_compositor_create_surface(compositor);
    xdg_surface* xdg = xdg_wm_base_get_xdg_surface(wm_base, surface);
    xdg_surface_add_listener(xdg, &surface_listener, nullptr);
    xdg_toplevel* toplevel = xdg_surface_get_toplevel(xdg);
    xdg_toplevel_set_title(toplevel, "wayland text");
    wl_surface_commit(surface);
    while (!configured && wl_display_dispatch(display) >= 0) {
    }
    wl_buffer* buffer = make_buffer();
    if (!buffer) return 1;
    wl_surface_attach(surface, buffer, 0, 0);
    wl_surface_damage_buffer(surface, 0, 0, kWidth, kHeight);
    wl_surface_commit(surface);
    wl_display_flush(display);
    if (argc > 1 && std::strcmp(argv[1], "--stay") == 0) {
        while (wl_display_dispatch(display) >= 0) {
        }
    }
    wl_display_disconnect(display);
    return 0;
}
