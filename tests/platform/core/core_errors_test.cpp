// Every entry point that takes a window handle, given one that names no window (a destroyed
// window's, or one no window ever had), fails and leaves ERROR_INVALID_WINDOW_HANDLE for
// GetLastError, as natively.
#include <functional>

#include "core_fixture.h"

namespace core_test {
namespace {

using Call = std::function<void(HWND bad, HWND good)>;

struct Entry {
    const char* name;
    Call call;
};

INT_PTR CALLBACK NoDialogProc(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

// clang-format off
const Entry kEntries[] = {
    {"GetClientRect", [](HWND b, HWND) { RECT r; GetClientRect(b, &r); }},
    {"GetWindowRect", [](HWND b, HWND) { RECT r; GetWindowRect(b, &r); }},
    {"ClientToScreen", [](HWND b, HWND) { POINT p{}; ClientToScreen(b, &p); }},
    {"ScreenToClient", [](HWND b, HWND) { POINT p{}; ScreenToClient(b, &p); }},
    {"MapWindowPoints", [](HWND b, HWND g) { POINT p{}; MapWindowPoints(b, g, &p, 1); }},
    {"MoveWindow", [](HWND b, HWND) { MoveWindow(b, 0, 0, 5, 5, TRUE); }},
    {"SetWindowPos", [](HWND b, HWND) { SetWindowPos(b, nullptr, 0, 0, 5, 5, 0); }},
    {"ShowWindow", [](HWND b, HWND) { ShowWindow(b, SW_SHOW); }},
    {"IsZoomed", [](HWND b, HWND) { IsZoomed(b); }},
    {"IsIconic", [](HWND b, HWND) { IsIconic(b); }},
    {"DestroyWindow", [](HWND b, HWND) { DestroyWindow(b); }},
    {"CreateWindowExA parent", [](HWND b, HWND) { CreateWindowExA(0, kRecordingClass, "", WS_CHILD, 0, 0, 5, 5, b, nullptr, nullptr, nullptr); }},
    {"GetParent", [](HWND b, HWND) { GetParent(b); }},
    {"GetWindow", [](HWND b, HWND) { GetWindow(b, GW_CHILD); }},
    {"GetAncestor", [](HWND b, HWND) { GetAncestor(b, GA_ROOT); }},
    {"IsChild parent", [](HWND b, HWND g) { IsChild(b, g); }},
    {"IsChild child", [](HWND b, HWND g) { IsChild(g, b); }},
    {"IsWindowVisible", [](HWND b, HWND) { IsWindowVisible(b); }},
    {"IsWindowEnabled", [](HWND b, HWND) { IsWindowEnabled(b); }},
    {"EnableWindow", [](HWND b, HWND) { EnableWindow(b, FALSE); }},
    {"GetClassNameA", [](HWND b, HWND) { char t[8]; GetClassNameA(b, t, 8); }},
    {"SetWindowTextA", [](HWND b, HWND) { SetWindowTextA(b, "x"); }},
    {"GetWindowTextA", [](HWND b, HWND) { char t[8]; GetWindowTextA(b, t, 8); }},
    {"GetWindowTextLengthA", [](HWND b, HWND) { GetWindowTextLengthA(b); }},
    {"GetWindowLongA", [](HWND b, HWND) { GetWindowLongA(b, GWL_STYLE); }},
    {"SetWindowLongPtrA", [](HWND b, HWND) { SetWindowLongPtrA(b, GWLP_USERDATA, 1); }},
    {"InvalidateRect", [](HWND b, HWND) { InvalidateRect(b, nullptr, TRUE); }},
    {"ValidateRect", [](HWND b, HWND) { ValidateRect(b, nullptr); }},
    {"GetUpdateRect", [](HWND b, HWND) { RECT r; GetUpdateRect(b, &r, FALSE); }},
    {"RedrawWindow", [](HWND b, HWND) { RedrawWindow(b, nullptr, nullptr, RDW_INVALIDATE); }},
    {"UpdateWindow", [](HWND b, HWND) { UpdateWindow(b); }},
    {"BeginPaint", [](HWND b, HWND) { PAINTSTRUCT ps; BeginPaint(b, &ps); }},
    {"GetDC", [](HWND b, HWND) { GetDC(b); }},
    {"GetWindowDC", [](HWND b, HWND) { GetWindowDC(b); }},
    {"SendMessageA", [](HWND b, HWND) { SendMessageA(b, WM_NULL, 0, 0); }},
    {"PostMessageA", [](HWND b, HWND) { PostMessageA(b, WM_NULL, 0, 0); }},
    {"PeekMessageA", [](HWND b, HWND) { MSG m; PeekMessageA(&m, b, 0, 0, PM_NOREMOVE); }},
    {"GetMessageA", [](HWND b, HWND) { MSG m; GetMessageA(&m, b, 0, 0); }},
    {"DispatchMessageA", [](HWND b, HWND) { MSG m{b, WM_NULL, 0, 0, 0, {0, 0}}; DispatchMessageA(&m); }},
    {"DefWindowProcA", [](HWND b, HWND) { DefWindowProcA(b, WM_GETTEXTLENGTH, 0, 0); }},
    {"SetFocus", [](HWND b, HWND) { SetFocus(b); }},
    {"SetActiveWindow", [](HWND b, HWND) { SetActiveWindow(b); }},
    {"SetForegroundWindow", [](HWND b, HWND) { SetForegroundWindow(b); }},
    {"SetCapture", [](HWND b, HWND) { SetCapture(b); }},
    {"SetTimer", [](HWND b, HWND) { SetTimer(b, 1, 10, nullptr); }},
    {"KillTimer", [](HWND b, HWND) { KillTimer(b, 1); }},
    {"CreateCaret", [](HWND b, HWND) { CreateCaret(b, nullptr, 1, 10); }},
    {"ShowCaret", [](HWND b, HWND) { ShowCaret(b); }},
    {"HideCaret", [](HWND b, HWND) { HideCaret(b); }},
    {"GetSystemMenu", [](HWND b, HWND) { GetSystemMenu(b, FALSE); }},
    {"TrackPopupMenu", [](HWND b, HWND) { HMENU m = CreatePopupMenu(); AppendMenuA(m, MF_STRING, 1, "x"); TrackPopupMenu(m, 0, 0, 0, 0, b, nullptr); DestroyMenu(m); }},
    {"GetScrollInfo", [](HWND b, HWND) { SCROLLINFO si{sizeof(si), SIF_ALL, 0, 0, 0, 0, 0}; GetScrollInfo(b, SB_CTL, &si); }},
    {"SetScrollInfo", [](HWND b, HWND) { SCROLLINFO si{sizeof(si), SIF_ALL, 0, 9, 1, 0, 0}; SetScrollInfo(b, SB_CTL, &si, TRUE); }},
    {"DialogBoxParamA owner", [](HWND b, HWND) { DialogBoxParamA(nullptr, MAKEINTRESOURCEA(1), b, NoDialogProc, 0); }},
    {"EndDialog", [](HWND b, HWND) { EndDialog(b, 0); }},
    {"DefDlgProcA", [](HWND b, HWND) { DefDlgProcA(b, WM_NULL, 0, 0); }},
    {"GetDlgItem", [](HWND b, HWND) { GetDlgItem(b, 1); }},
    {"GetDlgCtrlID", [](HWND b, HWND) { GetDlgCtrlID(b); }},
    {"SetDlgItemTextA", [](HWND b, HWND) { SetDlgItemTextA(b, 1, "x"); }},
    {"GetDlgItemTextA", [](HWND b, HWND) { char t[8]; GetDlgItemTextA(b, 1, t, 8); }},
    {"SendDlgItemMessageA", [](HWND b, HWND) { SendDlgItemMessageA(b, 1, WM_NULL, 0, 0); }},
    {"GetNextDlgTabItem", [](HWND b, HWND) { GetNextDlgTabItem(b, nullptr, FALSE); }},
    {"IsDialogMessageA", [](HWND b, HWND g) { MSG m{g, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}}; IsDialogMessageA(b, &m); }},
    {"MapDialogRect", [](HWND b, HWND) { RECT r{0, 0, 4, 8}; MapDialogRect(b, &r); }},
};
// clang-format on

class ErrorTest : public CoreTest {};

TEST_F(ErrorTest, EveryEntryPointReportsABadWindowHandle) {
    HWND good = top_level(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND gone = top_level(WS_OVERLAPPEDWINDOW);
    DestroyWindow(gone);
    HWND forged = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x0FFF7777u));
    for (const Entry& e : kEntries) {
        for (HWND bad : {gone, forged}) {
            SetLastError(ERROR_SUCCESS);
            e.call(bad, good);
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE))
                << e.name << (bad == gone ? " with a destroyed window" : " with a forged handle");
        }
    }
    EXPECT_TRUE(IsWindow(good));
}

TEST_F(ErrorTest, IsWindowOnlyAnswersTheQuestion) {
    HWND gone = top_level(WS_OVERLAPPEDWINDOW);
    DestroyWindow(gone);
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(IsWindow(gone));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
}

TEST_F(ErrorTest, AMissingControlIdIsReportedByTheDialogItemFunctions) {
    HWND dialog = top_level(WS_POPUP);
    child(dialog, RECT{0, 0, 10, 10}, 7);
    struct Case {
        const char* name;
        std::function<bool(HWND)> fails;
    };
    const Case cases[] = {
        {"GetDlgItem", [](HWND d) { return GetDlgItem(d, 8) == nullptr; }},
        {"SetDlgItemTextA", [](HWND d) { return SetDlgItemTextA(d, 8, "x") == FALSE; }},
        {"GetDlgItemTextA",
         [](HWND d) {
             char t[4];
             return GetDlgItemTextA(d, 8, t, 4) == 0;
         }},
        {"SendDlgItemMessageA", [](HWND d) { return SendDlgItemMessageA(d, 8, WM_GETTEXTLENGTH, 0, 0) == 0; }},
    };
    for (const Case& c : cases) {
        SetLastError(ERROR_SUCCESS);
        EXPECT_TRUE(c.fails(dialog)) << c.name;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CONTROL_ID_NOT_FOUND)) << c.name;
    }
    EXPECT_NE(GetDlgItem(dialog, 7), nullptr);
}

}  // namespace
}  // namespace core_test
