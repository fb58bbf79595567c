// The headless backend: surfaces are kept as their last presented pixels and stacked in a list;
// the screen is composed from them on demand.
#include "backends/headless/headless_backend.h"

#include <algorithm>
#include <cstdio>

namespace plat {
namespace {

bool contains(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

bool is_pointer_event(EventType type) {
    return type == EventType::MouseMove || type == EventType::MouseDown || type == EventType::MouseUp ||
           type == EventType::MouseWheel;
}

bool is_key_event(EventType type) {
    return type == EventType::KeyDown || type == EventType::KeyUp || type == EventType::KeyLost ||
           type == EventType::Text;
}

}  // namespace

HeadlessBackend::HeadlessBackend(int width, int height, double scale) : width_(width), height_(height), scale_(scale) {}

// The scale as a desktop's Xft.dpi would give it.
DisplayScale HeadlessBackend::display_scale() const {
    return DisplayScale{0, 96.0 * scale_, scale_ != 1.0};
}

void HeadlessBackend::change_scale(double scale) {
    scale_ = scale;
    Event event;
    event.type = EventType::DisplayChanged;
    inject(event);
}

void HeadlessBackend::resize_screen(int width, int height) {
    width_ = width;
    height_ = height;
    Event event;
    event.type = EventType::DisplayChanged;
    inject(event);
}

bool HeadlessBackend::open(std::string& error) {
    return true;
}

SurfaceId HeadlessBackend::create_surface(const SurfaceRequest& request) {
    SurfaceId id = next_id_++;
    Shown shown;
    shown.request = request;
    surfaces_[id] = std::move(shown);
    stack_on_top(id);
    ++surface_counts_.created;
    return id;
}

void HeadlessBackend::destroy_surface(SurfaceId id) {
    if (surfaces_.erase(id)) ++surface_counts_.destroyed;
    std::erase(order_, id);
    if (focused_ == id) focused_ = 0;
    if (capture_surface_ == id) capture_surface_ = 0;
}

void HeadlessBackend::show_surface(SurfaceId id, bool visible) {
    Shown* s = find(id);
    if (!s) return;
    s->visible = visible;
    s->minimized = false;
}

void HeadlessBackend::minimize_surface(SurfaceId id) {
    if (Shown* s = find(id)) s->minimized = true;
}

void HeadlessBackend::move_surface(SurfaceId id, const RECT& rect) {
    ++surface_counts_.moves;
    if (Shown* s = find(id)) s->request.rect = rect;
}

size_t HeadlessBackend::surface_count(SurfaceKind kind) const {
    return static_cast<size_t>(std::count_if(surfaces_.begin(), surfaces_.end(),
                                             [&](const auto& s) { return s.second.request.kind == kind; }));
}

const SurfaceRequest* HeadlessBackend::newest_request(SurfaceKind kind) const {
    for (auto it = surfaces_.rbegin(); it != surfaces_.rend(); ++it) {
        if (it->second.request.kind == kind) return &it->second.request;
    }
    return nullptr;
}

void HeadlessBackend::raise_surface(SurfaceId id) {
    if (find(id)) stack_on_top(id);
}

void HeadlessBackend::set_title(SurfaceId id, const std::string& utf8) {
    if (Shown* s = find(id)) s->request.title = utf8;
}

void HeadlessBackend::set_icon(SurfaceId id, int width, int height, const std::vector<uint32_t>& argb) {}

void HeadlessBackend::count_present(const std::vector<RECT>& rects) {
    ++present_counts_.calls;
    present_counts_.rects += rects.size();
    for (const RECT& r : rects) {
        if (r.right <= r.left || r.bottom <= r.top) continue;
        present_counts_.pixels += static_cast<uint64_t>(r.right - r.left) * static_cast<uint64_t>(r.bottom - r.top);
    }
}

void HeadlessBackend::present(SurfaceId id, const Surface& pixels, const std::vector<RECT>& rects) {
    Shown* s = find(id);
    if (!s) return;
    count_present(rects);
    if (s->width != pixels.width || s->height != pixels.height) {
        s->width = pixels.width;
        s->height = pixels.height;
        s->pixels.assign(static_cast<size_t>(s->width) * s->height, kDesktopPixel);
    }
    for (const RECT& r : rects) {
        int left = std::max<int>(r.left, 0), right = std::min<int>(r.right, s->width);
        for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, s->height); ++y) {
            if (left >= right) break;
            std::copy(pixels.row(y) + left, pixels.row(y) + right,
                      s->pixels.data() + static_cast<size_t>(y) * s->width + left);
        }
    }
}

// Pointer events keep going to the surface that had the pointer when the capture started.
void HeadlessBackend::capture_mouse(bool capture) {
    capture_surface_ = capture ? (captured_ ? capture_surface_ : surface_at(pointer_)) : 0;
    captured_ = capture;
}

bool HeadlessBackend::poll_event(Event& event) {
    if (events_.empty()) return false;
    event = std::move(events_.front());
    events_.pop_front();
    return true;
}

bool HeadlessBackend::wait_event(Event& event, int timeout_ms) {
    if (poll_event(event)) return true;
    if (timeout_ms >= 0) {
        clock_ms_ += static_cast<uint32_t>(timeout_ms);
        return false;
    }
    // Nobody is left to give input: end the session rather than wait forever.
    if (!told_nothing_left_)
        std::fprintf(stderr, "headless: nothing left to do (no input, no timer); ending the session\n");
    told_nothing_left_ = true;
    event = Event{};
    event.type = EventType::Quit;
    event.time_ms = clock_ms_;
    return true;
}

void HeadlessBackend::inject(Event event) {
    event.time_ms = clock_ms_;
    if (is_pointer_event(event.type)) {
        pointer_ = POINT{event.x, event.y};
        if (!event.surface) event.surface = surface_at(pointer_);
    }
    if (is_key_event(event.type) && !event.surface) event.surface = focused_;
    events_.push_back(std::move(event));
}

SurfaceId HeadlessBackend::surface_at(POINT screen_point) const {
    if (captured_ && capture_surface_) return capture_surface_;
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        const Shown* s = find(*it);
        if (s && s->visible && !s->minimized && contains(s->request.rect, screen_point)) return *it;
    }
    return 0;
}

const HeadlessBackend::Shown* HeadlessBackend::shown_at(POINT p) const {
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        const Shown* s = find(*it);
        if (s && s->visible && !s->minimized && contains(s->request.rect, p)) return s;
    }
    return nullptr;
}

COLORREF HeadlessBackend::pixel(int x, int y) const {
    const Shown* s = shown_at(POINT{x, y});
    uint32_t p = kDesktopPixel;
    if (s) {
        int sx = x - s->request.rect.left, sy = y - s->request.rect.top;
        if (sx < s->width && sy < s->height) p = s->pixels[static_cast<size_t>(sy) * s->width + sx];
    }
    return colorref_from_pixel(p);
}

std::vector<uint32_t> HeadlessBackend::compose() const {
    std::vector<uint32_t> screen(static_cast<size_t>(width_) * height_, kDesktopPixel);
    for (SurfaceId id : order_) {
        const Shown* s = find(id);
        if (!s || !s->visible || s->minimized) continue;
        for (int sy = 0; sy < s->height; ++sy) {
            int y = s->request.rect.top + sy;
            if (y < 0 || y >= height_) continue;
            for (int sx = 0; sx < s->width; ++sx) {
                int x = s->request.rect.left + sx;
                if (x >= 0 && x < width_)
                    screen[static_cast<size_t>(y) * width_ + x] = s->pixels[static_cast<size_t>(sy) * s->width + sx];
            }
        }
    }
    return screen;
}

std::string HeadlessBackend::title_of(SurfaceId id) const {
    const Shown* s = find(id);
    return s ? s->request.title : std::string();
}

bool HeadlessBackend::is_visible(SurfaceId id) const {
    const Shown* s = find(id);
    return s && s->visible && !s->minimized;
}

bool HeadlessBackend::is_minimized(SurfaceId id) const {
    const Shown* s = find(id);
    return s && s->minimized;
}

RECT HeadlessBackend::rect_of(SurfaceId id) const {
    const Shown* s = find(id);
    return s ? s->request.rect : RECT{0, 0, 0, 0};
}

std::vector<SurfaceId> HeadlessBackend::stacking() const {
    return order_;
}

const HeadlessBackend::Shown* HeadlessBackend::find(SurfaceId id) const {
    auto it = surfaces_.find(id);
    return it == surfaces_.end() ? nullptr : &it->second;
}

HeadlessBackend::Shown* HeadlessBackend::find(SurfaceId id) {
    auto it = surfaces_.find(id);
    return it == surfaces_.end() ? nullptr : &it->second;
}

// Raised and new surfaces go on top of their layer; popups stay above ordinary windows.
void HeadlessBackend::stack_on_top(SurfaceId id) {
    std::erase(order_, id);
    order_.push_back(id);
    std::stable_partition(order_.begin(), order_.end(), [this](SurfaceId each) {
        const Shown* s = find(each);
        return s && !is_popup_kind(s->request.kind);
    });
}

std::unique_ptr<Backend> make_headless_backend(int width, int height, double scale) {
    return std::make_unique<HeadlessBackend>(width, height, scale);
}

HeadlessBackend* headless_backend() {
    if (!has_backend()) return nullptr;
    return dynamic_cast<HeadlessBackend*>(&backend());
}

}  // namespace plat
