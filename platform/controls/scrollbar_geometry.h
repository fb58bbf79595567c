// Where the parts of a scroll bar lie and how the thumb maps to a position. Painting, hit testing
// and thumb dragging all use these functions, so what is drawn is what is hit.
#pragma once

#include <windows.h>

namespace plat::controls {

// The scroll bar's range as SetScrollInfo gives it: positions min..max, a page of `page` units.
struct ScrollRange {
    int min = 0;
    int max = 100;
    int page = 0;
    int pos = 0;
};

enum class ScrollPart { None, LineUp, PageUp, Thumb, PageDown, LineDown };

// "Up" is left for a horizontal bar. Parts that do not show are empty rectangles.
struct ScrollParts {
    RECT line_up;
    RECT page_up;
    RECT thumb;
    RECT page_down;
    RECT line_down;
};

constexpr int kScrollArrowSize = 17;  // arrows are square, as wide as the bar
constexpr int kMinThumbLength = 8;    // a thumb never shrinks below this to stay grabbable

// True when everything fits and there is nothing to scroll (the bar draws disabled, no thumb).
bool scroll_range_fits(const ScrollRange& range);
// The largest position the thumb can reach: max - page + 1 with a page, max without.
int scroll_max_pos(const ScrollRange& range);
int clamp_scroll_pos(const ScrollRange& range, int pos);

// The parts for a bar occupying `bounds`, with the thumb drawn at `range.pos`.
ScrollParts scroll_parts(const RECT& bounds, bool vertical, const ScrollRange& range);
ScrollPart scroll_part_at(const ScrollParts& parts, POINT point);
// The position whose thumb starts `thumb_start` pixels along the bar from bounds' top (left).
int scroll_pos_for_thumb(const RECT& bounds, bool vertical, const ScrollRange& range, int thumb_start);

}  // namespace plat::controls
