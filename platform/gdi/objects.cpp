// Brushes, pens, stock objects, system-color brushes, and the object calls that dispatch on the
// kind of handle (DeleteObject, GetObjectA).
#include "gdi/objects.h"

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "core/handles.h"
#include "gdi/dc_state.h"
#include "gdi/font.h"
#include "gdi/icon.h"
#include "theme/theme.h"

namespace plat::gdi {
namespace {

constexpr int kSysColorCount = COLOR_MENUBAR + 1;
size_t g_stale_deletes = 0;  // DeleteObject calls on handles whose object was already gone

HandleTable<Brush>& brushes() {
    static HandleTable<Brush> table(HandleKind::Brush);
    return table;
}

HandleTable<Pen>& pens() {
    static HandleTable<Pen> table(HandleKind::Pen);
    return table;
}

size_t& permanent_brushes() {
    static size_t count = 0;
    return count;
}

HBRUSH add_brush(UINT style, COLORREF color, bool permanent) {
    auto brush = std::make_unique<Brush>(Brush{style, color & 0xFFFFFF, permanent});
    HBRUSH handle = static_cast<HBRUSH>(brushes().add(std::move(brush)));
    if (handle && permanent) ++permanent_brushes();
    return handle;
}

// The stock brushes by index, WHITE_BRUSH .. NULL_BRUSH.
HBRUSH make_stock_brush(int index) {
    static constexpr std::array<BYTE, 5> kGrays = {255, 192, 128, 64, 0};
    if (index == NULL_BRUSH) return add_brush(BS_NULL, 0, true);
    BYTE g = kGrays[static_cast<size_t>(index)];
    return add_brush(BS_SOLID, RGB(g, g, g), true);
}

HPEN make_stock_pen(int index) {
    auto pen = std::make_unique<Pen>();
    pen->null = index == NULL_PEN;
    pen->color = index == WHITE_PEN ? RGB(255, 255, 255) : RGB(0, 0, 0);
    return static_cast<HPEN>(pens().add(std::move(pen)));
}

int copy_out(const void* source, int size, int buffer_size, void* buffer) {
    if (!buffer) return size;
    if (buffer_size < size) return 0;
    std::memcpy(buffer, source, static_cast<size_t>(size));
    return size;
}

int get_brush_object(const Brush& brush, int size, void* buffer) {
    LOGBRUSH lb{brush.style, brush.color, 0};
    return copy_out(&lb, sizeof(lb), size, buffer);
}

int get_font_object(const Font& font, int size, void* buffer) {
    // A shorter buffer gets the leading part, as callers that want only the height expect.
    if (!buffer) return sizeof(LOGFONTA);
    if (size <= 0) return 0;
    int n = size < static_cast<int>(sizeof(LOGFONTA)) ? size : static_cast<int>(sizeof(LOGFONTA));
    std::memcpy(buffer, &font.logfont, static_cast<size_t>(n));
    return n;
}

BOOL delete_brush(HBRUSH handle) {
    const Brush* brush = brushes().get(handle);
    if (!brush) return FALSE;
    if (brush->permanent) return TRUE;  // stock and system-color brushes are never freed
    if (is_selected_anywhere(handle)) return FALSE;
    brushes().remove(handle);
    return TRUE;
}

}  // namespace

const Brush* find_brush(HBRUSH brush) {
    return brushes().get(brush);
}
const Pen* find_pen(HPEN pen) {
    return pens().get(pen);
}

std::optional<BrushPaint> brush_paint(HBRUSH brush) {
    uintptr_t value = reinterpret_cast<uintptr_t>(brush);
    if (value >= 1 && value <= kSysColorCount) {
        return BrushPaint{true, theme::system_color(static_cast<int>(value) - 1)};
    }
    const Brush* b = find_brush(brush);
    if (!b) return std::nullopt;
    return BrushPaint{b->style != BS_NULL, b->color};
}

HBRUSH stock_brush(int index) {
    static std::array<HBRUSH, NULL_BRUSH + 1> stock{};
    if (index < 0 || index > NULL_BRUSH) return nullptr;
    if (!find_brush(stock[static_cast<size_t>(index)])) stock[static_cast<size_t>(index)] = make_stock_brush(index);
    return stock[static_cast<size_t>(index)];
}

HPEN stock_pen(int index) {
    static std::array<HPEN, 3> stock{};
    if (index < WHITE_PEN || index > NULL_PEN) return nullptr;
    HPEN& pen = stock[static_cast<size_t>(index - WHITE_PEN)];
    if (!find_pen(pen)) pen = make_stock_pen(index);
    return pen;
}

HBRUSH sys_color_brush(int index) {
    static std::array<HBRUSH, kSysColorCount> cache{};
    if (index < 0 || index >= kSysColorCount) return nullptr;
    HBRUSH& brush = cache[static_cast<size_t>(index)];
    if (!find_brush(brush)) brush = add_brush(BS_SOLID, theme::system_color(index), true);
    return brush;
}

void reset_brushes() {
    brushes().remove_if([](const Brush& brush) { return !brush.permanent; });
}

size_t live_brush_count() {
    return brushes().live_count() - permanent_brushes();
}

size_t stale_delete_count() {
    return g_stale_deletes;
}

namespace {

BOOL delete_object(HGDIOBJ object) {
    switch (static_cast<HandleKind>(handle_kind_of(object))) {
        case HandleKind::Brush:
            return delete_brush(static_cast<HBRUSH>(object));
        case HandleKind::Font:
            if (!find_font(static_cast<HFONT>(object))) return FALSE;
            if (is_selected_anywhere(object)) return FALSE;
            return delete_font(static_cast<HFONT>(object)) ? TRUE : FALSE;
        case HandleKind::Pen:
            return find_pen(static_cast<HPEN>(object)) ? TRUE : FALSE;  // only stock pens exist
        default:
            return FALSE;
    }
}

bool is_stale_object(HGDIOBJ object) {
    return brushes().is_stale(object) || is_stale_font(static_cast<HFONT>(object));
}

}  // namespace

void reset_objects() {
    g_stale_deletes = 0;
    reset_dcs();
    reset_brushes();
    reset_fonts();
    reset_icons();
}

}  // namespace plat::gdi

extern "C" {

HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
    return plat::gdi::add_brush(BS_SOLID, color, false);
}

HGDIOBJ WINAPI GetStockObject(int index) {
    if (index >= WHITE_BRUSH && index <= NULL_BRUSH) return plat::gdi::stock_brush(index);
    if (index >= WHITE_PEN && index <= NULL_PEN) return plat::gdi::stock_pen(index);
    return plat::gdi::stock_font(index);
}

BOOL WINAPI DeleteObject(HGDIOBJ object) {
    if (plat::gdi::delete_object(object)) return TRUE;
    if (plat::gdi::is_stale_object(object)) ++plat::gdi::g_stale_deletes;
    return FALSE;
}

int WINAPI GetObjectA(HGDIOBJ object, int size, LPVOID buffer) {
    if (const plat::gdi::Brush* brush = plat::gdi::find_brush(static_cast<HBRUSH>(object))) {
        return plat::gdi::get_brush_object(*brush, size, buffer);
    }
    if (const plat::gdi::Font* font = plat::gdi::find_font(static_cast<HFONT>(object))) {
        return plat::gdi::get_font_object(*font, size, buffer);
    }
    return 0;
}

DWORD WINAPI GetSysColor(int index) {
    if (index < 0 || index >= plat::gdi::kSysColorCount) return 0;
    return plat::theme::system_color(index);
}

HBRUSH WINAPI GetSysColorBrush(int index) {
    return plat::gdi::sys_color_brush(index);
}

}  // extern "C"
