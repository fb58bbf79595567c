// DefWindowProcA's window text: the title a window was created with, set and read back.
#include "core/def_window_proc.h"
#include "core/text_encoding.h"
#include "core/window_manager.h"

namespace plat::defproc {
namespace {

// A top-level window shows its text in its caption and on the desktop.
void show_title(Window* window) {
    if (window->is_child()) return;
    if ((window->style & WS_CAPTION) == WS_CAPTION) invalidate_nonclient(window);
    if (window->surface_id && has_backend()) backend().set_title(window->surface_id, utf8_from_cp1252(window->text));
}

}  // namespace

LRESULT on_nc_create(Window* window, LPARAM lParam) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    if (create && create->lpszName && !IS_INTRESOURCE(create->lpszName)) window->text = create->lpszName;
    return TRUE;
}

LRESULT on_set_text(Window* window, LPARAM lParam) {
    const char* text = reinterpret_cast<const char*>(lParam);
    window->text = text ? text : "";
    show_title(window);
    return TRUE;
}

LRESULT on_get_text(Window* window, WPARAM wParam, LPARAM lParam) {
    return static_cast<LRESULT>(copy_text_bounded(window->text, reinterpret_cast<char*>(lParam), wParam));
}

LRESULT on_get_text_length(Window* window) {
    return static_cast<LRESULT>(window->text.size());
}

}  // namespace plat::defproc
