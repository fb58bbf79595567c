// Icon objects, box-filter scaling, DrawIconEx, and the built-in application icon.
#include "gdi/icon.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>

#include "core/handles.h"
#include "core/rect_math.h"
#include "gdi/dc_state.h"
#include "gdi/objects.h"
#include "gdi/raster.h"

namespace plat::gdi {
namespace {

struct Icon {
    IconPixels pixels;
    std::vector<IconPixels> family;  // every image of its group, when loaded from one
    bool shared = false;
    std::map<std::pair<int, int>, IconPixels> scaled;  // cache: captions redraw the same size often
};

HandleTable<Icon>& icons() {
    static HandleTable<Icon> table(HandleKind::Icon);
    return table;
}

size_t& shared_icons() {
    static size_t count = 0;
    return count;
}

HICON add_icon(IconPixels pixels, bool shared) {
    auto icon = std::make_unique<Icon>();
    icon->pixels = std::move(pixels);
    icon->shared = shared;
    HICON handle = static_cast<HICON>(icons().add(std::move(icon)));
    if (handle && shared) ++shared_icons();
    return handle;
}

// Sums the source pixels a destination span covers, weighting partly covered pixels by their
// overlap. Colors are weighted by alpha so transparent pixels do not darken the edges.
struct Accum {
    double a = 0, r = 0, g = 0, b = 0, weight = 0;
    void add(uint32_t p, double w) {
        double alpha = static_cast<double>(p >> 24) * w;
        a += alpha;
        r += static_cast<double>((p >> 16) & 0xFF) * alpha;
        g += static_cast<double>((p >> 8) & 0xFF) * alpha;
        b += static_cast<double>(p & 0xFF) * alpha;
        weight += w;
    }
    uint32_t result() const {
        if (weight <= 0 || a <= 0) return 0;
        auto byte = [](double v) { return static_cast<uint32_t>(std::clamp(v + 0.5, 0.0, 255.0)); };
        return byte(a / weight) << 24 | byte(r / a) << 16 | byte(g / a) << 8 | byte(b / a);
    }
};

double overlap(double lo, double hi, int cell) {
    return std::max(0.0, std::min(hi, cell + 1.0) - std::max(lo, static_cast<double>(cell)));
}

uint32_t box_sample(const IconPixels& src, int x, int y, double sx, double sy) {
    Accum acc;
    double x0 = x * sx, x1 = (x + 1) * sx, y0 = y * sy, y1 = (y + 1) * sy;
    int last_x = std::min(src.width - 1, static_cast<int>(x1 - 1e-9));
    int last_y = std::min(src.height - 1, static_cast<int>(y1 - 1e-9));
    for (int j = static_cast<int>(y0); j <= last_y; ++j) {
        double wy = overlap(y0, y1, j);
        for (int i = static_cast<int>(x0); i <= last_x; ++i) {
            acc.add(src.argb[static_cast<size_t>(j) * src.width + i], wy * overlap(x0, x1, i));
        }
    }
    return acc.result();
}

IconPixels box_scale(const IconPixels& src, int width, int height) {
    IconPixels out{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
    if (src.width == width && src.height == height) return src;
    double sx = static_cast<double>(src.width) / width;
    double sy = static_cast<double>(src.height) / height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            out.argb[static_cast<size_t>(y) * width + x] = box_sample(src, x, y, sx, sy);
    }
    return out;
}

// The built-in application icon: a small window with a blue caption bar, drawn at 32 x 32.
IconPixels default_icon_art() {
    constexpr int kSize = 32;
    IconPixels art{kSize, kSize, std::vector<uint32_t>(size_t{kSize} * kSize, 0)};
    auto fill = [&](int l, int t, int r, int b, uint32_t argb) {
        for (int y = t; y < b; ++y) {
            auto row = art.argb.begin() + static_cast<ptrdiff_t>(y) * kSize;
            std::fill(row + l, row + r, argb);
        }
    };
    fill(2, 4, 30, 28, 0xFF404040);   // outline
    fill(3, 5, 29, 27, 0xFFFFFFFF);   // window body
    fill(3, 5, 29, 10, 0xFF0054E3);   // caption
    fill(24, 6, 28, 9, 0xFFE0E0E0);   // close box
    fill(5, 12, 27, 13, 0xFFB0B0B0);  // content lines
    fill(5, 15, 22, 16, 0xFFB0B0B0);
    fill(5, 18, 25, 19, 0xFFB0B0B0);
    fill(4, 28, 31, 29, 0x60000000);  // shadow
    fill(30, 6, 31, 28, 0x60000000);
    return art;
}

// The image to scale to a size: the icon's own when it is large enough, else the smallest of its
// group's that is, else the largest, so a dense screen's icon is scaled down from the 48-pixel
// image, never enlarged from the 32.
const IconPixels& source_for(const Icon& icon, int width, int height) {
    auto covers = [&](const IconPixels& image) { return image.width >= width && image.height >= height; };
    const IconPixels* best = &icon.pixels;
    for (const IconPixels& image : icon.family) {
        bool smaller_cover = covers(image) && (!covers(*best) || image.width < best->width);
        bool larger_short = !covers(*best) && image.width > best->width;
        if (smaller_cover || larger_short) best = &image;
    }
    return *best;
}

const IconPixels& scaled_cached(Icon& icon, int width, int height) {
    auto key = std::make_pair(width, height);
    auto found = icon.scaled.find(key);
    if (found != icon.scaled.end()) return found->second;
    return icon.scaled.emplace(key, box_scale(source_for(icon, width, height), width, height)).first->second;
}

// Icons are drawn in device pixels: an image scaled from the icon's own (largest) pixels to the
// device size, so at a scale of 2 a 16-pixel caption icon is 32 device pixels downscaled from
// the 48-pixel artwork rather than a 16-pixel image enlarged.
void draw_icon(Canvas& canvas, POINT at, const IconPixels& image, bool blend) {
    canvas.device_prepare(RECT{at.x, at.y, at.x + image.width, at.y + image.height});
    for (int j = 0; j < image.height; ++j) {
        for (int i = 0; i < image.width; ++i) {
            uint32_t p = image.argb[static_cast<size_t>(j) * image.width + i];
            canvas.device_blend(at.x + i, at.y + j, p & 0xFFFFFF, blend ? p >> 24 : 255);
        }
    }
    canvas.mark_ink(RECT{at.x, at.y, at.x + image.width, at.y + image.height});
}

// Drawn larger than this, an icon is scaled straight into the visible part of its target: a
// cached image of the whole size could not be allocated.
constexpr int64_t kMaxCachedPixels = int64_t{1024} * 1024;

bool too_large_to_cache(const RECT& device) {
    return int64_t{device.right} - device.left >
           kMaxCachedPixels / std::max<int64_t>(1, int64_t{device.bottom} - device.top);
}

void draw_icon_uncached(Canvas& canvas, const RECT& device, const IconPixels& src, bool blend) {
    RECT shown = intersect(device, canvas.device_clip());
    double sx = static_cast<double>(src.width) / static_cast<double>(int64_t{device.right} - device.left);
    double sy = static_cast<double>(src.height) / static_cast<double>(int64_t{device.bottom} - device.top);
    canvas.device_prepare(shown);
    for (int j = shown.top; j < shown.bottom; ++j) {
        for (int i = shown.left; i < shown.right; ++i) {
            uint32_t p = box_sample(src, i - device.left, j - device.top, sx, sy);
            canvas.device_blend(i, j, p & 0xFFFFFF, blend ? p >> 24 : 255);
        }
    }
    canvas.mark_ink(shown);
}

}  // namespace

HICON create_icon(int width, int height, const std::vector<uint32_t>& argb) {
    if (width <= 0 || height <= 0 || argb.size() != static_cast<size_t>(width) * height) return nullptr;
    return add_icon(IconPixels{width, height, argb}, false);
}

const IconPixels* icon_pixels(HICON icon) {
    const Icon* found = icons().get(icon);
    return found ? &found->pixels : nullptr;
}

void set_icon_family(HICON icon, std::vector<IconPixels> images) {
    Icon* found = icons().get(icon);
    if (!found) return;
    std::stable_sort(images.begin(), images.end(),
                     [](const IconPixels& a, const IconPixels& b) { return a.width * a.height > b.width * b.height; });
    found->family = std::move(images);
    found->scaled.clear();  // drawing may now scale from another image
}

std::vector<IconPixels> icon_family(HICON icon) {
    const Icon* found = icons().get(icon);
    if (!found) return {};
    if (!found->family.empty()) return found->family;
    return {found->pixels};
}

IconPixels scaled_icon_pixels(HICON icon, int size) {
    return scaled_icon_pixels(icon, size, size);
}

IconPixels scaled_icon_pixels(HICON icon, int width, int height) {
    Icon* found = icons().get(icon);
    if (!found || width <= 0 || height <= 0) return {};
    return scaled_cached(*found, width, height);
}

HICON default_application_icon() {
    static HICON icon = nullptr;
    if (!icons().get(icon)) icon = add_icon(default_icon_art(), true);
    return icon;
}

void reset_icons() {
    icons().remove_if([](const Icon& icon) { return !icon.shared; });
}

size_t live_icon_count() {
    return icons().live_count() - shared_icons();
}

}  // namespace plat::gdi

extern "C" {

BOOL WINAPI DestroyIcon(HICON icon) {
    auto& table = plat::gdi::icons();
    const plat::gdi::Icon* found = table.get(icon);
    if (!found) return FALSE;
    if (!found->shared) table.remove(icon);
    return TRUE;
}

BOOL WINAPI DrawIconEx(HDC hdc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH flicker,
                       UINT flags) {
    plat::gdi::DeviceContext* dc = plat::gdi::find_dc(hdc);
    plat::gdi::Icon* found = plat::gdi::icons().get(icon);
    if (!dc || !found) return FALSE;
    if (width <= 0) width = found->pixels.width;
    if (height <= 0) height = found->pixels.height;
    plat::gdi::Canvas canvas(dc->target);
    RECT logical{x, y, plat::clamped_add(x, width), plat::clamped_add(y, height)};
    auto paint = flicker ? plat::gdi::brush_paint(flicker) : std::nullopt;
    if (paint && paint->paints) canvas.fill(logical, plat::pixel_from_colorref(paint->color));
    if (!(flags & DI_IMAGE)) return TRUE;
    bool blend = (flags & DI_MASK) != 0;
    RECT device = canvas.device_rect(logical);
    if (plat::gdi::rect_empty(device)) return TRUE;
    if (plat::gdi::too_large_to_cache(device)) {
        plat::gdi::draw_icon_uncached(
            canvas, device, plat::gdi::source_for(*found, device.right - device.left, device.bottom - device.top),
            blend);
        return TRUE;
    }
    const plat::gdi::IconPixels& image =
        plat::gdi::scaled_cached(*found, device.right - device.left, device.bottom - device.top);
    plat::gdi::draw_icon(canvas, POINT{device.left, device.top}, image, blend);
    return TRUE;
}

}  // extern "C"
