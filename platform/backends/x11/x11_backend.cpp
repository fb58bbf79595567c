// Start-up, the connection and what is not about windows or events: presenting, the cursor,
// the clipboard, the bell and the clock.
#include "backends/x11/x11_backend.h"

#include <unistd.h>
#include <xcb/randr.h>
#include <xcb/shm.h>
#include "backends/x11/x11_xkb.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "backends/x11/x11_shm.h"

namespace plat {
namespace x11 {
namespace {

std::string display_name_for_message() {
    const char* display = std::getenv("DISPLAY");
    return display && *display ? display : "";
}

// Why no connection opened, in a few words; the caller puts it in a sentence for the user.
std::string no_display_reason() {
    const std::string display = display_name_for_message();
    if (display.empty()) return "DISPLAY is not set";
    return "nothing answers at DISPLAY=" + display;
}

const xcb_visualtype_t* find_visual(xcb_screen_t* screen, xcb_visualid_t id, uint8_t& depth) {
    for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d)) {
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
            if (v.data->visual_id != id) continue;
            depth = d.data->depth;
            return v.data;
        }
    }
    return nullptr;
}

// The root visual and the pixmap format of its depth, as the pixels are laid out.
VisualDescription describe_visual(const xcb_setup_t* setup, const xcb_visualtype_t* visual, uint8_t depth) {
    VisualDescription d;
    d.depth = depth;
    d.msb_first = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
    if (visual) {
        d.visual_class = visual->_class;
        d.red_mask = visual->red_mask;
        d.green_mask = visual->green_mask;
        d.blue_mask = visual->blue_mask;
    }
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f)) {
        if (f.data->depth != depth) continue;
        d.bits_per_pixel = f.data->bits_per_pixel;
        d.scanline_pad = f.data->scanline_pad;
    }
    return d;
}

}  // namespace

X11Backend::~X11Backend() {
    if (!c_) return;
    if (xcb_connection_has_error(c_)) {
        SharedPixels::instance().disconnect();
        xcb_disconnect(c_);
        return;
    }
    windows_.clear();
    clipboard_.reset();
    cursors_.reset();
    SharedPixels::instance().disconnect();
    // Everything drawn reaches the server before the connection closes.
    std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    xcb_disconnect(c_);
}

bool X11Backend::connect(std::string& error) {
    int screen_number = 0;
    c_ = xcb_connect(nullptr, &screen_number);
    if (xcb_connection_has_error(c_)) {
        error = no_display_reason();
        return false;
    }
    const xcb_setup_t* setup = xcb_get_setup(c_);
    auto it = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < screen_number && it.rem; ++i)
        xcb_screen_next(&it);
    screen_ = it.data;
    if (!screen_) {
        error = "the display has no screen " + std::to_string(screen_number);
        return false;
    }
    root_ = screen_->root;
    visual_ = screen_->root_visual;
    const xcb_visualtype_t* visual = find_visual(screen_, visual_, depth_);
    std::string what;
    const std::optional<PixelFormat> format = pixel_format_for(describe_visual(setup, visual, depth_), what);
    if (!format) {
        const std::string display = display_name_for_message();
        error = "the screen of DISPLAY=" + display + " is " + what + "; the program draws only on TrueColor screens";
        return false;
    }
    format_ = *format;
    return true;
}

// The leader is never mapped: it names the program's window group and owns its selections.
void X11Backend::make_leader() {
    leader_ = xcb_generate_id(c_);
    const uint32_t values[] = {1, XCB_EVENT_MASK_PROPERTY_CHANGE};
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, leader_, root_, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    const std::string wm_class = program_ + '\0' + "Vandrell" + '\0';
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, leader_, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        static_cast<uint32_t>(wm_class.size()), wm_class.data());
}

bool X11Backend::open(std::string& error) {
    if (!connect(error)) return false;
    program_ = program_invocation_short_name;
    // The extensions' answers come back with the atoms' in one round trip.
    xcb_prefetch_extension_data(c_, &xcb_shm_id);
    xcb_prefetch_extension_data(c_, &xcb_randr_id);
    xcb_prefetch_extension_data(c_, &xcb_xkb_id);
    // While the server answers them.
    xcb_flush(c_);
    run_work_while_connecting();
    atoms_ = intern_atoms(c_);
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c_, &xcb_shm_id);
    shm_ = shm && shm->present && std::getenv("PLAT_X11_NO_SHM") == nullptr;
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(c_, &xcb_randr_id);
    randr_ = randr && randr->present;
    if (randr_) randr_event_base_ = randr->first_event;
    display_.init(c_, root_, atoms_, SIZE{screen_->width_in_pixels, screen_->height_in_pixels}, randr_);
    display_.read_all();
    keyboard_ok_ = keyboard_.open(c_);
    if (!keyboard_ok_) {
        error = "the display has no usable keyboard extension (XKB)";
        return false;
    }
    make_leader();
    gc_ = xcb_generate_id(c_);
    const uint32_t no_exposures = 0;
    xcb_create_gc(c_, gc_, root_, XCB_GC_GRAPHICS_EXPOSURES, &no_exposures);
    // The surfaces' own memory is shared only where the server takes their words as they are.
    if (shm_ && format_.native()) {
        SharedPixels::instance().connect(c_);
        set_pixel_memory(&SharedPixels::instance());
    }
    cursors_ = std::make_unique<Cursors>(c_, screen_);
    set_cursor_scale(cursor_scale_);
    clipboard_ = std::make_unique<Clipboard>(c_, atoms_, leader_, this);
    // A paste that waits for another program still keeps the windows' state current.
    clipboard_->on_other_event([this](const xcb_generic_event_t* event) { handle(event); });
    flush();
    return true;
}

// xcb shuts the connection for a few faults of its own besides the server going away; those
// are named, so that a fault of ours is not taken for the display's.
// xcb reports a reply it had no memory to read as a plain connection error, with errno left
// at ENOMEM by the allocation that failed.
void X11Backend::connection_lost() const {
    const int why = xcb_connection_has_error(c_);
    const bool memory = why == XCB_CONN_CLOSED_MEM_INSUFFICIENT || (why == XCB_CONN_ERROR && errno == ENOMEM);
    const char* what = why == XCB_CONN_CLOSED_REQ_LEN_EXCEED ? "sent the display a request longer than it takes"
                       : memory                              ? "ran out of memory talking to the display"
                                                             : "lost the connection to the display";
    end_for_lost_display(what);
}

void X11Backend::check_connection() const {
    if (xcb_connection_has_error(c_)) connection_lost();
}

void X11Backend::flush() {
    if (xcb_flush(c_) <= 0) connection_lost();
}

// --- Presenting, the bell, the clock ----------------------------------------------------------

void X11Backend::present(SurfaceId id, const Surface& pixels, const std::vector<RECT>& rects) {
    TopLevel* w = find(id);
    if (!w || rects.empty() || !w->mapped) return;
    if (!w->presenter) w->presenter = std::make_unique<Presenter>(c_, w->id, root_, gc_, format_, shm_);
    const RECT whole = pixels.bounds();
    if (std::any_of(rects.begin(), rects.end(), [&](const RECT& r) { return EqualRect(&r, &whole); }))
        w->whole_present_mark = xcb_no_operation(c_).sequence;
    w->presenter->present(pixels, rects);
    check_connection();
}

void X11Backend::bell() {
    xcb_bell(c_, 0);
    flush();
}

uint32_t X11Backend::now_ms() const {
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// --- Cursor, clipboard ------------------------------------------------------------------------

// The shape goes to every window, so it shows wherever the pointer is over the program; only
// changes travel.
void X11Backend::set_cursor(CursorShape shape) {
    const xcb_cursor_t cursor = cursors_->get(shape);
    cursor_shape_ = shape;
    cursor_shown_ = true;
    bool sent = false;
    for (auto& [id, w] : windows_) {
        if (w.cursor == cursor) continue;
        w.cursor = cursor;
        xcb_change_window_attributes(c_, w.id, XCB_CW_CURSOR, &cursor);
        sent = true;
    }
    if (sent) flush();
}

// Asked again when the resources change, so a new Xcursor.size or Xcursor.theme is taken up too.
void X11Backend::set_cursor_scale(double scale) {
    cursor_scale_ = scale;
    if (!cursors_) return;
    const std::string& resources = display_.resources();
    const int size = cursor_size_from(std::getenv("XCURSOR_SIZE"), resources, scale);
    const std::string theme = cursor_theme_from(std::getenv("XCURSOR_THEME"), resources);
    if (cursors_->set_style(size, theme) && cursor_shown_) set_cursor(cursor_shape_);
}

std::string X11Backend::clipboard_text() const {
    return clipboard_->text();
}

void X11Backend::set_clipboard_text(const std::string& utf8) {
    clipboard_->set_text(utf8, last_time_);
}

std::string X11Backend::primary_text() const {
    return clipboard_->text(Selection::Primary);
}

void X11Backend::set_primary_text(const std::string& utf8) {
    clipboard_->set_text(utf8, last_time_, Selection::Primary);
}

}  // namespace x11

std::unique_ptr<Backend> make_x11_backend() {
    return std::make_unique<x11::X11Backend>();
}

}  // namespace plat
