// A parent window for control tests: a borderless popup at the screen's top-left, so client,
// window and screen coordinates agree. It records the commands it receives and answers
// WM_CTLCOLORSTATIC with the colors a test sets.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "testing/platform_testing.h"

namespace controls_test {

struct Command {
    WPARAM wParam;
    HWND from;
};

struct ParentLog {
    std::vector<Command> commands;
    std::vector<POINT> clicks;      // WM_LBUTTONDOWN the parent itself received
    HBRUSH static_brush = nullptr;  // what WM_CTLCOLORSTATIC returns; null: not handled
    COLORREF static_text = RGB(0, 0, 0);
    COLORREF static_back = RGB(255, 255, 255);
};

inline ParentLog* g_log = nullptr;  // the log of the live fixture

inline LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_COMMAND:
            g_log->commands.push_back({wParam, reinterpret_cast<HWND>(lParam)});
            return 0;
        case WM_LBUTTONDOWN:
            g_log->clicks.push_back({static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))});
            return 0;
        case WM_CTLCOLORSTATIC:
            if (!g_log->static_brush) return 0;
            SetTextColor(reinterpret_cast<HDC>(wParam), g_log->static_text);
            SetBkColor(reinterpret_cast<HDC>(wParam), g_log->static_back);
            return reinterpret_cast<LRESULT>(g_log->static_brush);
        default:
            return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

// How many pixels of `color` the screen shows inside `area`.
inline int count_on_screen(COLORREF color, const RECT& area) {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            n += plat::testing::screen().pixel(x, y) == color;
    return n;
}

// Fills the parent with a color no control uses, so a control's pixels stand out.
constexpr COLORREF kParentColor = RGB(0, 128, 128);

class ControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::testing::reset_platform();
        g_log = &log_;
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = ParentProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hbrBackground = CreateSolidBrush(kParentColor);
        wc.lpszClassName = "ControlTestParent";
        ASSERT_NE(RegisterClassExA(&wc), 0);
        parent_ = CreateWindowExA(0, "ControlTestParent", "parent", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                                  nullptr, wc.hInstance, nullptr);
        ASSERT_NE(parent_, nullptr);
    }
    void TearDown() override { g_log = nullptr; }

    HWND make(const char* cls, const char* text, DWORD style, int x, int y, int w, int h, int id = 7) {
        HWND hwnd =
            CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent_,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
        EXPECT_NE(hwnd, nullptr);
        return hwnd;
    }

    plat::testing::Screen& screen() { return plat::testing::screen(); }
    void pump() { plat::testing::pump(); }

    // The smallest rectangle holding every pixel of `color` (or, with `match` false, every
    // pixel of another color) inside `area`; empty when none.
    RECT bounds_of(COLORREF color, const RECT& area, bool match = true) {
        RECT found{area.right, area.bottom, area.left, area.top};
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                if ((screen().pixel(x, y) == color) != match) continue;
                found.left = std::min<LONG>(found.left, x);
                found.top = std::min<LONG>(found.top, y);
                found.right = std::max<LONG>(found.right, x + 1);
                found.bottom = std::max<LONG>(found.bottom, y + 1);
            }
        }
        if (found.left >= found.right) return RECT{0, 0, 0, 0};
        return found;
    }
    int count_of(COLORREF color, const RECT& area) { return count_on_screen(color, area); }

    ParentLog log_;
    HWND parent_ = nullptr;
};

}  // namespace controls_test
