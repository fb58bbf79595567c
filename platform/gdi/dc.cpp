// Device contexts: the handle table, default attributes, object selection, colors and pixels.
#include "gdi/dc.h"

#include <memory>
#include <type_traits>
#include <utility>

#include "core/handles.h"
#include "gdi/dc_state.h"
#include "gdi/font.h"
#include "gdi/objects.h"
#include "gdi/raster.h"

namespace plat::gdi {
namespace {

HandleTable<DeviceContext>& dcs() {
    static HandleTable<DeviceContext> table(HandleKind::DeviceContext);
    return table;
}

// Stores `object` in `slot` and returns what was there, as SelectObject does.
template <class H>
HGDIOBJ swap_selection(H& slot, H object) {
    H previous = slot;
    slot = object;
    return previous;
}

// One attribute of the DC behind `hdc`, or `failed` for a bad handle, as the Get* functions report it.
template <class T>
T dc_attribute(HDC hdc, T DeviceContext::*field, std::type_identity_t<T> failed) {
    const DeviceContext* dc = find_dc(hdc);
    return dc ? dc->*field : failed;
}

// Replaces one attribute and returns the old value, as the Set* functions report it.
template <class T>
T exchange_dc_attribute(HDC hdc, T DeviceContext::*field, std::type_identity_t<T> value,
                        std::type_identity_t<T> failed) {
    DeviceContext* dc = find_dc(hdc);
    return dc ? std::exchange(dc->*field, value) : failed;
}

HGDIOBJ select_into(DeviceContext& dc, HGDIOBJ object) {
    switch (static_cast<HandleKind>(handle_kind_of(object))) {
        case HandleKind::Brush:
            if (!find_brush(static_cast<HBRUSH>(object))) return nullptr;
            return swap_selection(dc.brush, static_cast<HBRUSH>(object));
        case HandleKind::Font:
            if (!find_font(static_cast<HFONT>(object))) return nullptr;
            return swap_selection(dc.font, static_cast<HFONT>(object));
        case HandleKind::Pen:
            if (!find_pen(static_cast<HPEN>(object))) return nullptr;
            return swap_selection(dc.pen, static_cast<HPEN>(object));
        default:
            return nullptr;
    }
}

}  // namespace

DeviceContext* find_dc(HDC hdc) {
    return dcs().get(hdc);
}

bool is_selected_anywhere(const void* object) {
    bool found = false;
    dcs().for_each([&](void*, const DeviceContext& dc) {
        found = found || dc.brush == object || dc.font == object || dc.pen == object;
    });
    return found;
}

void reset_dcs() {
    dcs().clear();
}

HDC create_dc(const DcTarget& target) {
    if (!target.surface) return nullptr;
    auto dc = std::make_unique<DeviceContext>();
    dc->target = target;
    dc->brush = stock_brush(WHITE_BRUSH);
    dc->pen = stock_pen(BLACK_PEN);
    dc->font = stock_font(SYSTEM_FONT);
    return static_cast<HDC>(dcs().add(std::move(dc)));
}

bool destroy_dc(HDC hdc) {
    return dcs().remove(hdc);
}

const DcTarget* dc_target(HDC hdc) {
    const DeviceContext* dc = find_dc(hdc);
    return dc ? &dc->target : nullptr;
}

void set_dc_target(HDC hdc, const DcTarget& target) {
    DeviceContext* dc = find_dc(hdc);
    if (dc && target.surface) dc->target = target;
}

size_t live_dc_count() {
    return dcs().live_count();
}

}  // namespace plat::gdi

using plat::gdi::dc_attribute;
using plat::gdi::DeviceContext;
using plat::gdi::exchange_dc_attribute;
using plat::gdi::find_dc;

extern "C" {

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ object) {
    DeviceContext* dc = find_dc(hdc);
    if (!dc) return nullptr;
    return plat::gdi::select_into(*dc, object);
}

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color) {
    return exchange_dc_attribute(hdc, &DeviceContext::text_color, color & 0xFFFFFF, CLR_INVALID);
}

COLORREF WINAPI GetTextColor(HDC hdc) {
    return dc_attribute(hdc, &DeviceContext::text_color, CLR_INVALID);
}

COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color) {
    return exchange_dc_attribute(hdc, &DeviceContext::bk_color, color & 0xFFFFFF, CLR_INVALID);
}

COLORREF WINAPI GetBkColor(HDC hdc) {
    return dc_attribute(hdc, &DeviceContext::bk_color, CLR_INVALID);
}

int WINAPI SetBkMode(HDC hdc, int mode) {
    if (mode != OPAQUE && mode != TRANSPARENT) return 0;
    return exchange_dc_attribute(hdc, &DeviceContext::bk_mode, mode, 0);
}

int WINAPI GetBkMode(HDC hdc) {
    return dc_attribute(hdc, &DeviceContext::bk_mode, 0);
}

COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color) {
    DeviceContext* dc = find_dc(hdc);
    if (!dc) return CLR_INVALID;
    plat::gdi::Canvas canvas(dc->target);
    if (!canvas.contains(x, y)) return CLR_INVALID;
    canvas.set(x, y, plat::pixel_from_colorref(color));
    canvas.mark(RECT{x, y, x + 1, y + 1});
    return color & 0xFFFFFF;
}

COLORREF WINAPI GetPixel(HDC hdc, int x, int y) {
    DeviceContext* dc = find_dc(hdc);
    if (!dc) return CLR_INVALID;
    plat::gdi::Canvas canvas(dc->target);
    if (!canvas.contains(x, y)) return CLR_INVALID;
    return plat::colorref_from_pixel(canvas.get(x, y));
}

}  // extern "C"
