#include "backends/x11/x11_properties.h"

#include <algorithm>

namespace plat::x11 {
namespace {

constexpr uint32_t kMotifDecorationsFlag = 1u << 1;  // MWM_HINTS_DECORATIONS
constexpr int kStandardIconSizes[] = {48, 32, 24, 16};

// Box-filtered downscale: each target pixel averages the source pixels it covers, with the
// colours weighted by their alpha so transparent pixels do not darken the edges.
IconImage scaled_down(const IconImage& source, int size) {
    IconImage out{size, size, std::vector<uint32_t>(static_cast<size_t>(size) * size)};
    for (int ty = 0; ty < size; ++ty) {
        const int y0 = ty * source.height / size, y1 = std::max(y0 + 1, (ty + 1) * source.height / size);
        for (int tx = 0; tx < size; ++tx) {
            const int x0 = tx * source.width / size, x1 = std::max(x0 + 1, (tx + 1) * source.width / size);
            uint64_t a = 0, r = 0, g = 0, b = 0, n = 0;
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    const uint32_t p = source.argb[static_cast<size_t>(y) * source.width + x];
                    const uint64_t pa = p >> 24;  // wide, so the products below are too
                    a += pa;
                    r += ((p >> 16) & 0xFF) * pa;
                    g += ((p >> 8) & 0xFF) * pa;
                    b += (p & 0xFF) * pa;
                    ++n;
                }
            }
            const uint32_t alpha = static_cast<uint32_t>(a / n);
            const auto channel = [&](uint64_t sum) { return a ? static_cast<uint32_t>(sum / a) : 0u; };
            out.argb[static_cast<size_t>(ty) * size + tx] =
                alpha << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
        }
    }
    return out;
}

bool usable(const IconImage& image) {
    return image.width > 0 && image.height > 0 &&
           image.argb.size() >= static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
}

bool has_size(const std::vector<IconImage>& images, int width, int height) {
    return std::any_of(images.begin(), images.end(),
                       [&](const IconImage& i) { return i.width == width && i.height == height; });
}

// The smallest image at least `size` wide, or null.
const IconImage* closest_larger(const std::vector<IconImage>& images, int size) {
    const IconImage* best = nullptr;
    for (const IconImage& i : images) {
        if (i.width >= size && i.height >= size && (!best || i.width < best->width)) best = &i;
    }
    return best;
}

void change(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type, uint8_t format,
            size_t count, const void* data) {
    if (property == XCB_ATOM_NONE) return;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, property, type, format, static_cast<uint32_t>(count), data);
}

}  // namespace

xcb_size_hints_t size_hints_for(const SurfaceRequest& request, int width, int height) {
    xcb_size_hints_t hints{};
    // The position is the program's own: without it some managers place the window themselves.
    xcb_icccm_size_hints_set_position(&hints, 0, request.rect.left, request.rect.top);
    xcb_icccm_size_hints_set_size(&hints, 0, width, height);
    xcb_icccm_size_hints_set_win_gravity(&hints, XCB_GRAVITY_STATIC);
    if (request.sizable) {
        xcb_icccm_size_hints_set_min_size(&hints, 1, 1);
        return hints;
    }
    xcb_icccm_size_hints_set_min_size(&hints, width, height);
    if (!request.maximizable) xcb_icccm_size_hints_set_max_size(&hints, width, height);
    return hints;
}

std::array<uint32_t, 5> motif_hints_without_decorations() {
    return {kMotifDecorationsFlag, 0, 0, 0, 0};
}

std::vector<uint32_t> net_wm_icon(const std::vector<IconImage>& images) {
    std::vector<uint32_t> value;
    for (const IconImage& image : images) {
        if (!usable(image)) continue;
        value.push_back(static_cast<uint32_t>(image.width));
        value.push_back(static_cast<uint32_t>(image.height));
        value.insert(value.end(), image.argb.begin(),
                     image.argb.begin() + static_cast<ptrdiff_t>(image.width) * image.height);
    }
    return value;
}

std::vector<IconImage> with_smaller_sizes(std::vector<IconImage> input) {
    // One image per size: the first of each, which the caller ranks best.
    std::vector<IconImage> images;
    for (IconImage& image : input) {
        if (usable(image) && !has_size(images, image.width, image.height)) images.push_back(std::move(image));
    }
    for (int size : kStandardIconSizes) {
        if (has_size(images, size, size)) continue;
        if (const IconImage* source = closest_larger(images, size)) images.push_back(scaled_down(*source, size));
    }
    std::stable_sort(images.begin(), images.end(),
                     [](const IconImage& a, const IconImage& b) { return a.width * a.height > b.width * b.height; });
    return images;
}

std::string wm_class_value(const std::string& instance, const std::string& class_name) {
    std::string value = instance;
    value.push_back('\0');
    value += class_name;
    value.push_back('\0');
    return value;
}

xcb_atom_t window_type_for(SurfaceKind kind, const Atoms& atoms) {
    switch (kind) {
        case SurfaceKind::Dialog:
            return atoms._NET_WM_WINDOW_TYPE_DIALOG;
        case SurfaceKind::Popup:
            return atoms._NET_WM_WINDOW_TYPE_POPUP_MENU;
        case SurfaceKind::DropDown:
            return atoms._NET_WM_WINDOW_TYPE_COMBO;
        default:
            return atoms._NET_WM_WINDOW_TYPE_NORMAL;
    }
}

std::vector<xcb_atom_t> initial_states(SurfaceKind kind, const Atoms& atoms) {
    if (is_popup_kind(kind)) return {atoms._NET_WM_STATE_SKIP_TASKBAR, atoms._NET_WM_STATE_SKIP_PAGER};
    return {};
}

void write_title(xcb_connection_t* c, const Atoms& atoms, xcb_window_t window, const std::string& utf8) {
    change(c, window, XCB_ATOM_WM_NAME, atoms.UTF8_STRING, 8, utf8.size(), utf8.data());
    change(c, window, atoms._NET_WM_NAME, atoms.UTF8_STRING, 8, utf8.size(), utf8.data());
}

void write_icon(xcb_connection_t* c, const Atoms& atoms, xcb_window_t window, const std::vector<IconImage>& images) {
    const std::vector<uint32_t> value = net_wm_icon(images);
    if (value.empty()) return;
    change(c, window, atoms._NET_WM_ICON, XCB_ATOM_CARDINAL, 32, value.size(), value.data());
}

void write_states(xcb_connection_t* c, const Atoms& atoms, xcb_window_t window, const std::vector<xcb_atom_t>& states) {
    change(c, window, atoms._NET_WM_STATE, XCB_ATOM_ATOM, 32, states.size(), states.data());
}

void write_window_properties(xcb_connection_t* c, const Atoms& atoms, xcb_window_t window, const WindowProperties& p) {
    write_title(c, atoms, window, p.title);
    const std::string wm_class = wm_class_value(p.instance, p.class_name);
    change(c, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, wm_class.size(), wm_class.data());
    change(c, window, atoms._NET_WM_PID, XCB_ATOM_CARDINAL, 32, 1, &p.pid);
    const xcb_atom_t protocols[] = {atoms.WM_DELETE_WINDOW, atoms._NET_WM_PING};
    change(c, window, atoms.WM_PROTOCOLS, XCB_ATOM_ATOM, 32, 2, protocols);
    xcb_icccm_wm_hints_t hints{};
    xcb_icccm_wm_hints_set_input(&hints, 1);
    xcb_icccm_wm_hints_set_normal(&hints);
    if (p.group != XCB_WINDOW_NONE) xcb_icccm_wm_hints_set_window_group(&hints, p.group);
    xcb_icccm_set_wm_hints(c, window, &hints);
    const RECT& r = p.request.rect;
    xcb_size_hints_t size =
        size_hints_for(p.request, std::max<int>(r.right - r.left, 1), std::max<int>(r.bottom - r.top, 1));
    xcb_icccm_set_wm_normal_hints(c, window, &size);
    const std::array<uint32_t, 5> motif = motif_hints_without_decorations();
    change(c, window, atoms._MOTIF_WM_HINTS, atoms._MOTIF_WM_HINTS, 32, motif.size(), motif.data());
    const xcb_atom_t type = window_type_for(p.request.kind, atoms);
    change(c, window, atoms._NET_WM_WINDOW_TYPE, XCB_ATOM_ATOM, 32, 1, &type);
    if (p.transient_for != XCB_WINDOW_NONE)
        change(c, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &p.transient_for);
    const std::vector<xcb_atom_t> states = initial_states(p.request.kind, atoms);
    if (!states.empty()) write_states(c, atoms, window, states);
}

}  // namespace plat::x11
