// Logical coordinates and device pixels. The program speaks 96-DPI logical units everywhere; a
// surface holds device pixels, `scale` of them to a logical pixel. This is the one place that maps
// between the two, so painting, text, icons and input all round the same way:
//
// - An edge at logical x lies at device round(x * scale), halves rounded up. A rectangle maps
//   edge by edge, so rectangles that share a logical edge share the device edge: adjacent fills
//   never leave a gap or overlap, at any scale.
// - A device pixel belongs to the logical pixel whose edges enclose it (to_logical), the inverse
//   of the edge mapping.
// - A line of the look (bevels, frames, focus rectangles) is line_width() = round(scale) device
//   pixels wide on every side, counted in from the device edge of the box it borders, so at 1.5
//   all four sides are equally thick rather than 1 or 2 pixels as the edges happen to fall.
//
// Scales are held as a count of 1/120ths (the unit Wayland's fractional scales use) and kept
// between 1 and 4.
#pragma once

#include <windows.h>

#include <optional>
#include <string_view>

namespace plat {

class DeviceScale {
public:
    static constexpr int kUnit = 120;  // a scale of 1
    static constexpr int kMin = kUnit;
    static constexpr int kMax = 4 * kUnit;

    constexpr DeviceScale() = default;
    // The nearest representable scale, held to [1, 4].
    static DeviceScale from_units(int units);
    static DeviceScale from_factor(double factor);
    // X resources' Xft.dpi: 96 is 1, 144 is 1.5, 192 is 2.
    static DeviceScale from_dpi(int dpi);
    // "2", "1.5", "1.25"; nullopt for anything else (empty, not a number, trailing text).
    static std::optional<DeviceScale> parse(std::string_view text);

    int units() const { return units_; }
    double factor() const { return static_cast<double>(units_) / kUnit; }
    bool is_identity() const { return units_ == kUnit; }
    bool operator==(const DeviceScale& other) const = default;

    int to_device(int logical) const;  // an edge
    POINT to_device(POINT p) const;
    RECT to_device(const RECT& r) const;
    // The device size of something `s` wide that starts at logical 0.
    SIZE to_device(SIZE s) const;

    int to_logical(int device) const;  // the logical pixel a device pixel lies in
    POINT to_logical(POINT p) const;
    // The logical pixels that cover a device rectangle: every device pixel of it lies in one.
    RECT to_logical(const RECT& r) const;

    int line_width() const;
    // The device edge `lines` lines of the look in from a logical edge, towards +1 (a left or top
    // edge) or -1 (right, bottom). Lines are line_width() thick; where the scale gives a logical
    // pixel more device pixels than that (1.25, 2.25) a line also takes the rest of its logical
    // pixel, so nothing shows through between a bevel and what lies inside it.
    int line_edge(int logical_edge, int lines, int direction) const;
    // The device rectangle inside so many lines from each side of a logical rectangle.
    RECT inset_lines(const RECT& r, int left, int top, int right, int bottom) const;
    RECT inset_lines(const RECT& logical, int lines) const { return inset_lines(logical, lines, lines, lines, lines); }
    // The pixel size a face of `logical_pixels` em is rasterised at.
    int font_pixels(int logical_pixels) const;

private:
    explicit constexpr DeviceScale(int units) : units_(units) {}
    int units_ = kUnit;
};

}  // namespace plat
