// The simulated button focus, the keys the main window handles and the two commands.
#include <vector>

#include "case_name.h"
#include "program_fixture.h"

namespace {

using plat::testing::run_winmain;

const char kDialogTitle[] = "RGB Values";

enum class Outcome { Running, DialogOpen, Closed };

struct KeyCase {
    const char* name;
    std::vector<Step> inputs;
    Outcome outcome;
    HWND* focus;  // the button expected to show the focus look while running
};

Step Key(UINT vk) {
    return [=](Screen& s) { s.key(vk); };
}
Step ClickButton(HWND* button) {
    return [=](Screen& s) {
        Box b = ChildBox(*button);
        ClickInClient(s, b.x + b.width / 2, b.y + b.height / 2);
    };
}
Step Command(WPARAM wParam, HWND* source) {
    return [=](Screen&) { PostMessageA(g_hMainWnd, WM_COMMAND, wParam, (LPARAM)*source); };
}

// A press on a button, slid off before the release: the button keeps the real focus, no click.
Step PressAndSlideOff(HWND* button) {
    return [=](Screen& s) {
        Box b = ChildBox(*button);
        MoveInClient(s, b.x + b.width / 2, b.y + b.height / 2);
        s.press(1);
        MoveInClient(s, 300, 40);
        s.release(1);
    };
}

HWND g_noButton = NULL;  // the source of a command that comes from neither button

const KeyCase kKeyCases[] = {
    {"return_at_start_up_opens_the_dialog", {Key(VK_RETURN)}, Outcome::DialogOpen, &g_hColorButton},
    {"tab_then_return_closes", {Key(VK_TAB), Key(VK_RETURN)}, Outcome::Closed, nullptr},
    {"tab_moves_the_look_to_close", {Key(VK_TAB)}, Outcome::Running, &g_hCloseButton},
    {"two_tabs_bring_it_back", {Key(VK_TAB), Key(VK_TAB)}, Outcome::Running, &g_hColorButton},
    {"three_tabs", {Key(VK_TAB), Key(VK_TAB), Key(VK_TAB)}, Outcome::Running, &g_hCloseButton},
    {"shift_tab_moves_the_same_way",
     {[](Screen& s) {
         s.chord({VK_SHIFT, VK_TAB});
     }},
     Outcome::Running,
     &g_hCloseButton},
    {"auto_repeat_moves_once_per_key_down",
     {[](Screen& s) {
         s.key_down(VK_TAB);
         s.key_down(VK_TAB);
         s.key_down(VK_TAB);
         s.key_up(VK_TAB);
     }},
     Outcome::Running,
     &g_hCloseButton},
    {"arrows_escape_and_letters_do_nothing",
     {Key(VK_LEFT), Key(VK_RIGHT), Key(VK_UP), Key(VK_DOWN), Key(VK_ESCAPE), Key(VK_SPACE), Key('A')},
     Outcome::Running,
     &g_hColorButton},
    {"clicking_close_closes", {ClickButton(&g_hCloseButton)}, Outcome::Closed, nullptr},
    {"clicking_the_color_button_opens_the_dialog", {ClickButton(&g_hColorButton)}, Outcome::DialogOpen, nullptr},
    {"close_command_with_any_notification_closes",
     {Command(MAKEWPARAM(0, 5), &g_hCloseButton)},
     Outcome::Closed,
     nullptr},
    {"command_from_elsewhere_does_nothing", {Command(MAKEWPARAM(7, 0), &g_hHeader)}, Outcome::Running, &g_hColorButton},
    {"command_without_source_does_nothing",
     {Command(MAKEWPARAM(0, 0), &g_noButton)},
     Outcome::Running,
     &g_hColorButton},
    // While the Close button has the real focus, Tab goes to it and not to the main window.
    {"real_focus_on_a_button_takes_the_keys",
     {PressAndSlideOff(&g_hCloseButton), Key(VK_TAB)},
     Outcome::Running,
     &g_hColorButton},
};

class KeyTest : public ProgramTest, public ::testing::WithParamInterface<KeyCase> {};

void ExpectOutcome(const KeyCase& c, Screen& s) {
    HWND dialog = s.find_window(kDialogTitle);
    EXPECT_EQ(dialog != NULL, c.outcome == Outcome::DialogOpen);
    if (c.focus == nullptr) return;
    EXPECT_EQ(g_hFocusButton, *c.focus);
    // A button holding the real focus draws its own look, whatever the program says.
    if (dialog != NULL || GetFocus() == g_hCloseButton || GetFocus() == g_hColorButton) return;
    HWND other = *c.focus == g_hColorButton ? g_hCloseButton : g_hColorButton;
    EXPECT_TRUE(ShowsFocusLook(s, *c.focus));
    EXPECT_FALSE(ShowsFocusLook(s, other));
}

TEST_P(KeyTest, ActsAsThePersonAsked) {
    const KeyCase& c = GetParam();
    std::vector<Step> steps = c.inputs;
    // A closed program waits no more, so the look at the outcome would never run.
    if (c.outcome != Outcome::Closed) steps.push_back([&c](Screen& s) { ExpectOutcome(c, s); });
    RunResult result = run_winmain(steps);
    if (c.outcome == Outcome::Closed) {
        EXPECT_TRUE(QuitWith(result, 0));
        EXPECT_FALSE(IsWindow(g_hMainWnd));
        EXPECT_EQ(g_hHeaderBrush, nullptr);
    } else {
        EXPECT_TRUE(StepsRanOut(result));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyTest, ::testing::ValuesIn(kKeyCases), CaseName<KeyCase>);

// Two Tabs leave the buttons looking exactly as at start-up.
TEST_F(ProgramTest, TwoTabsRestoreTheButtonsPixelForPixel) {
    std::string color, close;
    EXPECT_TRUE(StepsRanOut(run_winmain({[&](Screen& s) {
                                             color = Snapshot(s, g_hColorButton);
                                             close = Snapshot(s, g_hCloseButton);
                                         },
                                         Key(VK_TAB),
                                         [&](Screen& s) {
                                             EXPECT_NE(Snapshot(s, g_hColorButton), color);
                                             EXPECT_NE(Snapshot(s, g_hCloseButton), close);
                                         },
                                         Key(VK_TAB),
                                         [&](Screen& s) {
                                             EXPECT_EQ(Snapshot(s, g_hColorButton), color);
                                             EXPECT_EQ(Snapshot(s, g_hCloseButton), close);
                                         }})));
}

// Return on a disabled focus button does nothing.
TEST_F(ProgramTest, ReturnOnADisabledButtonDoesNothing) {
    RunResult result = run_winmain({[](Screen&) { EnableWindow(g_hColorButton, FALSE); }, Key(VK_RETURN),
                                    [](Screen& s) { EXPECT_EQ(s.find_window(kDialogTitle), nullptr); }});
    EXPECT_TRUE(StepsRanOut(result));
}

// The dialog is modal: while it is open the main window takes no input, but still repaints.
TEST_F(ProgramTest, DialogIsModalWhileTheMainWindowStillRepaints) {
    EXPECT_TRUE(StepsRanOut(run_winmain({Key(VK_RETURN),
                                         [](Screen& s) {
                                             ASSERT_NE(s.find_window(kDialogTitle), nullptr);
                                             EXPECT_FALSE(IsWindowEnabled(g_hMainWnd));
                                             EXPECT_EQ(WindowText(g_hHeader), kDialogHeader);
                                             ClickButton (&g_hCloseButton)(s);
                                         },
                                         [](Screen& s) {
                                             EXPECT_TRUE(IsWindow(g_hMainWnd));
                                             EXPECT_NE(s.find_window(kDialogTitle), nullptr);
                                             EXPECT_EQ(ClientPixel(s, 50, 500), kDefaultMain);
                                         }})));
}

}  // namespace
