// Misuse of the public API: every entry point that takes a handle, called with a null handle, a
// handle whose object is gone, a handle of another kind and a forged one, returns the native
// failure value and does not crash; the text functions never write past the buffer they are
// given; and a handle that outlived its window never names a newer one.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "case_name.h"
#include "resource.h"
#include "testing/platform_testing.h"

namespace {

using plat::testing::reset_platform;

// One set of handles of every kind the API takes.
struct Handles {
    // Get fills this struct by position, so the order of the fields matters: window, dc, brush,
    // font, menu, icon, instance. The NULL defaults make an empty initializer the set of null
    // handles.
    HWND window = NULL;
    HDC dc = NULL;
    HBRUSH brush = NULL;
    HFONT font = NULL;
    HMENU menu = NULL;
    HICON icon = NULL;
    HINSTANCE instance = NULL;
};

// Each value selects one set of handles in World::Get and one suffix of a test name in BadName, so
// a new kind needs a branch in both switches and a place in the loop of MisuseCases.
enum class Bad { Null, Destroyed, WrongKind, Forged };

// The words become part of the names of parameterized tests, which may hold only letters, digits
// and underscores; hence "wrong_kind" with an underscore and no space.
const char* BadName(Bad bad) {
    switch (bad) {
        case Bad::Null:
            return "null";
        case Bad::Destroyed:
            return "destroyed";
        case Bad::WrongKind:
            return "wrong_kind";
        case Bad::Forged:
            return "forged";
    }
    // Reached only for a value outside the enumerators, since each of the four returns from the
    // switch.
    return "?";
}

template <class T>
std::string NameOf(const ::testing::TestParamInfo<T>& param) {
    // Works for any row type with a `name` member. GoogleTest refuses duplicate names within one
    // suite, so the rows of a table must differ in name and keep to letters, digits and
    // underscores.
    return param.param.name;
}

// A value no table handed out: the top four bits name no kind of handle.
template <class H>
H Forged() {
    // The constant goes through uintptr_t so that it is widened to pointer size before the cast;
    // on a 64-bit build the upper half is zero as well.
    return (H)(uintptr_t)0x0FFF7777u;
}

// Holds one live handle of each kind, a second set whose objects are already gone, and the
// controls that the rows address. Tests build a fresh one per case, because many calls under test
// change or destroy what they are given. The constructor resets the platform, so nothing that must
// survive may be created before it.
class World {
public:
    World();
    ~World();
    // Public, so that a row can take its good arguments from here while the one bad handle comes
    // from Get.
    Handles good;
    // Children of good.window with the ids 7, 8, 9 and 10 in this order. Rows that want a missing
    // item use 999.
    HWND button = NULL, combo = NULL, list = NULL, scroll = NULL;
    Handles Get(Bad bad) const;

private:
    // Filled once by the constructor and never changed afterwards; the rows reach it only through
    // Get(Bad::Destroyed).
    Handles destroyed_;
};

// What the host windows were sent while a check listened, for the checks of what a call sends.
struct Heard {
    // The message's lParam is not kept, so a check can rely on the window, the message and wParam
    // alone.
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
};
// Shared by all tests in this file and not cleared by World. The contents belong to the latest
// Listening call, which empties the list before it runs its function.
std::vector<Heard> g_heard;
// Off except inside Listening, so the messages that World causes while it creates its windows are
// not recorded.
bool g_listening = false;

// The message is recorded before it is handled, so one that DefWindowProcA sends in turn comes
// later in the list. Only windows of the "Misuse Host" class run this procedure; the button,
// combo, list and scroll bar never appear in g_heard, and checks on them must ask for their update
// rectangle or state instead.
LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (g_listening) g_heard.push_back({hwnd, msg, wParam});
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

int HeardCount(HWND hwnd, UINT msg) {
    int count = 0;
    // The comparison yields 0 or 1, which is added to the count. Both the window and the message
    // must match, so the same message sent to another host is left out.
    for (const Heard& h : g_heard)
        count += h.hwnd == hwnd && h.msg == msg;
    return count;
}

// Runs `fn` with the hosts listening, forgetting what they heard before.
template <class Fn>
auto Listening(Fn&& fn) {
    g_heard.clear();
    g_listening = true;
    // The result is held in a local so that listening can be switched off before it is returned.
    // `fn` must therefore return something; a caller with nothing to report returns a dummy 0.
    auto result = fn();
    g_listening = false;
    return result;
}

// Needs the "Misuse Host" class, which the World constructor registers, and gives NULL without it.
// The window has no parent and starts visible, so it is a top-level window with painting still to
// come. Whoever calls this must destroy the window.
HWND MakeHost(const char* title) {
    return CreateWindowExA(0, "Misuse Host", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200, NULL, NULL,
                           GetModuleHandleA(NULL), NULL);
}

// The steps depend on one another: the class must exist before MakeHost, the host before its
// controls, and the combo and list before their items. The destroyed set is made last, when the
// good objects already hold their handles.
World::World() {
    reset_platform();
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = HostProc;
    // The same module handle as in MakeHost, because a class is looked up by instance and name
    // together.
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = "Misuse Host";
    wc.hCursor = LoadCursorA(NULL, IDC_ARROW);
    RegisterClassExA(&wc);
    // Several text rows count on this title. It has 11 characters, so a buffer of 12 bytes holds
    // it with its terminator and one of 11 cuts it to "Hello worl".
    good.window = MakeHost("Hello world");
    button = CreateWindowExA(0, "Button", "Push me", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 5, 5, 80, 24, good.window,
                             (HMENU)(INT_PTR)7, wc.hInstance, NULL);
    combo = CreateWindowExA(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 5, 40, 80, 100, good.window,
                            (HMENU)(INT_PTR)8, wc.hInstance, NULL);
    list = CreateWindowExA(0, "ListBox", "", WS_CHILD | WS_VISIBLE, 100, 40, 80, 100, good.window, (HMENU)(INT_PTR)9,
                           wc.hInstance, NULL);
    scroll = CreateWindowExA(0, "ScrollBar", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 200, 40, 17, 100, good.window,
                             (HMENU)(INT_PTR)10, wc.hInstance, NULL);
    // Neither control has a sorting style, so the items keep this order: "alpha" is index 0,
    // "beta" is index 1, and index 2 is the first past the end.
    for (const char* item : {"alpha", "beta"}) {
        SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)item);
        SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)item);
    }
    // Stays checked out for the life of the World, so drawing rows can write with it and read the
    // pixels back from the same DC. The destructor gives it back.
    good.dc = GetDC(good.window);
    good.brush = CreateSolidBrush(RGB(1, 2, 3));
    good.font = CreateFontA(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    good.menu = CreatePopupMenu();
    good.icon = LoadIconA(NULL, IDI_APPLICATION);
    good.instance = wc.hInstance;

    destroyed_.window = MakeHost("gone");
    // The handle is kept after the call on purpose; the same pattern of create, destroy and keep
    // follows for the DC, the brush, the font and the menu.
    DestroyWindow(destroyed_.window);
    destroyed_.dc = GetDC(button);
    ReleaseDC(button, destroyed_.dc);
    destroyed_.brush = CreateSolidBrush(RGB(4, 5, 6));
    DeleteObject(destroyed_.brush);
    destroyed_.font = CreateFontA(10, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    DeleteObject(destroyed_.font);
    destroyed_.menu = CreatePopupMenu();
    DestroyMenu(destroyed_.menu);
    destroyed_.icon = Forged<HICON>();  // shared icons cannot be destroyed; stand in with a forgery
    // A module handle has no destroy call here to make it stale, so the forged value serves again.
    // For icons and instances the destroyed and the forged cases therefore pass the same value.
    destroyed_.instance = Forged<HINSTANCE>();
}

World::~World() {
    // The DC goes back while its window still exists, and the window goes last and takes its child
    // controls with it. The icon is shared and is not freed. Some rows have already destroyed the
    // window or a control; the results are ignored, because a second call merely reports failure.
    ReleaseDC(good.window, good.dc);
    DeleteObject(good.brush);
    DeleteObject(good.font);
    DestroyMenu(good.menu);
    DestroyWindow(good.window);
}

Handles World::Get(Bad bad) const {
    switch (bad) {
        case Bad::Null:
            // Empty braces use the member defaults, so all seven handles are NULL.
            return {};
        case Bad::Destroyed:
            return destroyed_;
        case Bad::Forged:
            // The seven values follow the field order of Handles. The template gives each its own
            // type, but the bits are the same in all of them.
            return {Forged<HWND>(),  Forged<HDC>(),   Forged<HBRUSH>(),   Forged<HFONT>(),
                    Forged<HMENU>(), Forged<HICON>(), Forged<HINSTANCE>()};
        case Bad::WrongKind:
            // Each value is a live handle, only of another kind: the window field holds the brush,
            // the dc field the window, the brush field the menu. A check that merely asks whether
            // the handle is alive would let these through, so the call must look at the kind too.
            return {(HWND)good.brush, (HDC)good.window,  (HBRUSH)good.menu,     (HFONT)good.dc,
                    (HMENU)good.font, (HICON)good.brush, (HINSTANCE)good.window};
    }
    return {};
}

// A call with one bad handle (the others good); true when it returned the native failure value.
using Misuse = std::function<bool(const Handles& bad, const World& world)>;

struct Row {
    // The text up to the first underscore must be the function's name, because the
    // NullMeaningTable test cuts the name there to find the matching check. What follows tells
    // apart the arguments of one function, as in FillRect_dc and FillRect_brush.
    const char* name;
    // When true, MisuseCases leaves out the null handle for the row, and kMeaningRows must hold a
    // check under the same function name.
    bool null_is_valid;  // the null handle means something (the screen, the thread, no window)
    // A row takes one field from `bad` and its other arguments from `world.good`, which ties the
    // failure to a single argument. The expected value differs by function: 0, FALSE or NULL for
    // many, -1 for GetMessageA, GetMenuItemCount and DialogBoxParamA, CLR_INVALID for the pixel
    // and color calls. SetCapture returns the previous capture window, which is NULL either way,
    // so its row asks GetCapture afterwards.
    Misuse call;
};

// One row with one kind of bad handle: only the kinds that are misuse for the row.
struct MisuseCase {
    // Points into kRows, a constant array at namespace scope, so the pointer stays valid for the
    // whole run and the std::function is not copied for every case.
    const Row* row;
    Bad bad;
};

// GoogleTest finds this function through the argument's namespace and uses it to print the
// parameter; without it a failure would show the raw bytes of the struct. The failure message of
// MisuseTest goes through it too.
void PrintTo(const MisuseCase& c, std::ostream* out) {
    *out << c.row->name << " with a " << BadName(c.bad) << " handle";
}

constexpr COLORREF kInvalidColor = CLR_INVALID;

// Handles no message and never calls EndDialog, so it suits only the rows where DialogBoxParamA
// must fail before a dialog runs. A dialog opened with it would have nothing here to end its modal
// loop.
INT_PTR CALLBACK NoDialog(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

// clang-format off
const Row kRows[] = {
    // Windows and classes.
    {"GetClassNameA", false, [](const Handles& b, const World&) { char t[8] = "x"; return GetClassNameA(b.window, t, 8) == 0; }},
    {"CreateWindowExA_parent", true, [](const Handles& b, const World& w) {
        // WS_CHILD makes the parent compulsory, so a bad one must fail. Null has two outcomes,
        // each checked elsewhere: with WS_CHILD creation fails
        // (CreateWindowExA_child_without_parent), with WS_POPUP it makes a top-level window.
        return CreateWindowExA(0, "Button", "", WS_CHILD, 0, 0, 5, 5, b.window, NULL, w.good.instance, NULL) == NULL; }},
    {"DestroyWindow", false, [](const Handles& b, const World&) { return DestroyWindow(b.window) == FALSE; }},
    {"IsWindow", false, [](const Handles& b, const World&) { return IsWindow(b.window) == FALSE; }},
    {"ShowWindow", false, [](const Handles& b, const World&) { return ShowWindow(b.window, SW_HIDE) == FALSE; }},
    {"UpdateWindow", false, [](const Handles& b, const World&) { return UpdateWindow(b.window) == FALSE; }},
    {"MoveWindow", false, [](const Handles& b, const World&) { return MoveWindow(b.window, 1, 1, 9, 9, TRUE) == FALSE; }},
    {"SetWindowPos", false, [](const Handles& b, const World&) { return SetWindowPos(b.window, NULL, 1, 1, 9, 9, 0) == FALSE; }},
    {"GetClientRect", false, [](const Handles& b, const World&) { RECT r; return GetClientRect(b.window, &r) == FALSE; }},
    {"GetWindowRect", false, [](const Handles& b, const World&) { RECT r; return GetWindowRect(b.window, &r) == FALSE; }},
    {"ClientToScreen", false, [](const Handles& b, const World&) { POINT p = {}; return ClientToScreen(b.window, &p) == FALSE; }},
    {"ScreenToClient", false, [](const Handles& b, const World&) { POINT p = {}; return ScreenToClient(b.window, &p) == FALSE; }},
    {"MapWindowPoints", true, [](const Handles& b, const World& w) { POINT p = {}; return MapWindowPoints(b.window, w.good.window, &p, 1) == 0; }},
    {"GetParent", false, [](const Handles& b, const World&) { return GetParent(b.window) == NULL; }},
    {"GetWindow", false, [](const Handles& b, const World&) { return GetWindow(b.window, GW_CHILD) == NULL; }},
    {"GetAncestor", false, [](const Handles& b, const World&) { return GetAncestor(b.window, GA_ROOT) == NULL; }},
    {"IsChild_parent", false, [](const Handles& b, const World& w) { return IsChild(b.window, w.button) == FALSE; }},
    {"IsChild_child", false, [](const Handles& b, const World& w) { return IsChild(w.good.window, b.window) == FALSE; }},
    {"IsWindowVisible", false, [](const Handles& b, const World&) { return IsWindowVisible(b.window) == FALSE; }},
    {"IsWindowEnabled", false, [](const Handles& b, const World&) { return IsWindowEnabled(b.window) == FALSE; }},
    {"EnableWindow", false, [](const Handles& b, const World&) { return EnableWindow(b.window, FALSE) == FALSE; }},
    {"IsZoomed", false, [](const Handles& b, const World&) { return IsZoomed(b.window) == FALSE; }},
    {"IsIconic", false, [](const Handles& b, const World&) { return IsIconic(b.window) == FALSE; }},
    {"SetWindowTextA", false, [](const Handles& b, const World&) { return SetWindowTextA(b.window, "x") == FALSE; }},
    {"GetWindowTextLengthA", false, [](const Handles& b, const World&) { return GetWindowTextLengthA(b.window) == 0; }},
    {"GetWindowLongA", false, [](const Handles& b, const World&) { return GetWindowLongA(b.window, GWL_STYLE) == 0; }},
    {"SetWindowLongA", false, [](const Handles& b, const World&) { return SetWindowLongA(b.window, GWL_STYLE, 0) == 0; }},
    {"GetWindowLongPtrA", false, [](const Handles& b, const World&) { return GetWindowLongPtrA(b.window, GWLP_WNDPROC) == 0; }},
    {"SetWindowLongPtrA", false, [](const Handles& b, const World&) { return SetWindowLongPtrA(b.window, GWLP_WNDPROC, (LONG_PTR)HostProc) == 0; }},
    // Painting.
    {"InvalidateRect", true, [](const Handles& b, const World&) { return InvalidateRect(b.window, NULL, TRUE) == FALSE; }},
    {"ValidateRect", true, [](const Handles& b, const World&) { return ValidateRect(b.window, NULL) == FALSE; }},
    {"GetUpdateRect", false, [](const Handles& b, const World&) { RECT r; return GetUpdateRect(b.window, &r, FALSE) == FALSE; }},
    {"RedrawWindow", true, [](const Handles& b, const World&) { return RedrawWindow(b.window, NULL, NULL, RDW_INVALIDATE) == FALSE; }},
    {"BeginPaint", false, [](const Handles& b, const World&) { PAINTSTRUCT ps = {}; return BeginPaint(b.window, &ps) == NULL; }},
    {"GetDC", true, [](const Handles& b, const World&) { return GetDC(b.window) == NULL; }},
    {"GetWindowDC", true, [](const Handles& b, const World&) { return GetWindowDC(b.window) == NULL; }},
    {"ReleaseDC_dc", false, [](const Handles& b, const World& w) { return ReleaseDC(w.good.window, b.dc) == 0; }},
    // Messages.
    {"PostMessageA", true, [](const Handles& b, const World&) { return PostMessageA(b.window, WM_NULL, 0, 0) == FALSE; }},
    {"SendMessageA", false, [](const Handles& b, const World&) { return SendMessageA(b.window, WM_GETTEXTLENGTH, 0, 0) == 0; }},
    {"DefWindowProcA", false, [](const Handles& b, const World&) { return DefWindowProcA(b.window, WM_GETTEXTLENGTH, 0, 0) == 0; }},
    {"CallWindowProcA_null_proc", false, [](const Handles& b, const World& w) { return CallWindowProcA(NULL, w.good.window, WM_NULL, 0, 0) == 0; }},
    {"GetMessageA_window", true, [](const Handles& b, const World&) { MSG m; return GetMessageA(&m, b.window, 0, 0) == -1; }},
    {"PeekMessageA_window", true, [](const Handles& b, const World&) { MSG m; return PeekMessageA(&m, b.window, 0, 0, PM_REMOVE) == FALSE; }},
    {"DispatchMessageA", false, [](const Handles& b, const World&) { MSG m = {b.window, WM_GETTEXTLENGTH, 0, 0, 0, {0, 0}}; return DispatchMessageA(&m) == 0; }},
    // Input, focus, timers and the caret.
    {"SetCapture", false, [](const Handles& b, const World&) { SetCapture(b.window); return GetCapture() == NULL; }},
    {"SetFocus", true, [](const Handles& b, const World&) { return SetFocus(b.window) == NULL; }},
    {"SetActiveWindow", true, [](const Handles& b, const World&) { return SetActiveWindow(b.window) == NULL; }},
    {"SetForegroundWindow", false, [](const Handles& b, const World&) { return SetForegroundWindow(b.window) == FALSE; }},
    {"SetTimer", true, [](const Handles& b, const World&) { return SetTimer(b.window, 1, 10, NULL) == 0; }},
    {"KillTimer", false, [](const Handles& b, const World&) { return KillTimer(b.window, 1) == FALSE; }},
    {"CreateCaret", false, [](const Handles& b, const World&) { return CreateCaret(b.window, NULL, 1, 10) == FALSE; }},
    {"ShowCaret", false, [](const Handles& b, const World&) { return ShowCaret(b.window) == FALSE; }},
    {"HideCaret", false, [](const Handles& b, const World&) { return HideCaret(b.window) == FALSE; }},
    // Icons and resources.
    {"LoadIconA", true, [](const Handles& b, const World&) { return LoadIconA(b.instance, MAKEINTRESOURCEA(1)) == NULL; }},
    {"LoadCursorA", true, [](const Handles& b, const World&) { return LoadCursorA(b.instance, MAKEINTRESOURCEA(1)) == NULL; }},
    {"DestroyIcon", false, [](const Handles& b, const World&) { return DestroyIcon(b.icon) == FALSE; }},
    {"DrawIconEx_dc", false, [](const Handles& b, const World& w) { return DrawIconEx(b.dc, 0, 0, w.good.icon, 0, 0, 0, NULL, DI_NORMAL) == FALSE; }},
    {"DrawIconEx_icon", false, [](const Handles& b, const World& w) { return DrawIconEx(w.good.dc, 0, 0, b.icon, 0, 0, 0, NULL, DI_NORMAL) == FALSE; }},
    {"FindResourceA", true, [](const Handles& b, const World&) { return FindResourceA(b.instance, MAKEINTRESOURCEA(1), RT_DIALOG) == NULL; }},
    {"LoadResource", false, [](const Handles& b, const World&) { return LoadResource(NULL, (HRSRC)b.brush) == NULL; }},
    {"SizeofResource", false, [](const Handles& b, const World&) { return SizeofResource(NULL, (HRSRC)b.brush) == 0; }},
    // Dialogs.
    {"DialogBoxParamA_instance", false, [](const Handles& b, const World& w) { return DialogBoxParamA(b.instance, MAKEINTRESOURCEA(1), w.good.window, NoDialog, 0) == -1; }},
    {"EndDialog", false, [](const Handles& b, const World&) { return EndDialog(b.window, 0) == FALSE; }},
    {"GetDlgItem", false, [](const Handles& b, const World&) { return GetDlgItem(b.window, 7) == NULL; }},
    {"GetDlgCtrlID", false, [](const Handles& b, const World&) { return GetDlgCtrlID(b.window) == 0; }},
    {"SetDlgItemTextA", false, [](const Handles& b, const World&) { return SetDlgItemTextA(b.window, 7, "x") == FALSE; }},
    {"SendDlgItemMessageA", false, [](const Handles& b, const World&) { return SendDlgItemMessageA(b.window, 7, WM_GETTEXTLENGTH, 0, 0) == 0; }},
    {"MapDialogRect", false, [](const Handles& b, const World&) { RECT r = {0, 0, 4, 8}; return MapDialogRect(b.window, &r) == FALSE; }},
    {"IsDialogMessageA", false, [](const Handles& b, const World& w) { MSG m = {w.button, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}}; return IsDialogMessageA(b.window, &m) == FALSE; }},
    {"DefDlgProcA", false, [](const Handles& b, const World&) { return DefDlgProcA(b.window, WM_GETTEXTLENGTH, 0, 0) == 0; }},
    {"GetNextDlgTabItem", false, [](const Handles& b, const World&) { return GetNextDlgTabItem(b.window, NULL, FALSE) == NULL; }},
    // Menus.
    {"GetSystemMenu", false, [](const Handles& b, const World&) { return GetSystemMenu(b.window, FALSE) == NULL; }},
    {"DestroyMenu", false, [](const Handles& b, const World&) { return DestroyMenu(b.menu) == FALSE; }},
    {"AppendMenuA", false, [](const Handles& b, const World&) { return AppendMenuA(b.menu, MF_STRING, 1, "x") == FALSE; }},
    {"EnableMenuItem", false, [](const Handles& b, const World&) { return EnableMenuItem(b.menu, 1, MF_ENABLED) == (BOOL)-1; }},
    {"GetMenuItemCount", false, [](const Handles& b, const World&) { return GetMenuItemCount(b.menu) == -1; }},
    {"TrackPopupMenu_menu", false, [](const Handles& b, const World& w) { return TrackPopupMenu(b.menu, 0, 0, 0, 0, w.good.window, NULL) == FALSE; }},
    {"TrackPopupMenu_window", false, [](const Handles& b, const World& w) { return TrackPopupMenu(w.good.menu, 0, 0, 0, 0, b.window, NULL) == FALSE; }},
    // Scroll bars.
    {"SetScrollInfo", false, [](const Handles& b, const World&) { SCROLLINFO si = {sizeof(si), SIF_ALL, 0, 10, 1, 0, 0}; return SetScrollInfo(b.window, SB_CTL, &si, TRUE) == 0; }},
    {"GetScrollInfo", false, [](const Handles& b, const World&) { SCROLLINFO si = {sizeof(si), SIF_ALL, 0, 0, 0, 0, 0}; return GetScrollInfo(b.window, SB_CTL, &si) == FALSE; }},
    // Graphics objects.
    {"DeleteObject", false, [](const Handles& b, const World&) { return DeleteObject((HGDIOBJ)b.brush) == FALSE; }},
    {"SelectObject_dc", false, [](const Handles& b, const World& w) { return SelectObject(b.dc, w.good.brush) == NULL; }},
    {"SelectObject_object", false, [](const Handles& b, const World& w) { return SelectObject(w.good.dc, (HGDIOBJ)b.brush) == NULL; }},
    {"GetObjectA", false, [](const Handles& b, const World&) { LOGBRUSH lb; return GetObjectA((HGDIOBJ)b.brush, sizeof(lb), &lb) == 0; }},
    {"GetObjectA_font", false, [](const Handles& b, const World&) { LOGFONTA lf; return GetObjectA((HGDIOBJ)b.font, sizeof(lf), &lf) == 0; }},
    {"FillRect_dc", false, [](const Handles& b, const World& w) { RECT r = {0, 0, 5, 5}; return FillRect(b.dc, &r, w.good.brush) == 0; }},
    {"FillRect_brush", false, [](const Handles& b, const World& w) { RECT r = {0, 0, 5, 5}; return FillRect(w.good.dc, &r, b.brush) == 0; }},
    {"FrameRect_dc", false, [](const Handles& b, const World& w) { RECT r = {0, 0, 5, 5}; return FrameRect(b.dc, &r, w.good.brush) == 0; }},
    {"FrameRect_brush", false, [](const Handles& b, const World& w) { RECT r = {0, 0, 5, 5}; return FrameRect(w.good.dc, &r, b.brush) == 0; }},
    {"InvertRect", false, [](const Handles& b, const World&) { RECT r = {0, 0, 5, 5}; return InvertRect(b.dc, &r) == FALSE; }},
    {"DrawFocusRect", false, [](const Handles& b, const World&) { RECT r = {0, 0, 5, 5}; return DrawFocusRect(b.dc, &r) == FALSE; }},
    {"DrawEdge", false, [](const Handles& b, const World&) { RECT r = {0, 0, 5, 5}; return DrawEdge(b.dc, &r, EDGE_RAISED, BF_RECT) == FALSE; }},
    {"SetPixel", false, [](const Handles& b, const World&) { return SetPixel(b.dc, 1, 1, 0) == kInvalidColor; }},
    {"GetPixel", false, [](const Handles& b, const World&) { return GetPixel(b.dc, 1, 1) == kInvalidColor; }},
    {"SetTextColor", false, [](const Handles& b, const World&) { return SetTextColor(b.dc, 0) == kInvalidColor; }},
    {"GetTextColor", false, [](const Handles& b, const World&) { return GetTextColor(b.dc) == kInvalidColor; }},
    {"SetBkColor", false, [](const Handles& b, const World&) { return SetBkColor(b.dc, 0) == kInvalidColor; }},
    {"GetBkColor", false, [](const Handles& b, const World&) { return GetBkColor(b.dc) == kInvalidColor; }},
    {"SetBkMode", false, [](const Handles& b, const World&) { return SetBkMode(b.dc, TRANSPARENT) == 0; }},
    {"GetBkMode", false, [](const Handles& b, const World&) { return GetBkMode(b.dc) == 0; }},
    {"TextOutA", false, [](const Handles& b, const World&) { return TextOutA(b.dc, 0, 0, "x", 1) == FALSE; }},
    {"ExtTextOutA", false, [](const Handles& b, const World&) { return ExtTextOutA(b.dc, 0, 0, 0, NULL, "x", 1, NULL) == FALSE; }},
    {"DrawTextA", false, [](const Handles& b, const World&) { RECT r = {0, 0, 50, 20}; return DrawTextA(b.dc, "x", 1, &r, DT_LEFT) == 0; }},
    {"GetTextExtentPoint32A", false, [](const Handles& b, const World&) { SIZE s; return GetTextExtentPoint32A(b.dc, "x", 1, &s) == FALSE; }},
    {"GetTextMetricsA", false, [](const Handles& b, const World&) { TEXTMETRICA tm; return GetTextMetricsA(b.dc, &tm) == FALSE; }},
};
// clang-format on

// Calls that fail for a null pointer or a bad argument other than a handle.
struct PointerRow {
    // Follows the pattern of function name, underscore, then what is wrong with the argument. The
    // whole name becomes the name of the test.
    const char* name;
    // Returns true when the call failed as it should. The handles are good, so the failure can
    // come only from the other argument. RegisterClassExA_twice works because World has registered
    // "Misuse Host" under the same instance, and the id 999 works because the controls have the
    // ids 7 to 10. IsRectEmpty_null is the odd one: a null rectangle counts as empty, so the
    // expected value is TRUE. Rows with two pointers, such as CopyRect_null, try null in each
    // place.
    std::function<bool(const World&)> call;
};

// clang-format off
const PointerRow kPointerRows[] = {
    {"RegisterClassExA_null", [](const World&) { return RegisterClassExA(NULL) == 0; }},
    {"RegisterClassExA_no_name", [](const World&) { WNDCLASSEXA wc = {}; wc.cbSize = sizeof(wc); wc.lpfnWndProc = HostProc; return RegisterClassExA(&wc) == 0; }},
    {"RegisterClassExA_twice", [](const World& w) { WNDCLASSEXA wc = {}; wc.cbSize = sizeof(wc); wc.lpfnWndProc = HostProc; wc.hInstance = w.good.instance; wc.lpszClassName = "Misuse Host"; return RegisterClassExA(&wc) == 0; }},
    {"UnregisterClassA_null", [](const World& w) { return UnregisterClassA(NULL, w.good.instance) == FALSE; }},
    {"UnregisterClassA_unknown", [](const World& w) { return UnregisterClassA("No Such Class", w.good.instance) == FALSE; }},
    {"GetClassInfoExA_null_out", [](const World& w) { return GetClassInfoExA(w.good.instance, "Misuse Host", NULL) == FALSE; }},
    {"GetClassInfoExA_unknown", [](const World& w) { WNDCLASSEXA wc = {}; wc.cbSize = sizeof(wc); return GetClassInfoExA(w.good.instance, "No Such Class", &wc) == FALSE; }},
    {"CreateWindowExA_unknown_class", [](const World& w) { return CreateWindowExA(0, "No Such Class", "", 0, 0, 0, 5, 5, NULL, NULL, w.good.instance, NULL) == NULL; }},
    {"CreateWindowExA_null_class", [](const World& w) { return CreateWindowExA(0, NULL, "", 0, 0, 0, 5, 5, NULL, NULL, w.good.instance, NULL) == NULL; }},
    {"CreateWindowExA_child_without_parent", [](const World& w) { return CreateWindowExA(0, "Button", "", WS_CHILD, 0, 0, 5, 5, NULL, NULL, w.good.instance, NULL) == NULL; }},
    {"GetClientRect_null_rect", [](const World& w) { return GetClientRect(w.good.window, NULL) == FALSE; }},
    {"GetWindowRect_null_rect", [](const World& w) { return GetWindowRect(w.good.window, NULL) == FALSE; }},
    {"ClientToScreen_null_point", [](const World& w) { return ClientToScreen(w.good.window, NULL) == FALSE; }},
    {"ScreenToClient_null_point", [](const World& w) { return ScreenToClient(w.good.window, NULL) == FALSE; }},
    {"GetCursorPos_null", [](const World&) { return GetCursorPos(NULL) == FALSE; }},
    {"BeginPaint_null_paint", [](const World& w) { return BeginPaint(w.good.window, NULL) == NULL; }},
    {"GetMessageA_null_msg", [](const World&) { return GetMessageA(NULL, NULL, 0, 0) == -1; }},
    {"PeekMessageA_null_msg", [](const World&) { return PeekMessageA(NULL, NULL, 0, 0, PM_REMOVE) == FALSE; }},
    {"TranslateMessage_null", [](const World&) { return TranslateMessage(NULL) == FALSE; }},
    {"DispatchMessageA_null", [](const World&) { return DispatchMessageA(NULL) == 0; }},
    {"IsDialogMessageA_null_msg", [](const World& w) { return IsDialogMessageA(w.good.window, NULL) == FALSE; }},
    {"KillTimer_unknown_id", [](const World& w) { return KillTimer(w.good.window, 999) == FALSE; }},
    {"GetDlgItem_unknown_id", [](const World& w) { return GetDlgItem(w.good.window, 999) == NULL; }},
    {"SetDlgItemTextA_unknown_id", [](const World& w) { return SetDlgItemTextA(w.good.window, 999, "x") == FALSE; }},
    {"FindWindowA_unknown", [](const World&) { return FindWindowA("No Such Class", NULL) == NULL; }},
    {"FindResourceA_unknown", [](const World&) { return FindResourceA(NULL, MAKEINTRESOURCEA(4242), RT_DIALOG) == NULL; }},
    {"DialogBoxParamA_unknown_template", [](const World& w) { return DialogBoxParamA(w.good.instance, MAKEINTRESOURCEA(4242), w.good.window, NoDialog, 0) == -1; }},
    {"DialogBoxParamA_null_template", [](const World& w) { return DialogBoxParamA(w.good.instance, NULL, w.good.window, NoDialog, 0) == -1; }},
    {"LoadIconA_unknown", [](const World& w) { return LoadIconA(w.good.instance, MAKEINTRESOURCEA(4242)) == NULL; }},
    {"MapDialogRect_null_rect", [](const World& w) { return MapDialogRect(w.good.window, NULL) == FALSE; }},
    {"GetObjectA_too_small", [](const World& w) { LOGBRUSH lb; return GetObjectA(w.good.brush, 1, &lb) == 0; }},
    {"CreateFontIndirectA_null", [](const World&) { return CreateFontIndirectA(NULL) == NULL; }},
    {"FillRect_null_rect", [](const World& w) { return FillRect(w.good.dc, NULL, w.good.brush) == 0; }},
    {"GetTextExtentPoint32A_null_size", [](const World& w) { return GetTextExtentPoint32A(w.good.dc, "x", 1, NULL) == FALSE; }},
    {"GetTextMetricsA_null", [](const World& w) { return GetTextMetricsA(w.good.dc, NULL) == FALSE; }},
    {"GetScrollInfo_null", [](const World& w) { return GetScrollInfo(w.good.window, SB_VERT, NULL) == FALSE; }},
    {"SetRect_null", [](const World&) { return SetRect(NULL, 0, 0, 1, 1) == FALSE; }},
    {"SetRectEmpty_null", [](const World&) { return SetRectEmpty(NULL) == FALSE; }},
    {"CopyRect_null", [](const World&) { RECT r = {}; return CopyRect(NULL, &r) == FALSE && CopyRect(&r, NULL) == FALSE; }},
    {"InflateRect_null", [](const World&) { return InflateRect(NULL, 1, 1) == FALSE; }},
    {"OffsetRect_null", [](const World&) { return OffsetRect(NULL, 1, 1) == FALSE; }},
    {"IntersectRect_null", [](const World&) { RECT r = {0, 0, 2, 2}; return IntersectRect(NULL, &r, &r) == FALSE && IntersectRect(&r, NULL, &r) == FALSE; }},
    {"UnionRect_null", [](const World&) { RECT r = {0, 0, 2, 2}; return UnionRect(NULL, &r, &r) == FALSE && UnionRect(&r, &r, NULL) == FALSE; }},
    {"IsRectEmpty_null", [](const World&) { return IsRectEmpty(NULL) == TRUE; }},
    {"PtInRect_null", [](const World&) { return PtInRect(NULL, POINT{0, 0}) == FALSE; }},
    {"EqualRect_null", [](const World&) { RECT r = {}; return EqualRect(NULL, &r) == FALSE && EqualRect(&r, NULL) == FALSE; }},
    {"MulDiv_by_zero", [](const World&) { return MulDiv(5, 3, 0) == -1; }},
    {"CB_GETLBTEXT_null_buffer", [](const World& w) { return SendMessageA(w.combo, CB_GETLBTEXT, 0, 0) == CB_ERR; }},
    {"LB_GETTEXT_null_buffer", [](const World& w) { return SendMessageA(w.list, LB_GETTEXT, 0, 0) == LB_ERR; }},
    {"WM_GETTEXT_null_buffer", [](const World& w) { return SendMessageA(w.good.window, WM_GETTEXT, 10, 0) == 0; }},
};
// clang-format on

// Every row with every kind of bad handle, less the null handle where it has a meaning of its
// own (NullMeaningTest checks that meaning).
std::vector<MisuseCase> MisuseCases() {
    std::vector<MisuseCase> cases;
    // A row gives four cases, or three when null_is_valid is set. GetClassNameA yields null,
    // destroyed, wrong_kind and forged; GetDC yields the last three only.
    for (const Row& row : kRows)
        for (Bad bad : {Bad::Null, Bad::Destroyed, Bad::WrongKind, Bad::Forged})
            if (bad != Bad::Null || !row.null_is_valid) cases.push_back({&row, bad});
    return cases;
}

class MisuseTest : public ::testing::TestWithParam<MisuseCase> {};

TEST_P(MisuseTest, ReturnsTheFailureValue) {
    const MisuseCase& c = GetParam();
    // Built anew for each case, so that a call which did change something cannot affect the next
    // one.
    World world;
    EXPECT_TRUE(c.row->call(world.Get(c.bad), world)) << ::testing::PrintToString(c);
    // Catches a call that reported failure but still acted on the good window, for example by
    // taking a handle of another kind for it.
    EXPECT_TRUE(IsWindow(world.good.window)) << "the good window survives";
}

// MisuseCase has no `name` member, so NameOf does not fit. The row and the kind together are
// unique: FillRect_dc with Bad::WrongKind becomes FillRect_dc_wrong_kind.
std::string MisuseCaseName(const ::testing::TestParamInfo<MisuseCase>& info) {
    return std::string(info.param.row->name) + "_" + BadName(info.param.bad);
}

INSTANTIATE_TEST_SUITE_P(EveryEntryPoint, MisuseTest, ::testing::ValuesIn(MisuseCases()), MisuseCaseName);

// What the null handle means where it means something, as the native platform documents it.
struct MeaningRow {
    // Must begin with the name of the function and an underscore, or the table test below does not
    // count the row as covering that function.
    const char* name;
    // Returns nothing; the checks report through EXPECT and ASSERT themselves. An ASSERT that
    // fails ends this function only, and NullMeaningTest still goes on to its own last check.
    std::function<void(World&)> check;
};

// InvalidateRect and ValidateRect of no window: every window, not only this program's, is
// invalidated and redrawn; its frame and background before the call returns, its client with
// the next WM_PAINT.
void RedrawsEveryWindow(World& w, BOOL (*call)()) {
    // A second top-level window beside the World's own. It belongs to this function, which must
    // destroy it at the end, since World knows nothing of it.
    HWND other = MakeHost("Another program");
    // Paints what the creation of the windows left pending. Without it the update rectangles found
    // below could stem from creation and not from the call under test.
    plat::testing::pump();
    EXPECT_TRUE(Listening(call));
    RECT update;
    for (HWND host : {w.good.window, other}) {
        EXPECT_EQ(HeardCount(host, WM_NCPAINT), 1) << "the frame, before the call returned";
        EXPECT_EQ(HeardCount(host, WM_ERASEBKGND), 1) << "the background, before the call returned";
        EXPECT_EQ(HeardCount(host, WM_PAINT), 0) << "the client waits for its WM_PAINT";
        // The last argument FALSE asks for no erasing, so the query itself sends no WM_ERASEBKGND,
        // and the update region stays in place for the WM_PAINT that is counted after the pump.
        EXPECT_TRUE(GetUpdateRect(host, &update, FALSE));
    }
    // The button has its own window procedure and leaves no trace in g_heard, so its pending
    // update is checked directly.
    EXPECT_TRUE(GetUpdateRect(w.button, &update, FALSE)) << "children are redrawn too";
    // Listening empties the list first, so the counts below cover this pump alone and not the
    // messages heard during the call. The lambda returns 0 only because Listening hands on a
    // result.
    Listening([] {
        plat::testing::pump();
        return 0;
    });
    EXPECT_EQ(HeardCount(w.good.window, WM_PAINT), 1);
    EXPECT_EQ(HeardCount(other, WM_PAINT), 1);
    DestroyWindow(other);
}

// GetDC and GetWindowDC of no window: a DC for the entire screen, which reads what it shows.
void CoversTheScreen(World& w, HDC (*get)(HWND)) {
    // Lets the host paint itself first, so the pixels compared below are those of a finished
    // window.
    plat::testing::pump();
    HDC screen = get(NULL);
    ASSERT_NE(screen, nullptr);
    SIZE size = plat::testing::screen().size();
    // Valid coordinates run from 0 to the size less one. The point (cx - 1, cy - 1) is therefore
    // still on the screen, while x = cx is already outside and must give CLR_INVALID.
    EXPECT_NE(GetPixel(screen, size.cx - 1, size.cy - 1), CLR_INVALID) << "the last pixel of the screen";
    EXPECT_EQ(GetPixel(screen, size.cx, 0), CLR_INVALID) << "the first pixel past it";
    RECT host;
    GetWindowRect(w.good.window, &host);
    // Both points are inside the 300 by 200 host, one near its top edge and one further down. With
    // the host at (10, 10) they are (50, 20) and (160, 130) on the screen. They show that the DC
    // uses screen coordinates and reads what the windows have drawn, not just the desktop behind
    // them.
    for (POINT p : {POINT{host.left + 40, host.top + 10}, POINT{host.left + 150, host.top + 120}})
        EXPECT_EQ(GetPixel(screen, p.x, p.y), plat::testing::screen().pixel(p.x, p.y)) << p.x << ", " << p.y;
    // A DC obtained for no window is also released for no window; 1 means that it was released.
    EXPECT_EQ(ReleaseDC(NULL, screen), 1);
}

MSG Taken(HWND filter, UINT msg) {
    // Giving `msg` as both ends of the range picks out that one message, so others in the queue
    // stay there. PeekMessageA does not wait, so a message that never came fails the check here,
    // where GetMessageA would block the test. In that case the caller gets the zeroed struct.
    MSG m = {};
    EXPECT_TRUE(PeekMessageA(&m, filter, msg, msg, PM_REMOVE)) << "message " << msg;
    return m;
}

// clang-format off
const MeaningRow kMeaningRows[] = {
    {"InvalidateRect_redraws_every_window", [](World& w) { RedrawsEveryWindow(w, [] { return InvalidateRect(NULL, NULL, TRUE); }); }},
    {"ValidateRect_redraws_every_window", [](World& w) { RedrawsEveryWindow(w, [] { return ValidateRect(NULL, NULL); }); }},
    {"RedrawWindow_redraws_the_desktop", [](World& w) {
        // Clears the pending painting, so that the first GetUpdateRect can show that the host was
        // left alone.
        plat::testing::pump();
        RECT update;
        EXPECT_TRUE(RedrawWindow(NULL, NULL, NULL, RDW_INVALIDATE | RDW_ERASE));
        EXPECT_FALSE(GetUpdateRect(w.good.window, &update, FALSE)) << "the desktop clips its children";
        // RDW_ALLCHILDREN is what makes the difference: the top-level windows are children of the
        // desktop, and with the flag the invalidation reaches them and the button inside the host.
        EXPECT_TRUE(RedrawWindow(NULL, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN));
        EXPECT_TRUE(GetUpdateRect(w.good.window, &update, FALSE));
        EXPECT_TRUE(GetUpdateRect(w.button, &update, FALSE));
        // RDW_UPDATENOW paints at once what the call before has invalidated. No pump runs between
        // this call and the count, so a WM_PAINT that was heard must have been sent during the
        // call.
        EXPECT_EQ(Listening([] { return RedrawWindow(NULL, NULL, NULL, RDW_ALLCHILDREN | RDW_UPDATENOW); }), TRUE);
        EXPECT_EQ(HeardCount(w.good.window, WM_PAINT), 1) << "painted before the call returned";
    }},
    {"GetDC_is_the_screen", [](World& w) { CoversTheScreen(w, GetDC); }},
    {"GetWindowDC_is_the_screen", [](World& w) { CoversTheScreen(w, GetWindowDC); }},
    {"SetActiveWindow_leaves_none_active", [](World& w) {
        // Makes the host active first; otherwise there would be no previous window to return and
        // no deactivation to hear.
        SetActiveWindow(w.good.window);
        ASSERT_EQ(GetActiveWindow(), w.good.window);
        EXPECT_EQ(Listening([] { return SetActiveWindow(NULL); }), w.good.window) << "the window active before";
        EXPECT_EQ(GetActiveWindow(), nullptr);
        EXPECT_EQ(GetFocus(), nullptr);
        ASSERT_EQ(HeardCount(w.good.window, WM_ACTIVATE), 1);
        // Looks at each activation message that was heard, whichever host received it, so a host
        // that was activated in place of the old one would fail here. The low word of wParam holds
        // the state; the high word tells whether the window is minimized and is left out of the
        // comparison.
        for (const Heard& h : g_heard) {
            if (h.msg != WM_ACTIVATE) continue;
            EXPECT_EQ(LOWORD(h.wParam), WA_INACTIVE);
        }
    }},
    {"SetFocus_ignores_keystrokes", [](World& w) {
        // Gives the focus to the button first, so that the next call has a known previous owner to
        // return.
        SetFocus(w.button);
        EXPECT_EQ(SetFocus(NULL), w.button) << "the window that had the focus";
        EXPECT_EQ(GetFocus(), nullptr);
    }},
    {"MapWindowPoints_maps_from_the_screen", [](World& w) {
        POINT origin = {0, 0};
        ClientToScreen(w.good.window, &origin);
        // A screen point 5 right of and 7 below the client origin, so mapping it from the screen
        // into the window must give exactly (5, 7).
        POINT p = {origin.x + 5, origin.y + 7};
        int moved = MapWindowPoints(NULL, w.good.window, &p, 1);
        EXPECT_EQ(p.x, 5);
        EXPECT_EQ(p.y, 7);
        // The result packs the horizontal shift into the low word and the vertical one into the
        // high word. The shift is negative here, so the word must be read as a signed short: with
        // an origin at x = 18 the low word is 65518, which is -18 as a short.
        EXPECT_EQ((short)LOWORD(moved), -origin.x);
        EXPECT_EQ((short)HIWORD(moved), -origin.y);
        // `p` now holds client coordinates, and the same call with the windows swapped must bring
        // back the screen position.
        MapWindowPoints(w.good.window, NULL, &p, 1);
        EXPECT_EQ(p.x, origin.x + 5) << "and to it";
    }},
    {"PostMessageA_posts_to_the_thread", [](World&) {
        EXPECT_TRUE(PostMessageA(NULL, WM_USER + 5, 7, 9));
        // The filter (HWND)-1 matches only messages posted to the thread. A null filter would also
        // accept a message for a window and prove less.
        MSG m = Taken((HWND)-1, WM_USER + 5);
        EXPECT_EQ(m.hwnd, nullptr);
        EXPECT_EQ(m.wParam, 7u);
        EXPECT_EQ(m.lParam, 9);
    }},
    {"PeekMessageA_takes_every_window_and_the_thread", [](World& w) {
        PostMessageA(w.button, WM_USER + 1, 0, 0);
        PostMessageA(NULL, WM_USER + 2, 0, 0);
        // The null filter must accept both kinds of message, so one is posted to the button and
        // one to the thread, and each is fetched by its own number.
        EXPECT_EQ(Taken(NULL, WM_USER + 1).hwnd, w.button);
        EXPECT_EQ(Taken(NULL, WM_USER + 2).hwnd, nullptr);
    }},
    {"GetMessageA_takes_every_window_and_the_thread", [](World& w) {
        PostMessageA(w.button, WM_USER + 1, 0, 0);
        PostMessageA(NULL, WM_USER + 2, 0, 0);
        MSG m = {};
        // GetMessageA waits until something matches, so both messages have to be in the queue
        // before the first call. The range covers both numbers, and they come out in the order in
        // which they were posted.
        EXPECT_EQ(GetMessageA(&m, NULL, WM_USER + 1, WM_USER + 2), TRUE);
        EXPECT_EQ(m.hwnd, w.button);
        EXPECT_EQ(GetMessageA(&m, NULL, WM_USER + 1, WM_USER + 2), TRUE);
        EXPECT_EQ(m.hwnd, nullptr);
    }},
    {"SetTimer_makes_a_thread_timer", [](World&) {
        // Without a window the id that is passed in does not count. The platform picks one and
        // returns it, and this returned value is what WM_TIMER carries and KillTimer needs.
        UINT_PTR id = SetTimer(NULL, 0, 10, NULL);
        ASSERT_NE(id, 0u);
        // Moves the platform's clock past the 10 ms period, so the test does not have to wait in
        // real time.
        plat::testing::screen().advance_time(20);
        MSG m = Taken((HWND)-1, WM_TIMER);
        EXPECT_EQ(m.hwnd, nullptr);
        EXPECT_EQ(m.wParam, id);
        EXPECT_TRUE(KillTimer(NULL, id));
    }},
    {"CreateWindowExA_makes_a_top_level_window", [](World& w) {
        // WS_POPUP allows a null parent, where WS_CHILD does not. The window is outside the
        // World's tree, so the check destroys it itself.
        HWND top = CreateWindowExA(0, "Misuse Host", "top", WS_POPUP, 0, 0, 5, 5, NULL, NULL, w.good.instance, NULL);
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(GetParent(top), nullptr);
        EXPECT_EQ(GetAncestor(top, GA_ROOT), top);
        DestroyWindow(top);
    }},
    {"LoadIconA_loads_the_system_icons", [](World&) {
        EXPECT_NE(LoadIconA(NULL, IDI_APPLICATION), nullptr);
        EXPECT_EQ(LoadIconA(NULL, MAKEINTRESOURCEA(1)), nullptr) << "1 names no system icon";
    }},
    {"LoadCursorA_loads_the_system_cursors", [](World&) {
        EXPECT_NE(LoadCursorA(NULL, IDC_ARROW), nullptr);
        // Two different names must give two different cursors; otherwise a call that returned the
        // same handle for any name would pass.
        EXPECT_NE(LoadCursorA(NULL, IDC_SIZEWE), LoadCursorA(NULL, IDC_ARROW));
        EXPECT_EQ(LoadCursorA(NULL, MAKEINTRESOURCEA(1)), nullptr) << "1 names no system cursor";
    }},
    {"FindResourceA_searches_the_executable", [](World&) {
        HRSRC found = FindResourceA(NULL, MAKEINTRESOURCEA(IDD_RGB_VALUES), RT_DIALOG);
        EXPECT_NE(found, nullptr);
        // A null module and the executable's own handle must lead to the same resource entry,
        // which shows that null names the executable.
        EXPECT_EQ(found, FindResourceA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDD_RGB_VALUES), RT_DIALOG));
    }},
};
// clang-format on

// Every row of the misuse table whose null handle has a meaning has its check here.
TEST(NullMeaningTable, CoversEveryRowWhereNullMeansSomething) {
    for (const Row& row : kRows) {
        if (!row.null_is_valid) continue;
        // Cuts the name at the first underscore and puts one back: CreateWindowExA_parent becomes
        // "CreateWindowExA_". For a name without an underscore, such as GetDC, find returns npos
        // and substr keeps it whole, giving "GetDC_". The closing underscore stops a function from
        // matching a longer one that begins with the same letters.
        std::string prefix = std::string(row.name).substr(0, std::string(row.name).find('_')) + "_";
        bool checked = false;
        // rfind with position 0 can match only at the start of the string, so it acts as a test
        // for the prefix. One matching row is enough.
        for (const MeaningRow& meaning : kMeaningRows)
            checked = checked || std::string(meaning.name).rfind(prefix, 0) == 0;
        EXPECT_TRUE(checked) << row.name;
    }
}

class NullMeaningTest : public ::testing::TestWithParam<MeaningRow> {};

TEST_P(NullMeaningTest, DoesWhatTheNullHandleMeans) {
    World world;
    GetParam().check(world);
    // None of the meanings may cost the good window its life, not even those that take away its
    // focus or activation.
    EXPECT_TRUE(IsWindow(world.good.window));
}

INSTANTIATE_TEST_SUITE_P(NullHandles, NullMeaningTest, ::testing::ValuesIn(kMeaningRows), NameOf<MeaningRow>);

class PointerMisuseTest : public ::testing::TestWithParam<PointerRow> {};

TEST_P(PointerMisuseTest, ReturnsTheFailureValue) {
    // A new World per row, because some of these calls would leave traces if they wrongly
    // succeeded, such as a registered class or a second window.
    World world;
    EXPECT_TRUE(GetParam().call(world)) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(BadArguments, PointerMisuseTest, ::testing::ValuesIn(kPointerRows), NameOf<PointerRow>);

// The text functions, each given a buffer of `size` bytes inside a larger guarded one.
struct TextRow {
    const char* name;
    // The size that is told to the function, not the room that is really there, so 0 and -1 can be
    // tried without harm. CB_GETLBTEXT and LB_GETTEXT take no size at all; in their item rows the
    // number is the length of the text plus one, 6 for "alpha" and 5 for "beta".
    int size;
    std::function<LRESULT(const World&, char* buffer, int size)> call;
    // For the copying calls this is the number of characters without the terminator: "Hello world"
    // in 5 bytes gives 4 and "Hell". The combo and list rows expect CB_ERR or LB_ERR for an index
    // that does not exist.
    LRESULT result;
    const char* text;  // what the buffer holds afterwards; nullptr: the buffer is not touched
};

// None of the expected texts contains this character, so a text byte that lands outside its place
// always differs from the guard.
constexpr char kGuard = 0x5A;
// Room in front of the buffer, so that a write before its start, as an index of -1 might cause,
// hits guard bytes inside the array.
constexpr int kLead = 16;  // guard bytes before the buffer

LRESULT WindowText(const World& w, char* b, int n) {
    return GetWindowTextA(w.good.window, b, n);
}
// Item 7 is the button, whose text "Push me" has 7 characters and so needs 8 bytes.
LRESULT ItemText(const World& w, char* b, int n) {
    return GetDlgItemTextA(w.good.window, 7, b, n);
}
// WM_GETTEXT carries the size in wParam and the buffer in lParam; the size counts the terminator,
// as it does for GetWindowTextA.
LRESULT GetTextMessage(const World& w, char* b, int n) {
    return SendMessageA(w.button, WM_GETTEXT, (WPARAM)n, (LPARAM)b);
}
LRESULT ClassName(const World& w, char* b, int n) {
    return GetClassNameA(w.button, b, n);
}
// With a bad window the buffer must stay as it was, so the row for this function expects null and
// not an empty text.
LRESULT BadWindowText(const World& w, char* b, int n) {
    return GetWindowTextA(Forged<HWND>(), b, n);
}
// The dialog window is good here and only the item is missing. Unlike the call with a bad window,
// this one must leave an empty string in the buffer.
LRESULT GoneItemText(const World& w, char* b, int n) {
    return GetDlgItemTextA(w.good.window, 999, b, n);
}

// clang-format off
const TextRow kTextRows[] = {
    {"GetWindowTextA_zero", 0, WindowText, 0, nullptr},
    {"GetWindowTextA_negative", -1, WindowText, 0, nullptr},
    {"GetWindowTextA_one", 1, WindowText, 0, ""},
    {"GetWindowTextA_short", 5, WindowText, 4, "Hell"},
    {"GetWindowTextA_exact", 12, WindowText, 11, "Hello world"},
    {"GetWindowTextA_one_short", 11, WindowText, 10, "Hello worl"},
    {"GetWindowTextA_stale_window", 8, BadWindowText, 0, nullptr},
    {"GetDlgItemTextA_zero", 0, ItemText, 0, nullptr},
    {"GetDlgItemTextA_one", 1, ItemText, 0, ""},
    {"GetDlgItemTextA_short", 4, ItemText, 3, "Pus"},
    {"GetDlgItemTextA_exact", 8, ItemText, 7, "Push me"},
    {"GetDlgItemTextA_no_such_item", 8, GoneItemText, 0, ""},
    {"WM_GETTEXT_zero", 0, GetTextMessage, 0, nullptr},
    {"WM_GETTEXT_one", 1, GetTextMessage, 0, ""},
    {"WM_GETTEXT_short", 3, GetTextMessage, 2, "Pu"},
    {"WM_GETTEXT_exact", 8, GetTextMessage, 7, "Push me"},
    {"GetClassNameA_zero", 0, ClassName, 0, nullptr},
    {"GetClassNameA_one", 1, ClassName, 0, ""},
    {"GetClassNameA_short", 4, ClassName, 3, "But"},
    {"GetClassNameA_exact", 7, ClassName, 6, "Button"},
    {"CB_GETLBTEXT_item", 6, [](const World& w, char* b, int) { return SendMessageA(w.combo, CB_GETLBTEXT, 0, (LPARAM)b); }, 5, "alpha"},
    {"CB_GETLBTEXT_past_end", 8, [](const World& w, char* b, int) { return SendMessageA(w.combo, CB_GETLBTEXT, 2, (LPARAM)b); }, CB_ERR, nullptr},
    {"CB_GETLBTEXT_negative", 8, [](const World& w, char* b, int) { return SendMessageA(w.combo, CB_GETLBTEXT, (WPARAM)-1, (LPARAM)b); }, CB_ERR, nullptr},
    {"CB_GETLBTEXTLEN_past_end", 8, [](const World& w, char*, int) { return SendMessageA(w.combo, CB_GETLBTEXTLEN, 9, 0); }, CB_ERR, nullptr},
    {"LB_GETTEXT_item", 5, [](const World& w, char* b, int) { return SendMessageA(w.list, LB_GETTEXT, 1, (LPARAM)b); }, 4, "beta"},
    {"LB_GETTEXT_past_end", 8, [](const World& w, char* b, int) { return SendMessageA(w.list, LB_GETTEXT, 2, (LPARAM)b); }, LB_ERR, nullptr},
    {"LB_GETTEXT_negative", 8, [](const World& w, char* b, int) { return SendMessageA(w.list, LB_GETTEXT, (WPARAM)-1, (LPARAM)b); }, LB_ERR, nullptr},
    {"LB_GETTEXTLEN_past_end", 8, [](const World& w, char*, int) { return SendMessageA(w.list, LB_GETTEXTLEN, 5, 0); }, LB_ERR, nullptr},
};
// clang-format on

class TextBufferTest : public ::testing::TestWithParam<TextRow> {};

TEST_P(TextBufferTest, WritesOnlyInsideTheBuffer) {
    const TextRow& row = GetParam();
    World world;
    char storage[96];
    // Has to come before the call: each byte that the call leaves alone must still hold the guard
    // value afterwards.
    std::memset(storage, kGuard, sizeof(storage));
    char* buffer = storage + kLead;
    EXPECT_EQ(row.call(world, buffer, row.size), row.result);
    // Counts the terminator, so "Hell" makes 5 bytes and an empty text makes 1. A null text gives
    // 0, and then no byte of the array may have changed.
    int written = row.text ? (int)std::strlen(row.text) + 1 : 0;
    if (row.text) {
        EXPECT_STREQ(buffer, row.text);
    }
    for (int i = 0; i < (int)sizeof(storage); ++i) {
        // Exempts the written bytes and nothing else. For "Hell" these are the indexes 16 to 20.
        // The unused rest of a buffer is checked as well: GoneItemText is given 8 bytes and may
        // write one, so the other 7 must still hold the guard. The offset in the message is
        // negative for a byte in front of the buffer.
        bool inside = i >= kLead && i < kLead + written;
        if (!inside) {
            EXPECT_EQ(storage[i], kGuard) << "byte " << i - kLead << " relative to the buffer was written";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(TextFunctions, TextBufferTest, ::testing::ValuesIn(kTextRows), NameOf<TextRow>);

// Handles of destroyed objects are never handed out again for newer ones: create and destroy
// more objects than a table has slots in use, and no handle value repeats.
struct ReuseRow {
    const char* name;
    // Returns the handle as void*, so that one set and one loop serve windows, brushes and menus
    // alike; `destroy` casts it back to its own kind.
    std::function<void*(const World&)> make;
    std::function<void(void*)> destroy;
};

const ReuseRow kReuseRows[] = {
    {"top_level_windows", [](const World&) -> void* { return MakeHost("again"); },
     [](void* h) { DestroyWindow((HWND)h); }},
    {"child_windows",
     [](const World& w) -> void* {
         // A child of the World's host, so creating and destroying it repeatedly leaves the host
         // itself in place.
         return CreateWindowExA(0, "Button", "b", WS_CHILD, 0, 0, 5, 5, w.good.window, NULL, w.good.instance, NULL);
     },
     [](void* h) { DestroyWindow((HWND)h); }},
    {"brushes", [](const World&) -> void* { return CreateSolidBrush(RGB(9, 9, 9)); },
     [](void* h) { DeleteObject((HGDIOBJ)h); }},
    {"menus", [](const World&) -> void* { return CreatePopupMenu(); }, [](void* h) { DestroyMenu((HMENU)h); }},
};

class HandleReuseTest : public ::testing::TestWithParam<ReuseRow> {};

TEST_P(HandleReuseTest, StaleHandlesNeverNameNewerObjects) {
    World world;
    std::set<void*> seen;
    std::vector<void*> stale;
    // Each object is destroyed before the next is made, so its slot is free again at once and a
    // table that handed out the same value for a reused slot would be caught on the next turn.
    for (int i = 0; i < 6000; ++i) {
        void* handle = GetParam().make(world);
        ASSERT_NE(handle, nullptr) << i;
        // insert reports false in `second` when the value is already in the set, which means that
        // an earlier object had the same handle.
        ASSERT_TRUE(seen.insert(handle).second) << "handle " << handle << " came back at " << i;
        GetParam().destroy(handle);
        // Keeps the handles of turns 0, 500, 1000 and so on up to 5500, twelve in all, for the
        // check after the loop.
        if (i % 500 == 0) stale.push_back(handle);
    }
    // Asks about each stale handle as a window, as a graphics object and as a menu, whatever kind
    // it once was, and all three must deny it. GetObjectA with a null buffer returns the size it
    // would need, which is nonzero for a live object, and GetMenuItemCount returns -1 for a handle
    // that is no menu.
    for (void* handle : stale)
        EXPECT_FALSE(IsWindow((HWND)handle) || GetObjectA((HGDIOBJ)handle, 0, NULL) != 0 ||
                     GetMenuItemCount((HMENU)handle) != -1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, HandleReuseTest, ::testing::ValuesIn(kReuseRows), NameOf<ReuseRow>);

// Arguments at the edges of their range: sizes far beyond the screen, rectangles whose
// arithmetic would overflow, indexes past the end and null texts. The call returns what the
// native platform documents (or, where it documents nothing, any value) without crashing and
// without tripping the sanitizers.
struct EdgeRow {
    const char* name;
    // Many rows test the effect as well as the result. The combo and the list have two items, so
    // deleting index 2 and inserting at 3 are both past the end. FrameRect with the extreme
    // rectangle must leave pixel (3, 3) alone, since the frame lies far outside the view, while
    // FillRect with the same rectangle must change it. In SetScrollInfo_extreme_range the highest
    // position is nMax - (nPage - 1) = kMax - (kMax - 1) = 1, so the requested kMax is cut to 1.
    std::function<bool(const World&)> call;  // true when the result is as documented
};

// MulDiv shows the limits of the result. kMax times kMax does not fit in 32 bits, and kMin times
// -1 would be one more than kMax, so both give -1; kMin times 1 fits and comes back as kMin.
constexpr int kMax = 0x7FFFFFFF;
// Written as a subtraction because 2147483648 does not fit an int, so its negation could not be
// written as an int literal. The rectangle rows count around this end. InflateRect moves left from
// kMin + 1 down by 10, which wraps to kMax - 8, and right from kMax - 1 up by 10, which wraps to
// kMin + 8. OffsetRect turns kMax + 10 into kMin + 9.
constexpr int kMin = -kMax - 1;

// The pixels a DC shows in its top-left corner, to see whether a call drew anything.
std::string Pixels(HDC dc) {
    // Joins 24 by 24 = 576 color values into one string, so two calls can be compared with ==. The
    // comma keeps neighbours apart: without it 1 and 12 would read the same as 11 and 2. A change
    // outside this corner goes unnoticed.
    std::string pixels;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            pixels += std::to_string(GetPixel(dc, x, y)) + ",";
    return pixels;
}

// clang-format off
const EdgeRow kEdgeRows[] = {
    {"SetWindowPos_huge_top_level", [](const World& w) { SetWindowPos(w.good.window, NULL, 0, 0, 1000000, 1000000, 0); RECT r; return GetWindowRect(w.good.window, &r) == TRUE; }},
    {"SetWindowPos_huge_child", [](const World& w) { SetWindowPos(w.button, NULL, kMax / 2, kMax / 2, kMax, kMax, 0); UpdateWindow(w.good.window); return IsWindow(w.button) == TRUE; }},
    {"MoveWindow_negative_size", [](const World& w) { MoveWindow(w.good.window, 10, 10, -50, -50, TRUE); RECT r; GetClientRect(w.good.window, &r); return r.right >= 0 && r.bottom >= 0; }},
    {"MoveWindow_far_off_screen", [](const World& w) { return MoveWindow(w.good.window, kMin / 2, kMax / 2, 100, 100, TRUE) == TRUE; }},
    {"CreateWindowExA_huge", [](const World& w) { HWND h = CreateWindowExA(0, "Misuse Host", "big", WS_OVERLAPPEDWINDOW | WS_VISIBLE, kMin, kMin, kMax, kMax, NULL, NULL, w.good.instance, NULL); UpdateWindow(h); return h == NULL || DestroyWindow(h) == TRUE; }},
    {"CreateWindowExA_null_title", [](const World& w) { HWND h = CreateWindowExA(0, "Button", NULL, WS_CHILD, 0, 0, 5, 5, w.good.window, NULL, w.good.instance, NULL); return h != NULL && GetWindowTextLengthA(h) == 0; }},
    {"SetWindowTextA_null", [](const World& w) { return SetWindowTextA(w.good.window, NULL) == TRUE && GetWindowTextLengthA(w.good.window) == 0; }},
    {"SetDlgItemTextA_null", [](const World& w) { return SetDlgItemTextA(w.good.window, 7, NULL) == TRUE && GetWindowTextLengthA(w.button) == 0; }},
    {"GetWindowTextA_null_buffer", [](const World& w) { return GetWindowTextA(w.good.window, NULL, 10) == 0; }},
    {"InvalidateRect_extreme", [](const World& w) { RECT r = {kMin, kMin, kMax, kMax}; return InvalidateRect(w.good.window, &r, TRUE) == TRUE && UpdateWindow(w.good.window) == TRUE; }},
    {"InvalidateRect_inverted", [](const World& w) { RECT r = {50, 50, 10, 10}; return InvalidateRect(w.good.window, &r, TRUE) == TRUE; }},
    {"FillRect_extreme", [](const World& w) { RECT r = {kMin, kMin, kMax, kMax}; return FillRect(w.good.dc, &r, w.good.brush) != 0 && GetPixel(w.good.dc, 3, 3) == RGB(1, 2, 3); }},
    {"FrameRect_extreme", [](const World& w) { COLORREF before = GetPixel(w.good.dc, 3, 3); RECT r = {kMin, kMin, kMax, kMax}; return FrameRect(w.good.dc, &r, w.good.brush) != 0 && GetPixel(w.good.dc, 3, 3) == before; }},
    {"InvertRect_extreme", [](const World& w) { COLORREF before = GetPixel(w.good.dc, 3, 3); RECT r = {kMin, kMin, kMax, kMax}; return InvertRect(w.good.dc, &r) == TRUE && GetPixel(w.good.dc, 3, 3) == (~before & 0xFFFFFF); }},
    {"DrawFocusRect_extreme", [](const World& w) { COLORREF before = GetPixel(w.good.dc, 3, 3); RECT r = {kMin, kMin, kMax, kMax}; return DrawFocusRect(w.good.dc, &r) == TRUE && GetPixel(w.good.dc, 3, 3) == before; }},
    {"DrawEdge_extreme", [](const World& w) { COLORREF before = GetPixel(w.good.dc, 3, 3); RECT r = {kMin, kMin, kMax, kMax}; return DrawEdge(w.good.dc, &r, EDGE_RAISED, BF_RECT) == TRUE && GetPixel(w.good.dc, 3, 3) == before; }},
    {"SetPixel_outside", [](const World& w) { return SetPixel(w.good.dc, kMax, kMin, 0) == CLR_INVALID && SetPixel(w.good.dc, -1, -1, 0) == CLR_INVALID; }},
    {"GetPixel_outside", [](const World& w) { return GetPixel(w.good.dc, kMin, kMax) == CLR_INVALID && GetPixel(w.good.dc, 100000, 5) == CLR_INVALID; }},
    {"TextOutA_far_away", [](const World& w) { std::string before = Pixels(w.good.dc); return TextOutA(w.good.dc, kMax - 3, kMin + 3, "overflow", 8) == TRUE && Pixels(w.good.dc) == before; }},
    {"TextOutA_negative_length_draws_nothing", [](const World& w) { std::string before = Pixels(w.good.dc); TextOutA(w.good.dc, 0, 0, "x", -5); return Pixels(w.good.dc) == before; }},
    {"DrawTextA_extreme_rect", [](const World& w) { TEXTMETRICA tm; GetTextMetricsA(w.good.dc, &tm); RECT r = {kMin, kMin, kMax, kMax}; return DrawTextA(w.good.dc, "a\nb", -1, &r, DT_LEFT) == 2 * tm.tmHeight; }},
    {"DrawTextA_empty_rect_calc", [](const World& w) { RECT r = {0, 0, 0, 0}; return DrawTextA(w.good.dc, "abc", -1, &r, DT_CALCRECT) > 0 && r.right > 0; }},
    {"GetTextExtentPoint32A_negative", [](const World& w) { SIZE s; return GetTextExtentPoint32A(w.good.dc, "x", -1, &s) == FALSE; }},
    {"CreateFontA_huge", [](const World& w) { HFONT f = CreateFontA(kMax, kMax, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial"); HGDIOBJ old = SelectObject(w.good.dc, f); TextOutA(w.good.dc, 0, 0, "W", 1); SelectObject(w.good.dc, old); return f == NULL || DeleteObject(f) == TRUE; }},
    {"CreateFontA_most_negative", [](const World& w) { HFONT f = CreateFontA(kMin, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial"); HGDIOBJ old = SelectObject(w.good.dc, f); SIZE s; GetTextExtentPoint32A(w.good.dc, "W", 1, &s); SelectObject(w.good.dc, old); return f == NULL || DeleteObject(f) == TRUE; }},
    {"DrawIconEx_huge", [](const World& w) { return DrawIconEx(w.good.dc, 0, 0, w.good.icon, 100000, 100000, 0, NULL, DI_NORMAL) == TRUE; }},
    {"DrawIconEx_huge_draws_its_visible_part", [](const World& w) { RECT r = {0, 0, 20, 20}; HBRUSH black = CreateSolidBrush(0); FillRect(w.good.dc, &r, black); DeleteObject(black); DrawIconEx(w.good.dc, -1600, -1600, w.good.icon, 3200, 3200, 0, NULL, DI_NORMAL); return GetPixel(w.good.dc, 5, 5) == RGB(255, 255, 255); }},
    // The rectangle helpers wrap around at the ends of the range, as 32-bit arithmetic does.
    {"InflateRect_overflow", [](const World&) { RECT r = {kMin + 1, kMin + 1, kMax - 1, kMax - 1}; InflateRect(&r, 10, 10); return r.left == kMax - 8 && r.right == kMin + 8; }},
    {"OffsetRect_overflow", [](const World&) { RECT r = {0, 0, kMax, kMax}; OffsetRect(&r, 10, 10); return r.left == 10 && r.right == kMin + 9; }},
    {"UnionRect_extreme", [](const World&) { RECT a = {kMin, kMin, 0, 0}, b = {0, 0, kMax, kMax}, u; return UnionRect(&u, &a, &b) == TRUE; }},
    {"IsRectEmpty_extreme", [](const World&) { RECT r = {kMax, kMax, kMin, kMin}; return IsRectEmpty(&r) == TRUE; }},
    {"MulDiv_overflow", [](const World&) { return MulDiv(kMax, kMax, 1) == -1 && MulDiv(kMin, -1, 1) == -1; }},
    {"MulDiv_most_negative", [](const World&) { return MulDiv(kMin, 1, 1) == kMin; }},
    {"MapDialogRect_extreme", [](const World& w) { RECT r = {kMin, kMin, kMax, kMax}; return MapDialogRect(w.good.window, &r) == FALSE && r.left == kMin && r.right == kMax; }},
    {"SetScrollInfo_extreme_range", [](const World& w) { SCROLLINFO si = {sizeof(si), SIF_ALL, kMin, kMax, (UINT)kMax, kMax, 0}; int pos = SetScrollInfo(w.scroll, SB_CTL, &si, TRUE); UpdateWindow(w.good.window); SCROLLINFO got = {sizeof(got), SIF_ALL, 0, 0, 0, 0, 0}; return GetScrollInfo(w.scroll, SB_CTL, &got) == TRUE && got.nPos == pos && got.nMin == kMin && got.nMax == kMax && pos == 1; }},
    {"SetScrollInfo_inverted_range", [](const World& w) { SCROLLINFO si = {sizeof(si), SIF_ALL, 100, -100, 0xFFFFFFFFu, kMin, 0}; int pos = SetScrollInfo(w.scroll, SB_CTL, &si, TRUE); UpdateWindow(w.good.window); SCROLLINFO got = {sizeof(got), SIF_ALL, 0, 0, 0, 0, 0}; return GetScrollInfo(w.scroll, SB_CTL, &got) == TRUE && got.nPos == pos; }},
    {"SetTimer_extreme_elapse", [](const World& w) { bool ok = SetTimer(w.good.window, 3, 0xFFFFFFFFu, NULL) != 0 && SetTimer(w.good.window, 4, 0, NULL) != 0; KillTimer(w.good.window, 3); KillTimer(w.good.window, 4); return ok; }},
    {"CB_SETCURSEL_past_end", [](const World& w) { return SendMessageA(w.combo, CB_SETCURSEL, 1000000, 0) == CB_ERR; }},
    {"CB_INSERTSTRING_past_end", [](const World& w) { return SendMessageA(w.combo, CB_INSERTSTRING, 1000, (LPARAM)"x") == CB_ERR; }},
    {"CB_DELETESTRING_negative", [](const World& w) { return SendMessageA(w.combo, CB_DELETESTRING, (WPARAM)-1, 0) == CB_ERR; }},
    {"CB_SETTOPINDEX_past_end", [](const World& w) { return SendMessageA(w.combo, CB_SETTOPINDEX, 1000, 0) == CB_ERR; }},
    {"CB_SHOWDROPDOWN_then_destroy", [](const World& w) { SendMessageA(w.combo, CB_SHOWDROPDOWN, TRUE, 0); return DestroyWindow(w.combo) == TRUE && SendMessageA(w.combo, CB_GETDROPPEDSTATE, 0, 0) == 0; }},
    {"LB_SETTOPINDEX_past_end", [](const World& w) { return SendMessageA(w.list, LB_SETTOPINDEX, 1000, 0) == LB_ERR; }},
    {"LB_GETITEMRECT_past_end", [](const World& w) { RECT r; return SendMessageA(w.list, LB_GETITEMRECT, 1000, (LPARAM)&r) == LB_ERR; }},
    {"LB_SETITEMHEIGHT_huge", [](const World& w) { LRESULT height = SendMessageA(w.list, LB_GETITEMHEIGHT, 0, 0); return SendMessageA(w.list, LB_SETITEMHEIGHT, 0, 0x7FFF) == LB_ERR && SendMessageA(w.list, LB_GETITEMHEIGHT, 0, 0) == height; }},
    {"LB_DELETESTRING_past_end", [](const World& w) { return SendMessageA(w.list, LB_DELETESTRING, 2, 0) == LB_ERR; }},
    {"LB_INSERTSTRING_past_end", [](const World& w) { return SendMessageA(w.list, LB_INSERTSTRING, 3, (LPARAM)"x") == LB_ERR; }},
    {"LB_FINDSTRING_start_past_end", [](const World& w) { return SendMessageA(w.list, LB_FINDSTRING, 1000, (LPARAM)"al") == 0; }},
    {"WM_SETTEXT_null", [](const World& w) { return SendMessageA(w.button, WM_SETTEXT, 0, 0) == TRUE && GetWindowTextLengthA(w.button) == 0; }},
    {"DestroyWindow_parent_while_child_has_capture", [](const World& w) { SetCapture(w.button); SetFocus(w.button); DestroyWindow(w.good.window); return GetCapture() == NULL && GetFocus() == NULL; }},
    {"DeleteObject_selected_brush", [](const World& w) { HBRUSH b = CreateSolidBrush(0); HGDIOBJ old = SelectObject(w.good.dc, b); bool refused = DeleteObject(b) == FALSE; RECT r = {0, 0, 4, 4}; bool filled = FillRect(w.good.dc, &r, b) != 0 && GetPixel(w.good.dc, 1, 1) == 0; SelectObject(w.good.dc, old); return refused && filled && DeleteObject(b) == TRUE; }},
    {"DestroyWindow_twice", [](const World& w) { return DestroyWindow(w.button) == TRUE && DestroyWindow(w.button) == FALSE; }},
};
// clang-format on

class EdgeArgumentTest : public ::testing::TestWithParam<EdgeRow> {};

TEST_P(EdgeArgumentTest, DoesWhatIsDocumentedWithoutFaults) {
    World world;
    EXPECT_TRUE(GetParam().call(world)) << GetParam().name;
    // Handles the messages and painting that the call left behind while the World still exists, so
    // trouble that an extreme size or position causes only during a later paint shows up in this
    // test as well.
    plat::testing::pump();
}

INSTANTIATE_TEST_SUITE_P(EdgeArguments, EdgeArgumentTest, ::testing::ValuesIn(kEdgeRows), NameOf<EdgeRow>);

}  // namespace
