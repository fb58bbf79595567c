// Window classes: registration, lookup by name or atom, and the public class entry points.
// Names compare without regard to case, as on the native platform.
#include <cstring>
#include <memory>
#include <vector>

#include "core/core_internal.h"
#include "core/window_manager.h"

namespace plat {
namespace {

std::vector<std::unique_ptr<WindowClass>> g_classes;  // every registered class
ATOM g_next_atom = 0xC000;                            // class atoms live in the string-atom range

char lower_ascii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool matches(const WindowClass& cls, LPCSTR name) {
    if (IS_INTRESOURCE(name)) return cls.atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
    return equal_ignoring_case(cls.name, name);
}

WindowClass* find_exact(LPCSTR name, HINSTANCE instance, bool system) {
    for (auto& cls : g_classes) {
        if (cls->system != system || !matches(*cls, name)) continue;
        if (system || cls->instance == instance) return cls.get();
    }
    return nullptr;
}

bool valid_class_request(const WNDCLASSEXA* wc) {
    if (!wc || wc->cbSize != sizeof(WNDCLASSEXA)) return false;
    if (!wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) || !wc->lpszClassName[0]) return false;
    return wc->cbClsExtra >= 0 && wc->cbWndExtra >= 0;
}

ATOM add_class(const WNDCLASSEXA& wc, bool system) {
    auto cls = std::make_unique<WindowClass>();
    cls->name = wc.lpszClassName;
    cls->atom = g_next_atom++;
    cls->style = wc.style;
    cls->proc = wc.lpfnWndProc;
    cls->class_extra = wc.cbClsExtra;
    cls->window_extra = wc.cbWndExtra;
    cls->instance = wc.hInstance;
    cls->icon = wc.hIcon;
    cls->small_icon = wc.hIconSm;
    cls->cursor = wc.hCursor;
    cls->background = wc.hbrBackground;
    cls->system = system;
    cls->extra.assign(static_cast<size_t>(wc.cbClsExtra), 0);
    g_classes.push_back(std::move(cls));
    return g_classes.back()->atom;
}

bool class_has_windows(const WindowClass* cls);

}  // namespace

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (lower_ascii(a[i]) != lower_ascii(b[i])) return false;
    }
    return true;
}

WindowClass* find_class(LPCSTR name, HINSTANCE instance) {
    if (!name) return nullptr;
    if (!IS_INTRESOURCE(name) && !name[0]) return nullptr;
    if (WindowClass* own = find_exact(name, instance, false)) return own;
    if (WindowClass* system = find_exact(name, nullptr, true)) return system;
    // A class registered by another module of the process still serves, as a global class would.
    for (auto& cls : g_classes) {
        if (!cls->system && matches(*cls, name)) return cls.get();
    }
    return nullptr;
}

void reset_classes() {
    g_classes.clear();
}

ATOM register_system_class(const WNDCLASSEXA& wc) {
    if (!valid_class_request(&wc)) return 0;
    if (WindowClass* existing = find_exact(wc.lpszClassName, nullptr, true)) return existing->atom;
    return add_class(wc, true);
}

namespace {

bool class_has_windows(const WindowClass* cls) {
    bool found = false;
    for (Window* top : top_level_windows()) {
        for_each_in_tree(top, [&](Window* w) { found = found || w->cls == cls; });
    }
    return found;
}

}  // namespace
}  // namespace plat

using namespace plat;

extern "C" ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* wc) {
    ensure_platform_started();
    if (!valid_class_request(wc)) {
        SetLastError(kErrorInvalidParameter);
        return 0;
    }
    if (find_exact(wc->lpszClassName, wc->hInstance, false)) {
        SetLastError(kErrorClassAlreadyExists);
        return 0;
    }
    return add_class(*wc, false);
}

extern "C" BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE instance) {
    if (!className) return FALSE;
    WindowClass* cls = find_exact(className, instance, false);
    if (!cls) {
        SetLastError(kErrorClassDoesNotExist);
        return FALSE;
    }
    if (class_has_windows(cls)) {
        SetLastError(kErrorClassHasWindows);
        return FALSE;
    }
    std::erase_if(g_classes, [cls](const auto& c) { return c.get() == cls; });
    return TRUE;
}

extern "C" BOOL WINAPI GetClassInfoExA(HINSTANCE instance, LPCSTR className, LPWNDCLASSEXA wc) {
    ensure_platform_started();
    if (!wc) return FALSE;
    WindowClass* cls = find_class(className, instance);
    if (!cls) {
        SetLastError(kErrorClassDoesNotExist);
        return FALSE;
    }
    wc->style = cls->style;
    wc->lpfnWndProc = cls->proc;
    wc->cbClsExtra = cls->class_extra;
    wc->cbWndExtra = cls->window_extra;
    wc->hInstance = cls->instance;
    wc->hIcon = cls->icon;
    wc->hCursor = cls->cursor;
    wc->hbrBackground = cls->background;
    wc->lpszMenuName = nullptr;
    wc->lpszClassName = cls->name.c_str();
    wc->hIconSm = cls->small_icon;
    return cls->atom;
}

extern "C" int WINAPI GetClassNameA(HWND hwnd, LPSTR buffer, int maxCount) {
    Window* w = window_or_fail(hwnd);
    if (!w || !buffer || maxCount <= 0) return 0;
    size_t n = std::min(w->cls->name.size(), static_cast<size_t>(maxCount - 1));
    std::memcpy(buffer, w->cls->name.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}
