// Per-window values: the GWL_/GWLP_ fields, the extra bytes, the window text and the enabled
// state.
#include <cstring>

#include "core/core_internal.h"
#include "core/text_encoding.h"
#include "core/window_manager.h"

namespace plat {
namespace {

bool extra_in_range(const Window* w, int index, size_t size) {
    return index >= 0 && static_cast<size_t>(index) + size <= w->extra.size();
}

template <class T>
bool read_extra(const Window* w, int index, T& value) {
    if (!extra_in_range(w, index, sizeof(T))) return false;
    std::memcpy(&value, w->extra.data() + index, sizeof(T));
    return true;
}

template <class T>
bool write_extra(Window* w, int index, T value, T& old) {
    if (!read_extra(w, index, old)) return false;
    std::memcpy(w->extra.data() + index, &value, sizeof(T));
    return true;
}

bool read_field(const Window* w, int index, LONG_PTR& value) {
    switch (index) {
        case GWL_STYLE:
            value = static_cast<LONG_PTR>(static_cast<LONG>(w->style));
            return true;
        case GWL_EXSTYLE:
            value = static_cast<LONG_PTR>(static_cast<LONG>(w->ex_style));
            return true;
        case GWLP_WNDPROC:
            value = reinterpret_cast<LONG_PTR>(w->proc);
            return true;
        case GWLP_HINSTANCE:
            value = reinterpret_cast<LONG_PTR>(w->instance);
            return true;
        case GWLP_ID:
            value = w->id;
            return true;
        case GWLP_USERDATA:
            value = w->user_data;
            return true;
        case GWLP_HWNDPARENT: {
            Window* p = w->is_child() ? w->parent : w->owner;
            value = reinterpret_cast<LONG_PTR>(p ? p->handle : nullptr);
            return true;
        }
        default:
            return false;
    }
}

bool write_field(Window* w, int index, LONG_PTR value) {
    switch (index) {
        case GWL_STYLE:
            w->style = static_cast<DWORD>(value);
            return true;
        case GWL_EXSTYLE:
            w->ex_style = static_cast<DWORD>(value);
            return true;
        case GWLP_WNDPROC:
            w->proc = reinterpret_cast<WNDPROC>(value);
            return true;
        case GWLP_HINSTANCE:
            w->instance = reinterpret_cast<HINSTANCE>(value);
            return true;
        case GWLP_ID:
            w->id = value;
            return true;
        case GWLP_USERDATA:
            w->user_data = value;
            return true;
        default:
            return false;
    }
}

template <class T>
T get_long(HWND hwnd, int index) {
    Window* w = window_from_handle(hwnd);
    if (!w) {
        SetLastError(kErrorInvalidWindowHandle);
        return 0;
    }
    LONG_PTR field = 0;
    if (index < 0) {
        if (read_field(w, index, field)) return static_cast<T>(field);
    } else {
        T value = 0;
        if (read_extra(w, index, value)) return value;
    }
    SetLastError(kErrorInvalidIndex);
    return 0;
}

template <class T>
T set_long(HWND hwnd, int index, T value) {
    Window* w = window_from_handle(hwnd);
    if (!w) {
        SetLastError(kErrorInvalidWindowHandle);
        return 0;
    }
    if (index < 0) {
        LONG_PTR old = 0;
        if (index != GWLP_HWNDPARENT && read_field(w, index, old) && write_field(w, index, value)) {
            return static_cast<T>(old);
        }
    } else {
        T old = 0;
        if (write_extra(w, index, value, old)) return old;
    }
    SetLastError(kErrorInvalidIndex);
    return 0;
}

void sync_title(Window* w) {
    if (w->parent || !w->surface_id) return;
    backend().set_title(w->surface_id, utf8_from_cp1252(w->text));
    if ((w->style & WS_CAPTION) == WS_CAPTION) invalidate_nonclient(w);
}

void drop_focus_inside(Window* w) {
    HWND focus = GetFocus();
    if (focus && (focus == w->handle || IsChild(w->handle, focus))) SetFocus(nullptr);
}

void drop_capture_inside(Window* w) {
    HWND capture = GetCapture();
    if (capture && (capture == w->handle || IsChild(w->handle, capture))) ReleaseCapture();
}

}  // namespace
}  // namespace plat

using namespace plat;

extern "C" LONG WINAPI GetWindowLongA(HWND hwnd, int index) {
    return get_long<LONG>(hwnd, index);
}
extern "C" LONG WINAPI SetWindowLongA(HWND hwnd, int index, LONG value) {
    return set_long<LONG>(hwnd, index, value);
}
extern "C" LONG_PTR WINAPI GetWindowLongPtrA(HWND hwnd, int index) {
    return get_long<LONG_PTR>(hwnd, index);
}
extern "C" LONG_PTR WINAPI SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
    return set_long<LONG_PTR>(hwnd, index, value);
}

extern "C" BOOL WINAPI SetWindowTextA(HWND hwnd, LPCSTR text) {
    Window* w = window_or_fail(hwnd);
    if (!w) return FALSE;
    LRESULT result = send_message(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
    if ((w = window_from_handle(hwnd))) sync_title(w);
    return result ? TRUE : FALSE;
}

extern "C" int WINAPI GetWindowTextA(HWND hwnd, LPSTR buffer, int maxCount) {
    Window* w = window_or_fail(hwnd);
    if (!w || !buffer || maxCount <= 0) return 0;
    buffer[0] = '\0';
    return static_cast<int>(
        send_message(w, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(buffer)));
}

extern "C" int WINAPI GetWindowTextLengthA(HWND hwnd) {
    Window* w = window_or_fail(hwnd);
    if (!w) return 0;
    return static_cast<int>(send_message(w, WM_GETTEXTLENGTH, 0, 0));
}

extern "C" BOOL WINAPI IsWindowEnabled(HWND hwnd) {
    Window* w = window_or_fail(hwnd);
    return w && w->enabled();
}

// Returns whether the window was disabled before the call. A window being disabled is told to
// cancel its modes first (WM_CANCELMODE), and loses the focus and the capture whatever it answers.
extern "C" BOOL WINAPI EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = window_or_fail(hwnd);
    if (!w) return FALSE;
    BOOL was_disabled = !w->enabled();
    if (was_disabled == !enable) return was_disabled;
    if (!enable) {
        send_message(w, WM_CANCELMODE, 0, 0);
        if (!(w = window_from_handle(hwnd))) return was_disabled;
        w->style |= WS_DISABLED;
        drop_focus_inside(w);
        drop_capture_inside(w);
    } else {
        w->style &= ~WS_DISABLED;
    }
    if ((w = window_from_handle(hwnd))) send_message(w, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return was_disabled;
}
