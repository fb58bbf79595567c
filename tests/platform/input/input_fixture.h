// Windows that log what they receive, on a fresh headless screen. The main window is the
// program's: 800 x 600 with a caption and all three boxes, at (100, 100), so its client area
// (792 x 566) starts at (104, 130) on the screen.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "core/window_manager.h"
#include "testing/platform_testing.h"

namespace input_test {

struct Logged {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

struct Answers {
    std::map<HWND, LRESULT> hit_test;        // WM_NCHITTEST answers instead of DefWindowProcA
    std::map<HWND, LRESULT> mouse_activate;  // WM_MOUSEACTIVATE answers
    std::map<HWND, LRESULT> set_cursor;      // WM_SETCURSOR answers
    std::map<UINT, LRESULT> any_window;      // messages every window answers itself
};

inline std::vector<Logged>* g_log = nullptr;  // what the windows of the live fixture received
inline Answers* g_answers = nullptr;          // overrides of the live fixture

inline bool is_logged(UINT msg) {
    switch (msg) {
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case WM_ACTIVATE:
        case WM_NCACTIVATE:
        case WM_MOUSEACTIVATE:
        case WM_ACTIVATEAPP:
        case WM_CANCELMODE:
        case WM_ENABLE:
        case WM_CAPTURECHANGED:
        case WM_SETCURSOR:
        case WM_SYSCOMMAND:
        case WM_CLOSE:
        case WM_DESTROY:
        case WM_CHAR:
        case WM_SYSCHAR:
            return true;
        default:
            return (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || (msg >= WM_KEYFIRST && msg <= WM_KEYLAST) ||
                   (msg >= WM_NCMOUSEMOVE && msg <= WM_NCRBUTTONDBLCLK);
    }
}

inline LRESULT answer_or_default(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                 const std::map<HWND, LRESULT>& answers) {
    auto it = answers.find(hwnd);
    return it != answers.end() ? it->second : DefWindowProcA(hwnd, msg, wParam, lParam);
}

inline LRESULT CALLBACK LoggingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (g_log && is_logged(msg)) g_log->push_back({hwnd, msg, wParam, lParam});
    if (!g_answers) return DefWindowProcA(hwnd, msg, wParam, lParam);
    if (auto it = g_answers->any_window.find(msg); it != g_answers->any_window.end()) return it->second;
    switch (msg) {
        case WM_NCHITTEST:
            return answer_or_default(hwnd, msg, wParam, lParam, g_answers->hit_test);
        case WM_MOUSEACTIVATE:
            return answer_or_default(hwnd, msg, wParam, lParam, g_answers->mouse_activate);
        case WM_SETCURSOR:
            return answer_or_default(hwnd, msg, wParam, lParam, g_answers->set_cursor);
        default:
            return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

constexpr DWORD kMainStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr POINT kMainClient{104, 130};  // the main window's client origin on the screen

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::testing::reset_platform();
        g_log = &log_;
        g_answers = &answers_;
        register_class("Logging", 0);
        register_class("LoggingDbl", CS_DBLCLKS);
        main_ = CreateWindowExA(0, "Logging", "Main", kMainStyle | WS_VISIBLE, 100, 100, 800, 600, nullptr, nullptr,
                                nullptr, nullptr);
        ASSERT_NE(main_, nullptr);
        plat::testing::pump();
        log_.clear();
    }
    void TearDown() override {
        g_log = nullptr;
        g_answers = nullptr;
    }

    static void register_class(const char* name, UINT style) {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof(wc);
        wc.style = style;
        wc.lpfnWndProc = LoggingProc;
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = name;
        RegisterClassExA(&wc);
    }

    // A child at (x, y) of the parent's client area.
    HWND child(HWND parent, int x, int y, int w, int h, const char* cls = "Logging", DWORD style = 0) {
        HWND hwnd = CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(++next_id_)), nullptr, nullptr);
        EXPECT_NE(hwnd, nullptr);
        return hwnd;
    }

    HWND top_level(const char* title, int x, int y, HWND owner = nullptr, DWORD style = kMainStyle) {
        HWND hwnd =
            CreateWindowExA(0, "Logging", title, style | WS_VISIBLE, x, y, 300, 200, owner, nullptr, nullptr, nullptr);
        EXPECT_NE(hwnd, nullptr);
        plat::testing::pump();
        return hwnd;
    }

    // The messages of one kind, in order.
    std::vector<Logged> of(UINT msg) const {
        std::vector<Logged> out;
        for (const Logged& l : log_) {
            if (l.msg == msg) out.push_back(l);
        }
        return out;
    }
    std::vector<UINT> messages_to(HWND hwnd, const std::vector<UINT>& kinds) const {
        std::vector<UINT> out;
        for (const Logged& l : log_) {
            if (l.hwnd != hwnd) continue;
            for (UINT k : kinds) {
                if (l.msg == k) out.push_back(l.msg);
            }
        }
        return out;
    }

    static POINT point_of(LPARAM lParam) {
        return POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
    }
    static plat::testing::Screen& screen() { return plat::testing::screen(); }
    static void pump() { plat::testing::pump(); }

    std::vector<Logged> log_;
    Answers answers_;
    HWND main_ = nullptr;
    int next_id_ = 100;
};

}  // namespace input_test
