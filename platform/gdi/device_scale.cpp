#include "gdi/device_scale.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>

#include "core/rect_math.h"

namespace plat {
namespace {

// Integer division rounding towards negative infinity (logical coordinates can be negative).
int64_t floor_div(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int to_int(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

}  // namespace

DeviceScale DeviceScale::from_units(int units) {
    return DeviceScale(std::clamp(units, kMin, kMax));
}

DeviceScale DeviceScale::from_factor(double factor) {
    if (!std::isfinite(factor)) return DeviceScale();
    double units = std::clamp(factor * kUnit, static_cast<double>(kMin), static_cast<double>(kMax));
    return from_units(static_cast<int>(std::lround(units)));
}

DeviceScale DeviceScale::from_dpi(int dpi) {
    // dpi / 96 in 1/120ths, rounded to the nearest.
    return from_units(to_int(floor_div(int64_t{dpi} * kUnit * 2 + 96, int64_t{96} * 2)));
}

std::optional<DeviceScale> DeviceScale::parse(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [past, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    if (text.empty() || error != std::errc() || past != end || !(value > 0)) return std::nullopt;
    return from_factor(value);
}

int DeviceScale::to_device(int logical) const {
    if (units_ == kUnit) return logical;  // the common case, without the divisions
    // Whole scales (2, 3, 4) need no rounding: every line and dot is drawn through here.
    if (units_ % kUnit == 0) return to_int(int64_t{logical} * (units_ / kUnit));
    // round(logical * units / 120) with halves up: floor((2 * logical * units + 120) / 240).
    return to_int(floor_div(int64_t{logical} * units_ * 2 + kUnit, int64_t{kUnit} * 2));
}

POINT DeviceScale::to_device(POINT p) const {
    return POINT{to_device(p.x), to_device(p.y)};
}

RECT DeviceScale::to_device(const RECT& r) const {
    return RECT{to_device(r.left), to_device(r.top), to_device(r.right), to_device(r.bottom)};
}

SIZE DeviceScale::to_device(SIZE s) const {
    return SIZE{to_device(s.cx), to_device(s.cy)};
}

int DeviceScale::to_logical(int device) const {
    if (units_ == kUnit) return device;
    // The largest l with to_device(l) <= device, solved for l: floor((120 * device + 59) / units).
    return to_int(floor_div(int64_t{device} * kUnit + kUnit / 2 - 1, units_));
}

POINT DeviceScale::to_logical(POINT p) const {
    return POINT{to_logical(p.x), to_logical(p.y)};
}

RECT DeviceScale::to_logical(const RECT& r) const {
    if (r.right <= r.left || r.bottom <= r.top) return RECT{0, 0, 0, 0};
    return RECT{to_logical(r.left), to_logical(r.top), to_logical(r.right - 1) + 1, to_logical(r.bottom - 1) + 1};
}

int DeviceScale::line_width() const {
    return (units_ + kUnit / 2) / kUnit;
}

int DeviceScale::line_edge(int logical_edge, int lines, int direction) const {
    int by = lines * line_width();
    int device = to_device(logical_edge);
    if (direction > 0) return std::max(clamped_add(device, by), to_device(clamped_add(logical_edge, lines)));
    return std::min(clamped_sub(device, by), to_device(clamped_sub(logical_edge, lines)));
}

RECT DeviceScale::inset_lines(const RECT& r, int left, int top, int right, int bottom) const {
    return RECT{line_edge(r.left, left, 1), line_edge(r.top, top, 1), line_edge(r.right, right, -1),
                line_edge(r.bottom, bottom, -1)};
}

int DeviceScale::font_pixels(int logical_pixels) const {
    return std::max(1, to_device(logical_pixels));
}

}  // namespace plat
