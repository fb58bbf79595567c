// Shared pieces of the window manager tests: a fresh headless platform per test, and a window
// class whose procedure records every message it receives.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "testing/platform_testing.h"

inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline std::ostream& operator<<(std::ostream& out, const RECT& r) {
    return out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace core_test {

struct Received {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

// Every message the recording class received, in order.
inline std::vector<Received>& received() {
    static std::vector<Received> log;
    return log;
}

// Lets a test answer a message itself: return true and set `result` to stop default handling.
using Override = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)>;
inline Override& override_hook() {
    static Override hook;
    return hook;
}

inline LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    received().push_back(Received{hwnd, msg, wParam, lParam});
    LRESULT result = 0;
    if (override_hook() && override_hook()(hwnd, msg, wParam, lParam, result)) return result;
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

constexpr const char* kRecordingClass = "Recording Window";

// The messages `hwnd` received (all windows when null), keeping only those in `wanted`
// (everything when empty).
inline std::vector<UINT> messages_of(HWND hwnd, const std::vector<UINT>& wanted = {}) {
    std::vector<UINT> out;
    for (const Received& r : received()) {
        if (hwnd && r.hwnd != hwnd) continue;
        if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), r.msg) == wanted.end()) continue;
        out.push_back(r.msg);
    }
    return out;
}

inline std::vector<Received> records_of(UINT msg) {
    std::vector<Received> out;
    for (const Received& r : received()) {
        if (r.msg == msg) out.push_back(r);
    }
    return out;
}

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::testing::reset_platform();
        received().clear();
        override_hook() = nullptr;
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = RecordingProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = kRecordingClass;
        wc.cbWndExtra = 16;
        ASSERT_NE(RegisterClassExA(&wc), 0);
    }

    void TearDown() override { override_hook() = nullptr; }

    HWND top_level(DWORD style = WS_OVERLAPPEDWINDOW, RECT r = {100, 100, 500, 400}, const char* title = "Top") {
        return CreateWindowExA(0, kRecordingClass, title, style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                               nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    }

    HWND child(HWND parent, RECT r, int id = 1, DWORD style = WS_CHILD | WS_VISIBLE) {
        return CreateWindowExA(0, kRecordingClass, "", style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                               reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), GetModuleHandleA(nullptr), nullptr);
    }

    // A borderless popup, so client and window coordinates agree.
    HWND plain(RECT r = {0, 0, 200, 100}, DWORD style = WS_POPUP | WS_VISIBLE) { return top_level(style, r, "Plain"); }
};

}  // namespace core_test
