// Dialog tests build their templates here in the classic binary form and register them as the
// test executable's resources. A logging control class ("LogCtl") and a scriptable dialog
// procedure record what the dialog manager does; a script of steps runs inside the modal loop
// each time it waits for input.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/window_manager.h"
#include "testing/platform_testing.h"

namespace dialogs_test {

// --- Templates -------------------------------------------------------------------------------

struct Item {
    DWORD style;
    short x, y, cx, cy;
    WORD id;
    const char* cls;  // "Button", "Static" (written as their atoms) or any class name
    const char* text = "";
};

struct Dialog {
    DWORD style;
    short x, y, cx, cy;
    const char* title;
    WORD point_size;  // with DS_SETFONT
    const char* face;
    std::vector<Item> items;
};

class Bytes {
public:
    void u16(uint16_t v) {
        data.push_back(static_cast<uint8_t>(v));
        data.push_back(static_cast<uint8_t>(v >> 8));
    }
    void u32(uint32_t v) {
        u16(static_cast<uint16_t>(v));
        u16(static_cast<uint16_t>(v >> 16));
    }
    void text(const char* s) {
        for (; *s; ++s)
            u16(static_cast<uint8_t>(*s));
        u16(0);
    }
    void align4() {
        while (data.size() % 4)
            data.push_back(0);
    }
    std::vector<uint8_t> data;
};

inline void write_class(Bytes& b, const char* cls) {
    static const std::map<std::string, uint16_t> atoms = {{"Button", 0x80},  {"Edit", 0x81},      {"Static", 0x82},
                                                          {"ListBox", 0x83}, {"ScrollBar", 0x84}, {"ComboBox", 0x85}};
    auto atom = atoms.find(cls);
    if (atom == atoms.end()) return b.text(cls);
    b.u16(0xFFFF);
    b.u16(atom->second);
}

inline std::vector<uint8_t> build(const Dialog& d) {
    Bytes b;
    b.u32(d.style);
    b.u32(0);
    b.u16(static_cast<uint16_t>(d.items.size()));
    for (short v : {d.x, d.y, d.cx, d.cy})
        b.u16(static_cast<uint16_t>(v));
    b.u16(0);  // no menu
    b.u16(0);  // the standard dialog class
    b.text(d.title);
    if (d.style & DS_SETFONT) {
        b.u16(d.point_size);
        b.text(d.face);
    }
    for (const Item& item : d.items) {
        b.align4();
        b.u32(item.style | WS_CHILD);
        b.u32(0);
        for (short v : {item.x, item.y, item.cx, item.cy})
            b.u16(static_cast<uint16_t>(v));
        b.u16(item.id);
        write_class(b, item.cls);
        b.text(item.text);
        b.u16(0);  // no creation data
    }
    return b.data;
}

// --- Recording ---------------------------------------------------------------------------------

struct Logged {
    HWND hwnd;
    int id;  // the control id when it was logged
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

struct Record {
    std::vector<Logged> messages;                                // LogCtl's and the dialog procedure's, in order
    std::vector<WORD> commands;                                  // WM_COMMAND ids the dialog procedure got
    std::map<int, LRESULT> dlg_codes;                            // LogCtl id -> its WM_GETDLGCODE answer
    std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)> handler;  // the dialog procedure's own part
    HWND dialog = nullptr;
};

inline Record* g_record = nullptr;  // the live test's record

inline bool is_logged(UINT msg) {
    return msg == WM_CREATE || msg == WM_SETFONT || msg == WM_INITDIALOG || msg == WM_KEYDOWN || msg == WM_SETFOCUS ||
           msg == EM_SETSEL || msg == WM_DESTROY;
}

inline LRESULT CALLBACK LogCtlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (is_logged(msg)) g_record->messages.push_back({hwnd, GetDlgCtrlID(hwnd), msg, wParam, lParam});
    if (msg == WM_GETDLGCODE) {
        auto code = g_record->dlg_codes.find(static_cast<int>(GetWindowLongPtrA(hwnd, GWLP_ID)));
        return code == g_record->dlg_codes.end() ? 0 : code->second;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

inline INT_PTR CALLBACK TestDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) g_record->dialog = dialog;
    if (is_logged(msg)) g_record->messages.push_back({dialog, 0, msg, wParam, lParam});
    if (msg == WM_COMMAND) g_record->commands.push_back(LOWORD(wParam));
    if (g_record->handler) return g_record->handler(dialog, msg, wParam, lParam);
    return msg == WM_INITDIALOG ? TRUE : FALSE;
}

// --- Fixture -----------------------------------------------------------------------------------

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::testing::reset_platform();
        g_record = &record_;
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = LogCtlProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "LogCtl";
        ASSERT_NE(RegisterClassExA(&wc), 0);
        wc.lpfnWndProc = DefWindowProcA;
        wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
        wc.lpszClassName = "TestOwner";
        ASSERT_NE(RegisterClassExA(&wc), 0);
    }
    void TearDown() override {
        plat::set_idle_hook(nullptr);
        g_record = nullptr;
    }

    HWND make_owner() {
        HWND owner = CreateWindowExA(0, "TestOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 50, 500, 400,
                                     nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        EXPECT_NE(owner, nullptr);
        SetForegroundWindow(owner);
        return owner;
    }

    // Runs the steps, one each time the modal loop waits; once they are used up, a WM_QUIT
    // ends any loop still running.
    void script(std::vector<std::function<void()>> steps) {
        steps_ = std::move(steps);
        next_step_ = 0;
        plat::set_idle_hook([this] {
            if (next_step_ < steps_.size()) return steps_[next_step_++]();
            if (!quit_posted_) PostQuitMessage(-1);
            quit_posted_ = true;
        });
    }

    INT_PTR open(WORD id, HWND owner = nullptr, LPARAM param = 0) {
        return DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), owner, TestDlgProc, param);
    }

    std::vector<Logged> messages_of(UINT msg) const {
        std::vector<Logged> found;
        for (const Logged& m : record_.messages) {
            if (m.msg == msg) found.push_back(m);
        }
        return found;
    }

    plat::testing::Screen& screen() { return plat::testing::screen(); }

    Record record_;
    std::vector<std::function<void()>> steps_;
    size_t next_step_ = 0;
    bool quit_posted_ = false;
};

}  // namespace dialogs_test
