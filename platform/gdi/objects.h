// GDI objects other than fonts and icons: brushes and pens, the stock objects, and the
// system-color brushes. Stock and system-color objects are permanent: DeleteObject leaves them
// alone and they are not counted as live, so leak counts show only what a program made.
#pragma once

#include <windows.h>

#include <optional>

namespace plat::gdi {

struct Brush {
    UINT style = BS_SOLID;  // BS_SOLID or BS_NULL
    COLORREF color = 0;
    bool permanent = false;
};

struct Pen {
    bool null = false;
    COLORREF color = 0;
};

const Brush* find_brush(HBRUSH brush);
const Pen* find_pen(HPEN pen);

// What a FillRect-style brush argument paints: a brush handle or a COLOR_* index + 1.
// nullopt for anything that names no brush; a null brush paints nothing (`paints` false).
struct BrushPaint {
    bool paints = false;
    COLORREF color = 0;
};
std::optional<BrushPaint> brush_paint(HBRUSH brush);

HBRUSH stock_brush(int index);
HPEN stock_pen(int index);

// Frees every brush a program made (stock and system-color brushes stay).
void reset_brushes();

}  // namespace plat::gdi
