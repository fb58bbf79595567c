// The state of a device context, shared by the files that draw through one.
#pragma once

#include <windows.h>

#include "gdi/dc.h"

namespace plat::gdi {

struct DeviceContext {
    DcTarget target;
    COLORREF text_color = RGB(0, 0, 0);
    COLORREF bk_color = RGB(255, 255, 255);
    int bk_mode = OPAQUE;
    HBRUSH brush = nullptr;
    HFONT font = nullptr;
    HPEN pen = nullptr;
};

// The DC a handle names, or nullptr for null, stale or wrong-kind handles.
DeviceContext* find_dc(HDC hdc);
// True when some live DC has the object selected (DeleteObject refuses to free it then).
bool is_selected_anywhere(const void* object);
// Frees every DC (tests).
void reset_dcs();

}  // namespace plat::gdi
