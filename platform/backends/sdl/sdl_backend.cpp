// The SDL2 backend. Each surface is one borderless SDL window placed exactly where the window
// manager says; SDL draws no frame and makes no decisions of its own. Sections: start-up and
// hints, surfaces, presenting, events, cursor and the rest.
#include "backends/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <map>
#include <string_view>

#include "backends/sdl/sdl_events.h"
#include "backends/sdl/sdl_present.h"
#include "backends/sdl/sdl_x11.h"

namespace plat {
namespace {

constexpr int kCursorShapes = static_cast<int>(CursorShape::Hand) + 1;

// SDL's cursor for each CursorShape, in the enumeration's order.
constexpr SDL_SystemCursor kSystemCursors[kCursorShapes] = {
    SDL_SYSTEM_CURSOR_ARROW,   SDL_SYSTEM_CURSOR_IBEAM,  SDL_SYSTEM_CURSOR_WAIT,     SDL_SYSTEM_CURSOR_CROSSHAIR,
    SDL_SYSTEM_CURSOR_SIZEWE,  SDL_SYSTEM_CURSOR_SIZENS, SDL_SYSTEM_CURSOR_SIZENWSE, SDL_SYSTEM_CURSOR_SIZENESW,
    SDL_SYSTEM_CURSOR_SIZEALL, SDL_SYSTEM_CURSOR_NO,     SDL_SYSTEM_CURSOR_HAND,
};

// The drivers that show something. Wayland is tried only inside a Wayland session: libwayland
// prints its own complaint to stderr when it has nothing to connect to.
std::string display_drivers() {
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    return wayland && *wayland ? "x11,wayland" : "x11";
}

// Why no display opened, in a few words; the caller puts it in a sentence for the user.
std::string no_display_reason(const char* sdl_error) {
    const char* display = SDL_getenv("DISPLAY");
    if (!display || !*display) return std::string("DISPLAY is not set; SDL says: ") + sdl_error;
    return std::string("nothing answers at DISPLAY=") + display + "; SDL says: " + sdl_error;
}

bool driver_asked_for() {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return asked && *asked;
}

bool is_headless_driver(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

void set_hints() {
    // The window surface stays in plain shared memory; SDL would otherwise back it with OpenGL.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
    // The first click on an inactive window is a click, as on the desktop we imitate.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Closing the last window is the program's decision; SDL_QUIT is kept for signals.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Inhibiting the screen saver costs a session-bus connection and buys the program nothing.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
}

Uint32 window_flags(SurfaceKind kind) {
    const Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;
    if (kind == SurfaceKind::Popup) return flags | SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR;
    return flags;
}

class SdlBackend final : public Backend {
public:
    ~SdlBackend() override;

    bool open(std::string& error) override;
    const char* name() const override { return "sdl"; }

    SIZE screen_size() const override;
    RECT work_area() const override;
    bool has_window_manager() const override { return has_window_manager_; }

    SurfaceId create_surface(const SurfaceRequest& request) override;
    void destroy_surface(SurfaceId id) override;
    void show_surface(SurfaceId id, bool visible) override;
    void move_surface(SurfaceId id, const RECT& rect) override;
    void raise_surface(SurfaceId id) override;
    void focus_surface(SurfaceId id) override;
    void set_title(SurfaceId id, const std::string& utf8) override;
    void set_icon(SurfaceId id, int width, int height, const std::vector<uint32_t>& argb) override;
    void minimize_surface(SurfaceId id) override;

    void present(SurfaceId id, const Surface& pixels, const std::vector<RECT>& rects) override;

    bool poll_event(Event& event) override;
    bool wait_event(Event& event, int timeout_ms) override;
    uint32_t now_ms() const override { return SDL_GetTicks(); }

    void set_cursor(CursorShape shape) override;
    void capture_mouse(bool capture) override { SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE); }
    POINT pointer_position() const override;

    std::string clipboard_text() const override;
    void set_clipboard_text(const std::string& utf8) override;

private:
    bool refuse(std::string& error, const std::string& why);
    struct OwnWindow {
        SDL_Window* sdl = nullptr;
        SurfaceKind kind = SurfaceKind::Normal;
        SurfaceId owner = 0;
    };

    SDL_Window* window(SurfaceId id) const;
    const OwnWindow* find(SurfaceId id) const;
    bool focus_passes_to_owner(const OwnWindow& going) const;
    void focus_owner(const OwnWindow& gone);
    bool find_place(Uint32 sdl_window_id, sdl::WindowPlace& place) const;
    bool take(const SDL_Event& in, Event& out);
    std::string take_following_text();
    bool wait_forever(Event& event);

    bool started_ = false;
    bool has_window_manager_ = false;
    bool x11_ = false;
    std::map<SurfaceId, OwnWindow> windows_;            // every window this backend made, by SDL's id
    std::array<SDL_Cursor*, kCursorShapes> cursors_{};  // made on first use
    int current_cursor_ = -1;                           // the shape last handed to SDL_SetCursor, -1 before the first
    sdl::WindowFinder finder_ = [this](Uint32 id, sdl::WindowPlace& place) { return find_place(id, place); };
};

// --- Start-up ----------------------------------------------------------------------------------

SdlBackend::~SdlBackend() {
    for (auto& [id, w] : windows_)
        SDL_DestroyWindow(w.sdl);
    for (SDL_Cursor* c : cursors_) {
        if (c) SDL_FreeCursor(c);
    }
    if (started_) SDL_Quit();
}

bool SdlBackend::refuse(std::string& error, const std::string& why) {
    error = why;
    if (started_) SDL_Quit();
    started_ = false;
    return false;
}

bool SdlBackend::open(std::string& error) {
    // An explicit SDL_VIDEODRIVER wins (tests pick headless drivers that way); otherwise SDL must
    // not fall back to an invisible driver when no display answers.
    const bool asked = driver_asked_for();
    if (!asked) SDL_SetHint(SDL_HINT_VIDEODRIVER, display_drivers().c_str());
    set_hints();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return refuse(error, no_display_reason(SDL_GetError()));
    started_ = true;
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    if (!asked && is_headless_driver(driver))
        return refuse(error, "SDL offered only its invisible " + std::string(driver) + " driver");
    x11_ = driver == "x11";
    if (x11_) sdl::install_display_lost_handler();
    has_window_manager_ = driver == "x11" ? sdl::x11_has_window_manager() : driver == "wayland";
    return true;
}

SIZE SdlBackend::screen_size() const {
    SDL_Rect r{0, 0, 0, 0};
    if (SDL_GetDisplayBounds(0, &r) != 0) return SIZE{0, 0};
    return SIZE{r.w, r.h};
}

RECT SdlBackend::work_area() const {
    SDL_Rect r{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &r) != 0) return RECT{0, 0, 0, 0};
    return RECT{r.x, r.y, r.x + r.w, r.y + r.h};
}

// --- Surfaces ----------------------------------------------------------------------------------

const SdlBackend::OwnWindow* SdlBackend::find(SurfaceId id) const {
    const auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : &it->second;
}

SDL_Window* SdlBackend::window(SurfaceId id) const {
    const OwnWindow* w = find(id);
    return w ? w->sdl : nullptr;
}

SurfaceId SdlBackend::create_surface(const SurfaceRequest& request) {
    const RECT& r = request.rect;
    const int width = std::max<int>(r.right - r.left, 1), height = std::max<int>(r.bottom - r.top, 1);
    SDL_Window* w = SDL_CreateWindow(request.title.c_str(), r.left, r.top, width, height, window_flags(request.kind));
    if (!w) return 0;
    const SurfaceId id = SDL_GetWindowID(w);
    windows_[id] = OwnWindow{w, request.kind, request.owner};
    // Tells the desktop the window belongs to its owner (WM_TRANSIENT_FOR on X11).
    if (SDL_Window* owner = window(request.owner)) SDL_SetWindowModalFor(w, owner);
    return id;
}

// With no window manager the X focus goes nowhere when its window disappears; the desktop we
// imitate hands it to the owner. Asked before the window goes, while SDL still knows it had it.
bool SdlBackend::focus_passes_to_owner(const OwnWindow& going) const {
    return !has_window_manager_ && going.owner != 0 && SDL_GetKeyboardFocus() == going.sdl;
}

void SdlBackend::focus_owner(const OwnWindow& gone) {
    if (SDL_Window* owner = window(gone.owner)) SDL_SetWindowInputFocus(owner);
}

void SdlBackend::destroy_surface(SurfaceId id) {
    const OwnWindow* w = find(id);
    if (!w) return;
    const OwnWindow closing = *w;
    const bool pass_focus = focus_passes_to_owner(closing);
    windows_.erase(id);
    SDL_DestroyWindow(closing.sdl);
    if (pass_focus) focus_owner(closing);
}

void SdlBackend::show_surface(SurfaceId id, bool visible) {
    const OwnWindow* w = find(id);
    if (!w) return;
    // SDL hands the X focus to every window it shows when no window manager runs; a drop-down
    // must leave the focus where it is, so popups are mapped directly.
    if (x11_ && w->kind == SurfaceKind::Popup && sdl::x11_set_mapped(w->sdl, visible)) return;
    if (visible) {
        SDL_ShowWindow(w->sdl);
        return;
    }
    const bool pass_focus = focus_passes_to_owner(*w);
    SDL_HideWindow(w->sdl);
    if (pass_focus) focus_owner(*w);
}

void SdlBackend::move_surface(SurfaceId id, const RECT& rect) {
    SDL_Window* w = window(id);
    if (!w) return;
    const int width = std::max<int>(rect.right - rect.left, 1);
    const int height = std::max<int>(rect.bottom - rect.top, 1);
    int old_width = 0, old_height = 0;
    SDL_GetWindowSize(w, &old_width, &old_height);
    if (width != old_width || height != old_height) SDL_SetWindowSize(w, width, height);
    SDL_SetWindowPosition(w, rect.left, rect.top);
}

void SdlBackend::raise_surface(SurfaceId id) {
    if (SDL_Window* w = window(id)) SDL_RaiseWindow(w);
}

void SdlBackend::focus_surface(SurfaceId id) {
    SDL_Window* w = window(id);
    if (!w) return;
    // Without a window manager raising does not move the keyboard focus; ask for it as well.
    SDL_RaiseWindow(w);
    SDL_SetWindowInputFocus(w);
}

void SdlBackend::set_title(SurfaceId id, const std::string& utf8) {
    if (SDL_Window* w = window(id)) SDL_SetWindowTitle(w, utf8.c_str());
}

void SdlBackend::set_icon(SurfaceId id, int width, int height, const std::vector<uint32_t>& argb) {
    SDL_Window* w = window(id);
    if (!w || width <= 0 || height <= 0 || argb.size() < static_cast<size_t>(width) * height) return;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb.data()), width, height, 32,
                                                           width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!icon) return;
    SDL_SetWindowIcon(w, icon);
    SDL_FreeSurface(icon);
}

void SdlBackend::minimize_surface(SurfaceId id) {
    SDL_Window* w = window(id);
    if (!w) return;
    // Minimising is the window manager's business; with none there is nowhere to minimise to.
    if (has_window_manager_)
        SDL_MinimizeWindow(w);
    else
        SDL_HideWindow(w);
}

// --- Presenting --------------------------------------------------------------------------------

void SdlBackend::present(SurfaceId id, const Surface& pixels, const std::vector<RECT>& rects) {
    SDL_Window* w = window(id);
    if (!w || rects.empty()) return;
    // Asked for every time: a resize replaces the window surface.
    SDL_Surface* target = SDL_GetWindowSurface(w);
    if (!target) return;
    const std::vector<SDL_Rect> copied = sdl::copy_rects(pixels, *target, rects);
    if (!copied.empty()) SDL_UpdateWindowSurfaceRects(w, copied.data(), static_cast<int>(copied.size()));
}

// --- Events ------------------------------------------------------------------------------------

bool SdlBackend::find_place(Uint32 sdl_window_id, sdl::WindowPlace& place) const {
    const OwnWindow* w = find(sdl_window_id);
    if (!w) return false;
    place.surface = sdl_window_id;
    place.popup = w->kind == SurfaceKind::Popup;
    SDL_GetWindowPosition(w->sdl, &place.origin.x, &place.origin.y);
    return true;
}

// SDL queues the text a key typed right after the key-down; it becomes part of that key event.
std::string SdlBackend::take_following_text() {
    SDL_Event next;
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1) return {};
    if (next.type != SDL_TEXTINPUT) return {};
    SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
    return next.text.text;
}

bool SdlBackend::take(const SDL_Event& in, Event& out) {
    if (!sdl::translate_event(in, finder_, out)) return false;
    if (out.type != EventType::KeyDown) return true;
    std::string typed = take_following_text();
    if (!typed.empty()) out.text = std::move(typed);
    return true;
}

bool SdlBackend::poll_event(Event& event) {
    SDL_Event in;
    while (SDL_PollEvent(&in)) {
        if (take(in, event)) return true;
    }
    return false;
}

bool SdlBackend::wait_forever(Event& event) {
    SDL_Event in;
    while (SDL_WaitEvent(&in)) {
        if (take(in, event)) return true;
    }
    return false;
}

bool SdlBackend::wait_event(Event& event, int timeout_ms) {
    if (timeout_ms < 0) return wait_forever(event);
    const Uint32 deadline = SDL_GetTicks() + static_cast<Uint32>(timeout_ms);
    SDL_Event in;
    // Events that mean nothing to the window manager do not end the wait early.
    for (int left = timeout_ms; SDL_WaitEventTimeout(&in, left);) {
        if (take(in, event)) return true;
        const Uint32 now = SDL_GetTicks();
        if (SDL_TICKS_PASSED(now, deadline)) return false;
        left = static_cast<int>(deadline - now);
    }
    return false;
}

// --- Cursor, pointer, clipboard ----------------------------------------------------------------

void SdlBackend::set_cursor(CursorShape shape) {
    const int index = static_cast<int>(shape);
    // Every SDL_SetCursor is a round trip to the X server, even for the cursor already shown.
    if (index < 0 || index >= kCursorShapes || index == current_cursor_) return;
    if (!cursors_[index]) cursors_[index] = SDL_CreateSystemCursor(kSystemCursors[index]);
    if (!cursors_[index]) return;
    SDL_SetCursor(cursors_[index]);
    current_cursor_ = index;
}

POINT SdlBackend::pointer_position() const {
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    return POINT{x, y};
}

std::string SdlBackend::clipboard_text() const {
    char* text = SDL_GetClipboardText();
    if (!text) return {};
    std::string result = text;
    SDL_free(text);
    return result;
}

void SdlBackend::set_clipboard_text(const std::string& utf8) {
    SDL_SetClipboardText(utf8.c_str());
}

}  // namespace

std::unique_ptr<Backend> make_sdl_backend() {
    return std::make_unique<SdlBackend>();
}

}  // namespace plat
