// Painting the popup menu: the raised border, the items in the menu font with their access keys
// underlined and accelerators right-aligned, greyed items embossed, the hot item highlighted,
// separators etched.
#include <windows.h>

#include <string>

#include "controls/menu_track.h"
#include "theme/draw.h"
#include "theme/theme.h"

namespace plat::menus {
namespace {

constexpr UINT kLabelFormat = DT_SINGLELINE | DT_VCENTER | DT_LEFT;
constexpr UINT kAcceleratorFormat = DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX;

void draw_texts(HDC hdc, const MenuItem& item, const RECT& rect, COLORREF color) {
    SetTextColor(hdc, color);
    std::string label(item_label(item));
    std::string accelerator(item_accelerator(item));
    RECT label_area = label_rect(rect);
    RECT accelerator_area = accelerator_rect(rect);
    DrawTextA(hdc, label.c_str(), static_cast<int>(label.size()), &label_area, kLabelFormat);
    if (!accelerator.empty()) {
        DrawTextA(hdc, accelerator.c_str(), static_cast<int>(accelerator.size()), &accelerator_area,
                  kAcceleratorFormat);
    }
}

void paint_separator(HDC hdc, const RECT& rect) {
    int middle = (rect.top + rect.bottom) / 2 - 1;
    theme::fill(hdc, RECT{rect.left + 1, middle, rect.right - 1, middle + 1}, theme::color(COLOR_BTNSHADOW));
    theme::fill(hdc, RECT{rect.left + 1, middle + 1, rect.right - 1, middle + 2}, theme::color(COLOR_BTNHIGHLIGHT));
}

// A greyed item is its text in gray over the same text in white one pixel down and right; on
// the highlight the gray alone shows.
void paint_item(HDC hdc, const MenuItem& item, const RECT& rect, bool hot) {
    theme::fill_sys(hdc, rect, hot ? COLOR_HIGHLIGHT : COLOR_MENU);
    if (is_greyed(item) && !hot) draw_texts(hdc, item, theme::offset(rect, 1, 1), theme::color(COLOR_BTNHIGHLIGHT));
    COLORREF text =
        is_greyed(item) ? theme::color(COLOR_GRAYTEXT) : theme::color(hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    draw_texts(hdc, item, rect, text);
}

void paint_items(HDC hdc, const MenuTracker& t, HFONT normal, HFONT bold) {
    const std::vector<MenuItem>& items = tracked_items(t);
    size_t count = std::min(items.size(), t.layout.items.size());
    for (size_t i = 0; i < count; ++i) {
        const RECT& rect = t.layout.items[i];
        if (is_separator(items[i])) {
            paint_separator(hdc, rect);
            continue;
        }
        SelectObject(hdc, (items[i].flags & MF_DEFAULT) ? bold : normal);
        paint_item(hdc, items[i], rect, static_cast<int>(i) == t.hot);
    }
}

}  // namespace

HFONT make_item_font(bool bold) {
    LOGFONTA lf{};
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    return CreateFontIndirectA(&lf);
}

void release_item_font(HFONT font) {
    DeleteObject(font);
}

void paint_menu(HDC hdc, const MenuTracker& t) {
    RECT all{0, 0, t.layout.size.cx, t.layout.size.cy};
    theme::fill_sys(hdc, all, COLOR_MENU);
    theme::raised_part_bevel(hdc, all);
    HFONT normal = make_item_font(false);
    HFONT bold = make_item_font(true);
    HGDIOBJ old = SelectObject(hdc, normal);
    SetBkMode(hdc, TRANSPARENT);
    paint_items(hdc, t, normal, bold);
    SelectObject(hdc, old);
    release_item_font(bold);
    release_item_font(normal);
}

}  // namespace plat::menus
