// The caption at work: the close box, Alt+F4, close requests, dragging by the caption, the
// window text, WM_SETCURSOR and the cursor.
#include <cstring>

#include "backends/headless/headless_backend.h"
#include "input_fixture.h"
#include "theme/metrics.h"

namespace input_test {
namespace {

using Caption = InputTest;
using Cursor = InputTest;
using WindowText = InputTest;

POINT centre_on_screen(const RECT& part) {
    return POINT{100 + (part.left + part.right) / 2, 100 + (part.top + part.bottom) / 2};
}

plat::theme::CaptionParts main_parts() {
    return plat::theme::caption_parts(800, kMainStyle, 0);
}

TEST_F(Caption, CloseBoxClosesOnlyWhenReleasedOverIt) {
    struct Case {
        const char* name;
        POINT release_at;  // screen
        bool closes;
    } cases[] = {
        {"released outside", {400, 400}, false},
        {"released on the caption", {400, 115}, false},
        {"released over the box", centre_on_screen(main_parts().close_box), true},
    };
    for (const Case& c : cases) {
        log_.clear();
        POINT box = centre_on_screen(main_parts().close_box);
        screen().move_mouse(box.x, box.y);
        screen().press();
        screen().move_mouse(c.release_at.x, c.release_at.y);
        screen().release();
        pump();
        EXPECT_EQ(IsWindow(main_) != FALSE, !c.closes) << c.name;
        EXPECT_EQ(of(WM_SYSCOMMAND).size(), c.closes ? 1u : 0u) << c.name;
        EXPECT_EQ(GetCapture(), nullptr) << c.name;
        EXPECT_TRUE(of(WM_LBUTTONUP).empty()) << "the box's loop keeps the release: " << c.name;
    }
}

std::vector<COLORREF> pixels_of(const RECT& part) {
    std::vector<COLORREF> out;
    for (int y = part.top; y < part.bottom; ++y) {
        for (int x = part.left; x < part.right; ++x)
            out.push_back(plat::testing::screen().pixel(100 + x, 100 + y));
    }
    return out;
}

std::vector<COLORREF> g_during_press;  // the close box as the screen showed it while held

// Runs inside the box's loop: looks at the screen, then lets go away from the box.
void CALLBACK look_then_release_outside(HWND hwnd, UINT, UINT_PTR id, DWORD) {
    KillTimer(hwnd, id);
    plat::paint_and_present_all();
    g_during_press = pixels_of(main_parts().close_box);
    plat::testing::screen().move_mouse(400, 400);
    plat::testing::screen().release();
}

TEST_F(Caption, BoxDrawsPressedOnlyWhileHeld) {
    std::vector<COLORREF> before = pixels_of(main_parts().close_box);
    POINT box = centre_on_screen(main_parts().close_box);
    SetTimer(main_, 77, 50, look_then_release_outside);
    screen().move_mouse(box.x, box.y);
    screen().press();
    pump();
    ASSERT_FALSE(g_during_press.empty()) << "the loop ran the timer";
    EXPECT_NE(g_during_press, before);
    EXPECT_EQ(pixels_of(main_parts().close_box), before);
    EXPECT_TRUE(IsWindow(main_));
}

TEST_F(Caption, GreyedMaximiseBoxDoesNothing) {
    HWND fixed = top_level("Fixed", 50, 50, nullptr, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
    plat::theme::CaptionParts parts = plat::theme::caption_parts(300, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0);
    log_.clear();
    screen().click(50 + (parts.maximize_box.left + parts.maximize_box.right) / 2, 50 + 15);
    pump();
    EXPECT_TRUE(messages_to(fixed, {WM_SYSCOMMAND}).empty());
    EXPECT_FALSE(IsZoomed(fixed));
}

TEST_F(Caption, BoxCommands) {
    struct Case {
        RECT part;
        WPARAM command;
    } cases[] = {
        {main_parts().minimize_box, SC_MINIMIZE},
        {main_parts().maximize_box, SC_MAXIMIZE},
    };
    for (const Case& c : cases) {
        ShowWindow(main_, SW_RESTORE);
        pump();
        log_.clear();
        POINT at = centre_on_screen(c.part);
        screen().click(at.x, at.y);
        pump();
        auto commands = of(WM_SYSCOMMAND);
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].wParam & 0xFFF0, c.command);
        screen().advance_time(1000);
    }
    EXPECT_TRUE(IsZoomed(main_));
}

TEST_F(Caption, DoubleClickOnTheCaptionMaximisesThenRestores) {
    screen().double_click(400, 115);
    pump();
    EXPECT_TRUE(IsZoomed(main_));
    screen().advance_time(1000);
    RECT r;
    GetWindowRect(main_, &r);
    screen().double_click(400, r.top + 15);
    pump();
    EXPECT_FALSE(IsZoomed(main_));
}

TEST_F(Caption, AltF4ClosesTheTopLevelWindow) {
    HWND edit = child(main_, 0, 0, 100, 20);
    SetFocus(edit);
    screen().chord({VK_MENU, VK_F4});
    pump();
    EXPECT_FALSE(IsWindow(main_));
    auto commands = of(WM_SYSCOMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].hwnd, main_);
    EXPECT_EQ(commands[0].wParam, static_cast<WPARAM>(SC_CLOSE));
    ASSERT_EQ(of(WM_CLOSE).size(), 1u);
}

TEST_F(Caption, CloseRequestFromTheDesktopClosesTheWindow) {
    plat::Event close;
    close.type = plat::EventType::CloseRequested;
    close.surface = plat::window_from_handle(main_)->surface_id;
    plat::push_input_event(close);
    pump();
    EXPECT_FALSE(IsWindow(main_));
    EXPECT_EQ(of(WM_CLOSE).size(), 1u);
}

TEST_F(Caption, CloseRequestForADisabledOwnerGoesToItsPopup) {
    HWND dialog = top_level("Dialog", 200, 200, main_);
    EnableWindow(main_, FALSE);
    log_.clear();
    plat::Event close;
    close.type = plat::EventType::CloseRequested;
    close.surface = plat::window_from_handle(main_)->surface_id;
    plat::push_input_event(close);
    pump();
    EXPECT_TRUE(IsWindow(main_));
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_TRUE(messages_to(main_, {WM_SYSCOMMAND, WM_CLOSE}).empty());
}

TEST_F(Caption, DraggingTheCaptionMovesTheWindowExactly) {
    struct Case {
        POINT delta;
    } cases[] = {{{200, 100}}, {{-50, -30}}, {{1, 0}}};
    for (const Case& c : cases) {
        RECT before;
        GetWindowRect(main_, &before);
        POINT grab{before.left + 300, before.top + 15};
        screen().move_mouse(grab.x, grab.y);
        screen().press();
        screen().move_mouse(grab.x + c.delta.x / 2, grab.y + c.delta.y / 2);
        screen().move_mouse(grab.x + c.delta.x, grab.y + c.delta.y);
        screen().release();
        pump();
        RECT after;
        GetWindowRect(main_, &after);
        EXPECT_EQ(after.left, before.left + c.delta.x);
        EXPECT_EQ(after.top, before.top + c.delta.y);
        EXPECT_EQ(after.right - after.left, 800);
        EXPECT_EQ(screen().window_rect(main_).left, after.left) << "the surface moved too";
        EXPECT_EQ(GetCapture(), nullptr);
        screen().advance_time(1000);
    }
}

TEST_F(Caption, MaximisedWindowDoesNotMove) {
    ShowWindow(main_, SW_MAXIMIZE);
    pump();
    RECT before;
    GetWindowRect(main_, &before);
    screen().move_mouse(400, before.top + 15);
    screen().press();
    screen().move_mouse(500, before.top + 115);
    screen().release();
    pump();
    RECT after;
    GetWindowRect(main_, &after);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
}

TEST_F(WindowText, GetTextCopiesBoundedAndTerminated) {
    SetWindowTextA(main_, "Vandrell");
    struct Case {
        WPARAM size;
        LRESULT copied;
        const char* text;
    } cases[] = {{0, 0, "@@@@@@@@@@@"}, {1, 0, ""}, {8, 7, "Vandrel"}, {9, 8, "Vandrell"}, {12, 8, "Vandrell"}};
    for (const Case& c : cases) {
        char buffer[12];
        std::memset(buffer, '@', sizeof buffer - 1);
        buffer[11] = '\0';
        EXPECT_EQ(SendMessageA(main_, WM_GETTEXT, c.size, reinterpret_cast<LPARAM>(buffer)), c.copied) << c.size;
        EXPECT_STREQ(buffer, c.text) << c.size;
        for (size_t i = c.size; i < 11; ++i)
            EXPECT_EQ(buffer[i], '@') << "wrote past the buffer for size " << c.size;
    }
    EXPECT_EQ(SendMessageA(main_, WM_GETTEXTLENGTH, 0, 0), 8);
    EXPECT_EQ(plat::headless_backend()->title_of(plat::window_from_handle(main_)->surface_id), "Vandrell");
}

TEST_F(WindowText, TitleReachesTheDesktopAsUtf8) {
    SetWindowTextA(main_, "Caf\xE9");
    EXPECT_EQ(plat::headless_backend()->title_of(plat::window_from_handle(main_)->surface_id), "Caf\xC3\xA9");
}

// Counts the cursor changes the backend is asked for.
class CountingBackend : public plat::HeadlessBackend {
public:
    using HeadlessBackend::HeadlessBackend;
    void set_cursor(plat::CursorShape shape) override {
        ++changes;
        HeadlessBackend::set_cursor(shape);
    }
    int changes = 0;
};

TEST_F(Cursor, SharedHandlesPerShape) {
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    EXPECT_NE(arrow, nullptr);
    EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), arrow);
    LPCSTR names[] = {IDC_IBEAM,    IDC_WAIT,     IDC_CROSS,   IDC_SIZEWE, IDC_SIZENS,
                      IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZEALL, IDC_NO,     IDC_HAND};
    for (LPCSTR name : names) {
        HCURSOR cursor = LoadCursorA(nullptr, name);
        EXPECT_NE(cursor, nullptr);
        EXPECT_NE(cursor, arrow);
    }
    EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(1)), nullptr);
    EXPECT_EQ(LoadCursorA(GetModuleHandleA(nullptr), IDC_ARROW), nullptr);
    EXPECT_EQ(LoadCursorA(GetModuleHandleA(nullptr), "Mine"), nullptr);
}

TEST_F(Cursor, SetCursorReachesTheBackendOnlyWhenTheShapeChanges) {
    auto counting = std::make_unique<CountingBackend>(1024, 768);
    CountingBackend* backend = counting.get();
    std::string error;
    counting->open(error);
    plat::set_backend(std::move(counting));
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    HCURSOR size = LoadCursorA(nullptr, IDC_SIZEWE);
    HCURSOR previous = SetCursor(arrow);
    int base = backend->changes;
    EXPECT_EQ(SetCursor(arrow), arrow);
    EXPECT_EQ(SetCursor(arrow), arrow);
    EXPECT_EQ(backend->changes, base);
    EXPECT_EQ(SetCursor(size), arrow);
    EXPECT_EQ(backend->changes, base + 1);
    EXPECT_EQ(backend->cursor(), plat::CursorShape::SizeWE);
    SetCursor(size);
    EXPECT_EQ(backend->changes, base + 1);
    EXPECT_EQ(GetCursor(), size);
    (void)previous;
}

TEST_F(Cursor, SetCursorAsksTheParentFirst) {
    HWND inner = child(main_, 0, 0, 100, 100);
    HCURSOR size = LoadCursorA(nullptr, IDC_SIZEWE);
    SetCursor(size);
    answers_.set_cursor[main_] = TRUE;  // the parent takes care of it
    log_.clear();
    screen().move_mouse(kMainClient.x + 10, kMainClient.y + 10);
    pump();
    auto asks = of(WM_SETCURSOR);
    ASSERT_EQ(asks.size(), 2u);
    EXPECT_EQ(asks[0].hwnd, inner);
    EXPECT_EQ(asks[1].hwnd, main_);
    EXPECT_EQ(reinterpret_cast<HWND>(asks[1].wParam), inner);
    EXPECT_EQ(LOWORD(asks[1].lParam), HTCLIENT);
    EXPECT_EQ(HIWORD(asks[1].lParam), WM_MOUSEMOVE);
    EXPECT_EQ(GetCursor(), size) << "the parent said it set the cursor; the child's class cursor stays unset";
    answers_.set_cursor.clear();
    screen().move_mouse(kMainClient.x + 11, kMainClient.y + 10);
    pump();
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW)) << "the class cursor";
}

TEST_F(Cursor, EachWindowShowsItsClassCursor) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = LoggingProc;
    wc.hCursor = LoadCursorA(nullptr, IDC_IBEAM);
    wc.lpszClassName = "Text";
    RegisterClassExA(&wc);
    child(main_, 0, 0, 100, 100, "Text");
    struct Case {
        POINT screen;
        LPCSTR cursor;
    } cases[] = {
        {{kMainClient.x + 50, kMainClient.y + 50}, IDC_IBEAM},   // the child's class cursor
        {{kMainClient.x + 300, kMainClient.y + 50}, IDC_ARROW},  // the main window's
        {{400, 115}, IDC_ARROW},                                 // the caption
    };
    for (const Case& c : cases) {
        SetCursor(LoadCursorA(nullptr, IDC_WAIT));
        screen().move_mouse(c.screen.x, c.screen.y);
        pump();
        EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, c.cursor)) << c.screen.x;
    }
}

}  // namespace
}  // namespace input_test
