// Keys to the focus window, the system keys, lParam bits, focus and activation messages.
#include "backends/headless/headless_backend.h"
#include "input_fixture.h"

namespace input_test {
namespace {

using Keyboard = InputTest;

void SurfaceIdCheck(HWND hwnd) {
    plat::SurfaceId id = plat::window_from_handle(hwnd)->surface_id;
    EXPECT_EQ(plat::headless_backend()->focused_surface(), id);
    EXPECT_EQ(plat::headless_backend()->stacking().back(), id);
}
using Focus = InputTest;

constexpr DWORD kPrevious = 1u << 30, kTransition = 1u << 31, kContext = 1u << 29, kExtended = 1u << 24;

TEST_F(Keyboard, KeysGoToTheFocusWindow) {
    HWND edit = child(main_, 0, 0, 100, 20);
    SetFocus(edit);
    log_.clear();
    screen().key('A', "a");
    pump();
    EXPECT_EQ(messages_to(edit, {WM_KEYDOWN, WM_CHAR, WM_KEYUP}), (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
    EXPECT_TRUE(messages_to(main_, {WM_KEYDOWN, WM_KEYUP}).empty());
    EXPECT_EQ(of(WM_CHAR)[0].wParam, static_cast<WPARAM>('a'));
}

TEST_F(Keyboard, MessageKindAndLParamBits) {
    HWND edit = child(main_, 0, 0, 100, 20);
    SetFocus(edit);
    struct Case {
        const char* name;
        std::vector<UINT> held;  // down before the key, up after it
        UINT vk;
        UINT down_msg, up_msg;
        DWORD down_bits, up_bits;  // bits 24..31 of lParam
    } cases[] = {
        {"plain", {}, 'B', WM_KEYDOWN, WM_KEYUP, 0, kPrevious | kTransition},
        {"with Alt", {VK_MENU}, 'B', WM_SYSKEYDOWN, WM_SYSKEYUP, kContext, kContext | kPrevious | kTransition},
        {"Ctrl and Alt",
         {VK_CONTROL, VK_MENU},
         'B',
         WM_KEYDOWN,
         WM_KEYUP,
         kContext,
         kContext | kPrevious | kTransition},
        {"F10", {}, VK_F10, WM_SYSKEYDOWN, WM_SYSKEYUP, 0, kPrevious | kTransition},
        {"arrow", {}, VK_LEFT, WM_KEYDOWN, WM_KEYUP, kExtended, kExtended | kPrevious | kTransition},
    };
    for (const Case& c : cases) {
        for (UINT vk : c.held)
            screen().key_down(vk);
        pump();
        log_.clear();
        screen().key(c.vk, "");
        pump();
        std::vector<Logged> keys;
        for (const Logged& l : log_) {
            if (l.wParam == c.vk && (l.msg >= WM_KEYFIRST && l.msg <= WM_KEYLAST) && l.msg != WM_CHAR &&
                l.msg != WM_SYSCHAR)
                keys.push_back(l);
        }
        ASSERT_EQ(keys.size(), 2u) << c.name;
        EXPECT_EQ(keys[0].hwnd, edit) << c.name;
        EXPECT_EQ(keys[0].msg, c.down_msg) << c.name;
        EXPECT_EQ(keys[1].msg, c.up_msg) << c.name;
        EXPECT_EQ(static_cast<DWORD>(keys[0].lParam) & 0xFF00FFFFu, 1u | c.down_bits) << c.name;
        EXPECT_EQ(static_cast<DWORD>(keys[1].lParam) & 0xFF00FFFFu, 1u | c.up_bits) << c.name;
        for (auto it = c.held.rbegin(); it != c.held.rend(); ++it)
            screen().key_up(*it);
        pump();
    }
}

TEST_F(Keyboard, AutoRepeatKeepsThePreviousStateBit) {
    SetFocus(main_);
    screen().key_down('C');
    screen().key_down('C');
    screen().key_down('C');
    screen().key_up('C');
    pump();
    auto downs = of(WM_KEYDOWN);
    ASSERT_EQ(downs.size(), 3u);
    EXPECT_EQ(static_cast<DWORD>(downs[0].lParam) & kPrevious, 0u);
    EXPECT_EQ(static_cast<DWORD>(downs[1].lParam) & kPrevious, kPrevious);
    EXPECT_EQ(static_cast<DWORD>(downs[2].lParam) & kPrevious, kPrevious);
}

TEST_F(Keyboard, WithoutFocusKeysReachTheActiveWindowAsSystemKeys) {
    SetFocus(nullptr);
    ASSERT_EQ(GetActiveWindow(), main_);
    screen().key('D', "d");
    pump();
    EXPECT_EQ(messages_to(main_, {WM_KEYDOWN, WM_SYSKEYDOWN, WM_SYSKEYUP}),
              (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSKEYUP}));
}

TEST_F(Keyboard, KeyStateFollowsTheKeysAndButtons) {
    EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
    screen().key_down(VK_SHIFT);
    screen().move_mouse(kMainClient.x + 5, kMainClient.y + 5);
    screen().press(1);
    pump();
    EXPECT_TRUE(GetKeyState(VK_SHIFT) & 0x8000);
    EXPECT_TRUE(GetAsyncKeyState(VK_LBUTTON) & 0x8000);
    screen().release(1);
    screen().key_up(VK_SHIFT);
    screen().key(VK_CAPITAL);
    pump();
    EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
    EXPECT_EQ(GetKeyState(VK_LBUTTON), 0);
    EXPECT_EQ(GetKeyState(VK_CAPITAL), 1) << "Caps Lock is on and up";
}

TEST_F(Keyboard, TextWithoutAKeyArrivesAsPacket) {
    SetFocus(main_);
    plat::Event text;
    text.type = plat::EventType::Text;
    text.text = "\xC3\xA9";  // é
    plat::push_input_event(text);
    pump();
    auto downs = of(WM_KEYDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].wParam, static_cast<WPARAM>(VK_PACKET));
    auto chars = of(WM_CHAR);
    ASSERT_EQ(chars.size(), 1u);
    EXPECT_EQ(chars[0].wParam, 0xE9u);
}

TEST_F(Focus, SetFocusSendsKillThenSetWithTheOtherHandles) {
    HWND a = child(main_, 0, 0, 10, 10);
    HWND b = child(main_, 20, 0, 10, 10);
    SetFocus(a);
    log_.clear();
    EXPECT_EQ(SetFocus(b), a);
    EXPECT_EQ(GetFocus(), b);
    ASSERT_EQ(log_.size(), 2u);
    EXPECT_EQ(log_[0].hwnd, a);
    EXPECT_EQ(log_[0].msg, static_cast<UINT>(WM_KILLFOCUS));
    EXPECT_EQ(reinterpret_cast<HWND>(log_[0].wParam), b);
    EXPECT_EQ(log_[1].hwnd, b);
    EXPECT_EQ(log_[1].msg, static_cast<UINT>(WM_SETFOCUS));
    EXPECT_EQ(reinterpret_cast<HWND>(log_[1].wParam), a);
}

TEST_F(Focus, NullDisabledAndStaleHandles) {
    HWND a = child(main_, 0, 0, 10, 10);
    HWND off = child(main_, 20, 0, 10, 10);
    EnableWindow(off, FALSE);
    SetFocus(a);
    EXPECT_EQ(SetFocus(off), a);
    EXPECT_EQ(GetFocus(), nullptr) << "a disabled window clears the focus";
    SetFocus(a);
    EXPECT_EQ(SetFocus(nullptr), a);
    EXPECT_EQ(GetFocus(), nullptr);
    SetFocus(a);
    HWND gone = child(main_, 40, 0, 10, 10);
    DestroyWindow(gone);
    EXPECT_EQ(SetFocus(gone), nullptr);
    EXPECT_EQ(GetFocus(), a);
    DestroyWindow(a);
    EXPECT_EQ(GetFocus(), nullptr) << "a dying window takes the focus with it";
}

TEST_F(Focus, FocusIntoAnInactiveWindowActivatesIt) {
    HWND other = top_level("Other", 0, 0);
    HWND inner = child(main_, 0, 0, 10, 10);
    ASSERT_EQ(GetActiveWindow(), other);
    log_.clear();
    EXPECT_EQ(SetFocus(inner), other);
    EXPECT_EQ(GetActiveWindow(), main_);
    EXPECT_EQ(GetFocus(), inner);
    EXPECT_EQ(messages_to(other, {WM_KILLFOCUS}).size(), 1u);
}

TEST_F(Focus, SetForegroundWindowActivatesRaisesAndFocusesTheSurface) {
    HWND other = top_level("Other", 0, 0);
    ASSERT_EQ(GetActiveWindow(), other);
    EXPECT_TRUE(SetForegroundWindow(main_));
    EXPECT_EQ(GetForegroundWindow(), main_);
    SurfaceIdCheck(main_);
}

TEST_F(Focus, ReactivationRestoresTheFocusedChild) {
    HWND a = child(main_, 0, 0, 10, 10);
    SetFocus(a);
    HWND other = top_level("Other", 0, 0);
    ASSERT_EQ(GetActiveWindow(), other);
    EXPECT_EQ(GetFocus(), other) << "an activated window without a focused child takes the focus";
    SetActiveWindow(main_);
    EXPECT_EQ(GetFocus(), a);
}

TEST_F(Focus, ActivationMessagesCarryTheOtherWindow) {
    HWND other = top_level("Other", 0, 0);
    log_.clear();
    EXPECT_EQ(SetActiveWindow(main_), other);
    auto activates = of(WM_ACTIVATE);
    ASSERT_EQ(activates.size(), 2u);
    EXPECT_EQ(activates[0].hwnd, other);
    EXPECT_EQ(LOWORD(activates[0].wParam), WA_INACTIVE);
    EXPECT_EQ(reinterpret_cast<HWND>(activates[0].lParam), main_);
    EXPECT_EQ(activates[1].hwnd, main_);
    EXPECT_EQ(LOWORD(activates[1].wParam), WA_ACTIVE);
    EXPECT_EQ(reinterpret_cast<HWND>(activates[1].lParam), other);
    auto ncs = of(WM_NCACTIVATE);
    ASSERT_EQ(ncs.size(), 2u);
    EXPECT_EQ(ncs[0].hwnd, other);
    EXPECT_EQ(ncs[0].wParam, static_cast<WPARAM>(FALSE));
    EXPECT_EQ(ncs[1].wParam, static_cast<WPARAM>(TRUE));
}

TEST_F(Focus, ClickActivatesAnInactiveWindowUnlessItSaysNo) {
    struct Case {
        LRESULT answer;
        bool activates;
        bool click_arrives;
    } cases[] = {
        {MA_ACTIVATE, true, true},
        {MA_ACTIVATEANDEAT, true, false},
        {MA_NOACTIVATE, false, true},
        {MA_NOACTIVATEANDEAT, false, false},
    };
    for (const Case& c : cases) {
        HWND other = top_level("Other", 0, 0);
        SetActiveWindow(main_);
        answers_.mouse_activate[other] = c.answer;
        log_.clear();
        screen().click(50, 50);
        pump();
        EXPECT_EQ(GetActiveWindow() == other, c.activates) << c.answer;
        EXPECT_EQ(messages_to(other, {WM_MOUSEACTIVATE}).size(), 1u);
        EXPECT_EQ(messages_to(other, {WM_LBUTTONDOWN}).size(), c.click_arrives ? 1u : 0u) << c.answer;
        if (c.activates) {
            auto activates = of(WM_ACTIVATE);
            ASSERT_FALSE(activates.empty());
            EXPECT_EQ(LOWORD(activates.back().wParam), WA_CLICKACTIVE);
        }
        DestroyWindow(other);
        screen().advance_time(1000);
        pump();
    }
}

TEST_F(Focus, DestroyingTheActiveWindowActivatesItsOwner) {
    HWND dialog = top_level("Dialog", 200, 200, main_);
    ASSERT_EQ(GetActiveWindow(), dialog);
    DestroyWindow(dialog);
    EXPECT_EQ(GetActiveWindow(), main_);
}

TEST_F(Focus, HidingTheActiveWindowActivatesItsOwner) {
    HWND dialog = top_level("Dialog", 200, 200, main_);
    HWND inner = child(dialog, 0, 0, 10, 10);
    SetFocus(inner);
    SetCapture(inner);
    log_.clear();
    ShowWindow(dialog, SW_HIDE);
    EXPECT_EQ(GetActiveWindow(), main_);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_NE(GetFocus(), inner);
    auto activates = of(WM_ACTIVATE);
    ASSERT_EQ(activates.size(), 2u);
    EXPECT_EQ(activates[0].hwnd, dialog);
    EXPECT_EQ(LOWORD(activates[0].wParam), WA_INACTIVE);
    ShowWindow(dialog, SW_SHOW);
    EXPECT_EQ(GetActiveWindow(), dialog);
    EXPECT_EQ(GetFocus(), inner) << "the dialog's focused child comes back with it";
}

TEST_F(Focus, DisabledWindowIsNeverActivated) {
    HWND other = top_level("Other", 0, 0);
    EnableWindow(main_, FALSE);
    EXPECT_EQ(SetActiveWindow(main_), other);
    EXPECT_EQ(GetActiveWindow(), other);
}

TEST_F(Focus, DeactivationTakesTheCaptureAway) {
    HWND a = child(main_, 0, 0, 10, 10);
    SetCapture(a);
    log_.clear();
    top_level("Other", 0, 0);
    EXPECT_EQ(GetCapture(), nullptr);
    auto changed = of(WM_CAPTURECHANGED);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].hwnd, a);
}

TEST_F(Focus, SetCaptureReturnsThePreviousAndTellsTheLoser) {
    HWND a = child(main_, 0, 0, 10, 10);
    HWND b = child(main_, 20, 0, 10, 10);
    EXPECT_EQ(SetCapture(a), nullptr);
    EXPECT_EQ(SetCapture(b), a);
    auto changed = of(WM_CAPTURECHANGED);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].hwnd, a);
    EXPECT_EQ(reinterpret_cast<HWND>(changed[0].lParam), b);
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(of(WM_CAPTURECHANGED).size(), 2u);
    EXPECT_EQ(SetCapture(reinterpret_cast<HWND>(0x12345)), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(Focus, DesktopFocusLossDeactivatesAndReleasesKeys) {
    screen().key_down(VK_SHIFT);
    pump();
    ASSERT_TRUE(GetKeyState(VK_SHIFT) & 0x8000);
    plat::Event lost;
    lost.type = plat::EventType::FocusLost;
    lost.surface = plat::window_from_handle(main_)->surface_id;
    plat::push_input_event(lost);
    pump();
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
    plat::Event gained = lost;
    gained.type = plat::EventType::FocusGained;
    plat::push_input_event(gained);
    pump();
    EXPECT_EQ(GetActiveWindow(), main_);
}

// WM_ACTIVATEAPP goes to every top-level window when the program as a whole gains or loses the
// activation, in the native order: before the activated window's WM_NCACTIVATE, and after the
// deactivated one's WM_ACTIVATE, before its focus goes. A switch between its own windows sends none.
TEST_F(Focus, ActivateAppWhenTheProgramsActivationChanges) {
    HWND other = top_level("Other", 300, 300);
    log_.clear();
    SetActiveWindow(main_);
    EXPECT_TRUE(of(WM_ACTIVATEAPP).empty()) << "a switch between the program's own windows";

    plat::Event lost;
    lost.type = plat::EventType::FocusLost;
    lost.surface = plat::window_from_handle(main_)->surface_id;
    log_.clear();
    plat::push_input_event(lost);
    pump();
    std::vector<UINT> leaving = {WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS};
    EXPECT_EQ(messages_to(main_, leaving), leaving);
    for (HWND top : {main_, other}) {
        std::vector<Logged> told;
        for (const Logged& l : of(WM_ACTIVATEAPP)) {
            if (l.hwnd == top) told.push_back(l);
        }
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].wParam, static_cast<WPARAM>(FALSE));
    }

    plat::Event gained = lost;
    gained.type = plat::EventType::FocusGained;
    log_.clear();
    plat::push_input_event(gained);
    pump();
    std::vector<UINT> coming = {WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS};
    EXPECT_EQ(messages_to(main_, coming), coming);
    ASSERT_EQ(of(WM_ACTIVATEAPP).size(), 2u);
    for (const Logged& l : of(WM_ACTIVATEAPP))
        EXPECT_EQ(l.wParam, static_cast<WPARAM>(TRUE));
}

TEST_F(Focus, ClosingTheProgramsLastActiveWindowTellsTheRestItIsInactive) {
    // A hidden window of the program that cannot take the activation over.
    HWND hidden = CreateWindowExA(0, "Logging", "", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr, nullptr, nullptr);
    log_.clear();
    DestroyWindow(main_);
    std::vector<Logged> told = of(WM_ACTIVATEAPP);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].hwnd, hidden);
    EXPECT_EQ(told[0].wParam, static_cast<WPARAM>(FALSE));
    EXPECT_EQ(GetActiveWindow(), nullptr);
}

// EnableWindow(FALSE) sends WM_CANCELMODE before WM_ENABLE; whatever the window does with it,
// the capture held by it or by one of its children goes.
TEST_F(Focus, DisablingCancelsTheModesFirstAndTakesTheCapture) {
    HWND kid = child(main_, 10, 10, 50, 50);
    struct Case {
        const char* name;
        HWND holder;
        bool procedure_answers;
    };
    const Case cases[] = {
        {"window, DefWindowProcA", main_, false},
        {"window, answered itself", main_, true},
        {"child, DefWindowProcA", kid, false},
        {"child, answered itself", kid, true},
    };
    for (const Case& c : cases) {
        if (c.procedure_answers) answers_.any_window[WM_CANCELMODE] = 0;
        SetCapture(c.holder);
        log_.clear();
        EXPECT_FALSE(EnableWindow(main_, FALSE)) << c.name;
        EXPECT_EQ(messages_to(main_, {WM_CANCELMODE, WM_ENABLE}), (std::vector<UINT>{WM_CANCELMODE, WM_ENABLE}))
            << c.name;
        EXPECT_EQ(GetCapture(), nullptr) << c.name;
        EXPECT_EQ(messages_to(c.holder, {WM_CAPTURECHANGED}).size(), 1u) << c.name;
        log_.clear();
        EXPECT_TRUE(EnableWindow(main_, TRUE)) << c.name;
        EXPECT_EQ(messages_to(main_, {WM_CANCELMODE, WM_ENABLE}), std::vector<UINT>{WM_ENABLE}) << c.name;
        answers_.any_window.clear();
    }
}

TEST_F(Focus, DefWindowProcReleasesTheCaptureOnCancelMode) {
    SetCapture(main_);
    SendMessageA(main_, WM_CANCELMODE, 0, 0);
    EXPECT_EQ(GetCapture(), nullptr);
    answers_.any_window[WM_CANCELMODE] = 0;
    SetCapture(main_);
    SendMessageA(main_, WM_CANCELMODE, 0, 0);
    EXPECT_EQ(GetCapture(), main_) << "a procedure that answers it keeps its capture";
    ReleaseCapture();
}

}  // namespace
}  // namespace input_test
