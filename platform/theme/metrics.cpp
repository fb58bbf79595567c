// Non-client geometry: frame insets and the caption's parts.
#include "theme/metrics.h"

namespace plat::theme {
namespace {

constexpr int kBoxGap = 2;      // between caption boxes, and between the last box and the frame
constexpr int kIconMargin = 2;  // caption's left edge to the icon
constexpr int kTitleGap = 4;    // icon (or caption edge) to the title

bool has_caption(DWORD style) {
    return (style & WS_CAPTION) == WS_CAPTION;
}

// Frames 4 pixels wide: captioned windows, dialog frames, sizing borders.
bool has_thick_frame(DWORD style, DWORD ex_style) {
    return has_caption(style) || (style & (WS_DLGFRAME | WS_THICKFRAME)) || (ex_style & WS_EX_DLGMODALFRAME);
}

RECT box_left_of(int right, int top) {
    return RECT{right - kCaptionBoxSize, top, right, top + kCaptionBoxSize};
}

}  // namespace

RECT nonclient_insets(DWORD style, DWORD ex_style) {
    RECT insets{0, 0, 0, 0};
    if (has_thick_frame(style, ex_style)) {
        insets = RECT{kFrameWidth, kFrameWidth, kFrameWidth, kFrameWidth};
    } else if (style & WS_BORDER) {
        insets = RECT{kBorder, kBorder, kBorder, kBorder};
    }
    if (has_caption(style)) insets.top += kCaptionHeight;
    if (ex_style & WS_EX_CLIENTEDGE) {
        insets.left += kClientEdge;
        insets.top += kClientEdge;
        insets.right += kClientEdge;
        insets.bottom += kClientEdge;
    }
    return insets;
}

CaptionParts caption_parts(int window_width, DWORD style, DWORD ex_style) {
    CaptionParts parts{};
    if (!has_caption(style)) return parts;
    parts.caption = RECT{kFrameWidth, kFrameWidth, window_width - kFrameWidth, kFrameWidth + kCaptionHeight};
    int box_top = parts.caption.top + (kCaptionHeight - kCaptionBoxSize) / 2;
    int right = parts.caption.right - kBoxGap;
    bool sysmenu = (style & WS_SYSMENU) != 0;
    if (sysmenu) {
        parts.close_box = box_left_of(right, box_top);
        right = parts.close_box.left - kBoxGap;
    }
    // The native caption shows both boxes when either is asked for (the other one greyed), and
    // only on windows with a system menu.
    if (sysmenu && (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) && !(ex_style & WS_EX_TOOLWINDOW)) {
        parts.maximize_box = box_left_of(right, box_top);
        parts.minimize_box = box_left_of(parts.maximize_box.left - kBoxGap, box_top);
        right = parts.minimize_box.left - kBoxGap;
    }
    int title_left = parts.caption.left + kTitleGap;
    // Modal-frame dialogs show no icon, as natively.
    if (sysmenu && !(ex_style & WS_EX_DLGMODALFRAME)) {
        int icon_top = parts.caption.top + (kCaptionHeight - kSmallIconSize) / 2;
        int icon_left = parts.caption.left + kIconMargin;
        parts.icon = RECT{icon_left, icon_top, icon_left + kSmallIconSize, icon_top + kSmallIconSize};
        title_left = parts.icon.right + kTitleGap;
    }
    parts.title = RECT{title_left, parts.caption.top, right > title_left ? right : title_left, parts.caption.bottom};
    return parts;
}

}  // namespace plat::theme
