// What a top-level window tells the desktop about itself, as property values. The encodings are
// pure functions (tested without a display); write_window_properties() sends them all before the
// window is first mapped, as window managers read most of them only then.
#pragma once

#include <xcb/xcb.h>
#include <xcb/xcb_icccm.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "backends/backend.h"
#include "backends/x11/x11_atoms.h"

namespace plat::x11 {

// WM_NORMAL_HINTS from the window's style. A window the user may not size keeps its size as the
// minimum; it gets a maximum only when the desktop may not maximise it either, since a minimum
// equal to the maximum forbids maximising under every window manager.
xcb_size_hints_t size_hints_for(const SurfaceRequest& request, int width, int height);

// _MOTIF_WM_HINTS asking for no decorations: the layer draws its own frame and caption.
std::array<uint32_t, 5> motif_hints_without_decorations();

// _NET_WM_ICON: each image as width, height, then its pixels, one CARDINAL each.
std::vector<uint32_t> net_wm_icon(const std::vector<IconImage>& images);

// The images of the icon, one per size (the first of each), plus the smaller standard sizes the
// desktop shows (48, 32, 24, 16) that the icon lacks, each scaled down from the closest larger
// image. Largest first.
std::vector<IconImage> with_smaller_sizes(std::vector<IconImage> input);

// WM_CLASS: the instance name then the class name, each ending in a NUL byte.
std::string wm_class_value(const std::string& instance, const std::string& class_name);

xcb_atom_t window_type_for(SurfaceKind kind, const Atoms& atoms);
// _NET_WM_STATE the window starts with.
std::vector<xcb_atom_t> initial_states(SurfaceKind kind, const Atoms& atoms);

struct WindowProperties {
    std::string title;       // UTF-8
    std::string instance;    // WM_CLASS instance (the program's name)
    std::string class_name;  // WM_CLASS class
    SurfaceRequest request;
    xcb_window_t transient_for = XCB_WINDOW_NONE;
    xcb_window_t group = XCB_WINDOW_NONE;
    uint32_t pid = 0;
};

void write_window_properties(xcb_connection_t* c, const Atoms& atoms, xcb_window_t window,
                             const WindowProperties& properties);
void write_title(xcb_connection_t* c, const Atoms& atoms, xcb_window_t window, const std::string& utf8);
void write_icon(xcb_connection_t* c, const Atoms& atoms, xcb_window_t window, const std::vector<IconImage>& images);
void write_states(xcb_connection_t* c, const Atoms& atoms, xcb_window_t window, const std::vector<xcb_atom_t>& states);

}  // namespace plat::x11
