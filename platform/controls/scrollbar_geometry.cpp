// Scroll bar geometry. Everything is worked out along one axis first (a Span from the bar's top
// or left edge) and then turned into rectangles, so both orientations share one calculation.
#include "controls/scrollbar_geometry.h"

#include <algorithm>

#include "core/rect_math.h"

namespace plat::controls {

namespace {

struct Span {
    int start = 0;
    int end = 0;
};

struct AxisLayout {
    Span line_up, page_up, thumb, page_down, line_down;
};

int axis_length(const RECT& bounds, bool vertical) {
    return vertical ? bounds.bottom - bounds.top : bounds.right - bounds.left;
}

// Arrows share a bar too short for two full squares.
int arrow_length(int length) {
    return std::min(kScrollArrowSize, std::max(length, 0) / 2);
}

int thumb_length(const ScrollRange& range, int track) {
    if (range.page <= 0) return kScrollArrowSize;
    long long units = static_cast<long long>(range.max) - range.min + 1;
    int proportional = static_cast<int>(static_cast<long long>(track) * range.page / units);
    return std::max(proportional, kMinThumbLength);
}

// The thumb's offset inside the track for `pos`, given the room it can travel. A range may span
// the whole of int, so the arithmetic is done in 64 bits.
int thumb_offset(const ScrollRange& range, int travel) {
    long long span = static_cast<long long>(scroll_max_pos(range)) - range.min;
    if (span <= 0 || travel <= 0) return 0;
    long long along = (static_cast<long long>(clamp_scroll_pos(range, range.pos)) - range.min) * travel;
    // Rounded both ways (here and in scroll_pos_for_thumb), so a position survives the trip
    // through pixels whenever there are at least as many pixels as positions.
    return static_cast<int>((along + span / 2) / span);
}

// The track between the arrows and the thumb's length on it, or a zero length when no thumb fits.
struct Track {
    Span span;
    int thumb = 0;
};

Track track_of(int length, const ScrollRange& range) {
    int arrow = arrow_length(length);
    Track track{{arrow, std::max(arrow, length - arrow)}, 0};
    int room = track.span.end - track.span.start;
    if (scroll_range_fits(range)) return track;
    int thumb = thumb_length(range, room);
    if (thumb <= room) track.thumb = thumb;
    return track;
}

AxisLayout layout_axis(int length, const ScrollRange& range) {
    Track track = track_of(length, range);
    AxisLayout axis;
    axis.line_up = {0, track.span.start};
    axis.line_down = {track.span.end, std::max(track.span.end, length)};
    if (track.thumb == 0) {
        axis.page_up = track.span;
        return axis;
    }
    int room = track.span.end - track.span.start;
    int start = track.span.start + thumb_offset(range, room - track.thumb);
    axis.page_up = {track.span.start, start};
    axis.thumb = {start, start + track.thumb};
    axis.page_down = {start + track.thumb, track.span.end};
    return axis;
}

RECT to_rect(const RECT& bounds, bool vertical, Span span) {
    if (span.end <= span.start) return RECT{0, 0, 0, 0};
    if (vertical) return RECT{bounds.left, bounds.top + span.start, bounds.right, bounds.top + span.end};
    return RECT{bounds.left + span.start, bounds.top, bounds.left + span.end, bounds.bottom};
}

}  // namespace

bool scroll_range_fits(const ScrollRange& range) {
    if (range.max <= range.min) return true;
    return static_cast<long long>(range.page) > static_cast<long long>(range.max) - range.min;
}

int scroll_max_pos(const ScrollRange& range) {
    long long last = range.page > 0 ? static_cast<long long>(range.max) - range.page + 1 : range.max;
    return static_cast<int>(std::max<long long>(last, range.min));
}

int clamp_scroll_pos(const ScrollRange& range, int pos) {
    return std::clamp(pos, range.min, scroll_max_pos(range));
}

ScrollParts scroll_parts(const RECT& bounds, bool vertical, const ScrollRange& range) {
    AxisLayout axis = layout_axis(axis_length(bounds, vertical), range);
    return ScrollParts{to_rect(bounds, vertical, axis.line_up), to_rect(bounds, vertical, axis.page_up),
                       to_rect(bounds, vertical, axis.thumb), to_rect(bounds, vertical, axis.page_down),
                       to_rect(bounds, vertical, axis.line_down)};
}

ScrollPart scroll_part_at(const ScrollParts& parts, POINT point) {
    if (rect_contains(parts.line_up, point)) return ScrollPart::LineUp;
    if (rect_contains(parts.line_down, point)) return ScrollPart::LineDown;
    if (rect_contains(parts.thumb, point)) return ScrollPart::Thumb;
    if (rect_contains(parts.page_up, point)) return ScrollPart::PageUp;
    if (rect_contains(parts.page_down, point)) return ScrollPart::PageDown;
    return ScrollPart::None;
}

int scroll_pos_for_thumb(const RECT& bounds, bool vertical, const ScrollRange& range, int thumb_start) {
    Track track = track_of(axis_length(bounds, vertical), range);
    int travel = track.span.end - track.span.start - track.thumb;
    if (track.thumb == 0 || travel <= 0) return range.min;
    int along = std::clamp(thumb_start - track.span.start, 0, travel);
    long long span = static_cast<long long>(scroll_max_pos(range)) - range.min;
    // Round to the nearest position so the thumb lands where the pointer left it.
    return static_cast<int>(range.min + (along * span + travel / 2) / travel);
}

}  // namespace plat::controls
