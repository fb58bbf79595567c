// The single-line "Edit" control: its text model (editing, selections, word moves, limits), then
// on the headless screen: typing, reading the text back into buffers of every size, the
// clipboard, notifications, the caret, the mouse and what the field shows.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "backends/backend.h"
#include "control_fixture.h"
#include "controls/control_procs.h"
#include "controls/edit_model.h"
#include "controls/menu_geometry.h"
#include "core/window_manager.h"
#include "gdi/font.h"
#include "test_output.h"

namespace {

using controls_test::ControlTest;
using plat::controls::CaretMove;
using plat::controls::EditModel;
using plat::controls::EditOutcome;

// --- The model --------------------------------------------------------------------------------

struct ModelCase {
    const char* name;
    const char* text;
    long sel_start, sel_end;  // EM_SETSEL form, applied after the text is set
    std::function<EditOutcome(EditModel&)> action;
    const char* expected_text;
    size_t expected_anchor, expected_caret;
    bool changed;
};

EditOutcome none() {
    return {};
}

EditOutcome type(EditModel& m, const char* text) {
    EditOutcome all;
    for (const char* p = text; *p; ++p) {
        EditOutcome one = m.replace_selection(std::string_view(p, 1));
        all.changed |= one.changed;
        all.refused |= one.refused;
    }
    return all;
}

EditOutcome move(EditModel& m, CaretMove how, bool extend, int times = 1) {
    for (int i = 0; i < times; ++i)
        m.move(how, extend);
    return none();
}

TEST(EditModel, EditingCases) {
    const ModelCase cases[] = {
        {"typing into empty", "", 0, 0, [](EditModel& m) { return type(m, "abc"); }, "abc", 3, 3, true},
        {"typing in the middle", "ac", 1, 1, [](EditModel& m) { return type(m, "b"); }, "abc", 2, 2, true},
        {"typing replaces the selection", "hello world", 0, 5, [](EditModel& m) { return type(m, "bye"); },
         "bye world", 3, 3, true},
        {"Backspace at the start", "abc", 0, 0, [](EditModel& m) { return m.delete_backward(); }, "abc", 0, 0, false},
        {"Backspace at the end", "abc", 3, 3, [](EditModel& m) { return m.delete_backward(); }, "ab", 2, 2, true},
        {"Backspace removes only the selection", "abcdef", 4, 2, [](EditModel& m) { return m.delete_backward(); },
         "abef", 2, 2, true},
        {"Delete at the end", "abc", 3, 3, [](EditModel& m) { return m.delete_forward(); }, "abc", 3, 3, false},
        {"Delete at the start", "abc", 0, 0, [](EditModel& m) { return m.delete_forward(); }, "bc", 0, 0, true},
        {"Delete removes only the selection", "abcdef", 1, 3, [](EditModel& m) { return m.delete_forward(); },
         "adef", 1, 1, true},
        {"Delete in an empty field", "", 0, 0, [](EditModel& m) { return m.delete_forward(); }, "", 0, 0, false},
        {"Shift+Left twice from the end", "abc", 3, 3, [](EditModel& m) { return move(m, CaretMove::Left, true, 2); },
         "abc", 3, 1, false},
        {"Shift+Home", "abc", 2, 2, [](EditModel& m) { return move(m, CaretMove::Home, true); }, "abc", 2, 0, false},
        {"Shift+End", "abc", 1, 1, [](EditModel& m) { return move(m, CaretMove::End, true); }, "abc", 1, 3, false},
        {"Shift+Right shrinks a backward selection", "abcd", 3, 0,
         [](EditModel& m) { return move(m, CaretMove::Right, true); }, "abcd", 3, 1, false},
        {"Left stops at the selection's start", "abcdef", 2, 5, [](EditModel& m) { return move(m, CaretMove::Left, false); },
         "abcdef", 2, 2, false},
        {"Right stops at the selection's end", "abcdef", 5, 2,
         [](EditModel& m) { return move(m, CaretMove::Right, false); }, "abcdef", 5, 5, false},
        {"Left at the start stays", "ab", 0, 0, [](EditModel& m) { return move(m, CaretMove::Left, false); }, "ab", 0, 0, false},
        {"Right at the end stays", "ab", 2, 2, [](EditModel& m) { return move(m, CaretMove::Right, false); }, "ab", 2, 2, false},
        {"Home drops the selection", "abc", 1, 3, [](EditModel& m) { return move(m, CaretMove::Home, false); }, "abc", 0, 0, false},
        // Ctrl+Right goes to the start of the next word, Ctrl+Left to the start of a word.
        {"Ctrl+Right from the start", "one two  three", 0, 0,
         [](EditModel& m) { return move(m, CaretMove::WordRight, false); }, "one two  three", 4, 4, false},
        {"Ctrl+Right over blanks", "one two  three", 5, 5,
         [](EditModel& m) { return move(m, CaretMove::WordRight, false); }, "one two  three", 9, 9, false},
        {"Ctrl+Right in the last word", "one two  three", 10, 10,
         [](EditModel& m) { return move(m, CaretMove::WordRight, false); }, "one two  three", 14, 14, false},
        {"Ctrl+Left from the end", "one two  three", 14, 14,
         [](EditModel& m) { return move(m, CaretMove::WordLeft, false); }, "one two  three", 9, 9, false},
        {"Ctrl+Left from a word's start", "one two  three", 9, 9,
         [](EditModel& m) { return move(m, CaretMove::WordLeft, false); }, "one two  three", 4, 4, false},
        {"Ctrl+Left inside a word", "one two  three", 6, 6,
         [](EditModel& m) { return move(m, CaretMove::WordLeft, false); }, "one two  three", 4, 4, false},
        {"Ctrl+Shift+Left twice", "one two  three", 14, 14,
         [](EditModel& m) { return move(m, CaretMove::WordLeft, true, 2); }, "one two  three", 14, 4, false},
        {"leading blanks: Ctrl+Left to the start", "  ab", 2, 2,
         [](EditModel& m) { return move(m, CaretMove::WordLeft, false); }, "  ab", 0, 0, false},
        // Double click bounds.
        {"word under the pointer", "one two  three", 0, 0, [](EditModel& m) { m.select_word_at(5); return none(); },
         "one two  three", 4, 7, false},
        {"word's first character", "one two  three", 0, 0, [](EditModel& m) { m.select_word_at(0); return none(); },
         "one two  three", 0, 3, false},
        {"run of blanks", "one two  three", 0, 0, [](EditModel& m) { m.select_word_at(8); return none(); },
         "one two  three", 7, 9, false},
        {"past the last word", "one two  three", 0, 0, [](EditModel& m) { m.select_word_at(14); return none(); },
         "one two  three", 9, 14, false},
        {"empty field", "", 0, 0, [](EditModel& m) { m.select_word_at(0); return none(); }, "", 0, 0, false},
        // EM_SETSEL forms.
        {"0, -1 selects all", "abcd", 0, -1, [](EditModel&) { return none(); }, "abcd", 0, 4, false},
        {"start above end selects backwards", "abcd", 3, 1, [](EditModel&) { return none(); }, "abcd", 3, 1, false},
        {"positions past the end are clamped", "abcd", 2, 99, [](EditModel&) { return none(); }, "abcd", 2, 4, false},
        {"start -1 drops the selection and keeps the caret", "abcd", 1, 3,
         [](EditModel& m) { m.set_selection(-1, 0); return none(); }, "abcd", 3, 3, false},
        // Replacing the selection.
        {"replace with nothing deletes", "abcd", 1, 3, [](EditModel& m) { return m.replace_selection(""); }, "ad", 1, 1, true},
        {"replace without a selection inserts", "ad", 1, 1, [](EditModel& m) { return m.replace_selection("bc"); },
         "abcd", 3, 3, true},
        {"replace nothing with nothing", "ad", 1, 1, [](EditModel& m) { return m.replace_selection(""); }, "ad", 1, 1, false},
        {"set_text puts the caret at the start", "abc", 1, 2, [](EditModel& m) { m.set_text("wxyz"); return none(); },
         "wxyz", 0, 0, false},
    };
    for (const ModelCase& c : cases) {
        EditModel m;
        m.set_text(c.text);
        m.set_selection(c.sel_start, c.sel_end);
        EditOutcome outcome = c.action(m);
        EXPECT_EQ(m.text(), c.expected_text) << c.name;
        EXPECT_EQ(m.anchor(), c.expected_anchor) << c.name;
        EXPECT_EQ(m.caret(), c.expected_caret) << c.name;
        EXPECT_EQ(outcome.changed, c.changed) << c.name;
        EXPECT_FALSE(outcome.refused) << c.name;
    }
}

// One level of undo: what a run of changes leaves after one undo, and after a second.
TEST(EditModel, UndoRestoresTheTextBeforeTheLastChangeAndUndoingAgainRedoes) {
    using plat::controls::EditKind;
    auto typed = [](EditModel& m, const char* text) {
        for (const char* p = text; *p; ++p)
            m.replace_selection(std::string_view(p, 1), EditKind::Typing);
    };
    struct Case {
        const char* name;
        const char* text;
        long sel_start, sel_end;
        std::function<void(EditModel&)> changes;
        const char* after_undo;
        size_t anchor, caret;  // after the undo
        const char* after_redo;
    };
    const Case cases[] = {
        {"typing is one change", "ab", 2, 2, [&](EditModel& m) { typed(m, "cde"); }, "ab", 2, 2, "abcde"},
        {"typing after moving the caret is another", "ab", 2, 2,
         [&](EditModel& m) {
             typed(m, "cd");
             m.move(CaretMove::Home, false);
             typed(m, "x");
         },
         "abcd", 0, 0, "xabcd"},
        {"Backspaces in a row are one change", "abcd", 4, 4,
         [](EditModel& m) {
             m.delete_backward();
             m.delete_backward();
         },
         "abcd", 4, 4, "ab"},
        {"Backspace after typing is another", "", 0, 0,
         [&](EditModel& m) {
             typed(m, "abc");
             m.delete_backward();
         },
         "abc", 3, 3, "ab"},
        {"a deleted selection comes back selected", "hello world", 0, 6, [](EditModel& m) { m.delete_forward(); },
         "hello world", 0, 6, "world"},
        {"a replaced selection comes back selected", "hello world", 6, 11,
         [](EditModel& m) { m.replace_selection("there"); }, "hello world", 6, 11, "hello there"},
        {"a paste is a change of its own", "a", 1, 1,
         [&](EditModel& m) {
             typed(m, "b");
             m.replace_selection("cd");
         },
         "ab", 2, 2, "abcd"},
    };
    for (const Case& c : cases) {
        EditModel m;
        m.set_text(c.text);
        m.set_selection(c.sel_start, c.sel_end);
        EXPECT_FALSE(m.can_undo()) << c.name << ": a text set whole has nothing to undo";
        c.changes(m);
        ASSERT_TRUE(m.can_undo()) << c.name;
        EXPECT_TRUE(m.undo()) << c.name;
        EXPECT_EQ(m.text(), c.after_undo) << c.name;
        EXPECT_EQ(m.anchor(), c.anchor) << c.name;
        EXPECT_EQ(m.caret(), c.caret) << c.name;
        EXPECT_TRUE(m.undo()) << c.name;
        EXPECT_EQ(m.text(), c.after_redo) << c.name;
    }
}

TEST(EditModel, NothingToUndoAfterAnEmptiedBufferARefusedChangeOrANewText) {
    EditModel m;
    m.set_text("abc");
    EXPECT_FALSE(m.undo());
    m.set_limit(3);
    m.set_selection(3, 3);
    m.replace_selection("d", plat::controls::EditKind::Typing);
    EXPECT_FALSE(m.can_undo()) << "a refused character changed nothing";
    m.delete_backward();
    EXPECT_TRUE(m.can_undo());
    m.empty_undo();
    EXPECT_FALSE(m.undo());
    EXPECT_EQ(m.text(), "ab");
    m.delete_backward();
    m.set_text("new");
    EXPECT_FALSE(m.can_undo());
}

TEST(EditModel, CharacterLimitTruncatesInsertionsAndReportsIt) {
    struct Case {
        const char* name;
        size_t limit;
        const char* text;
        long sel_start, sel_end;
        const char* insert;
        const char* expected;
        bool changed, refused;
    };
    const Case cases[] = {
        {"fits", 5, "ab", 2, 2, "cde", "abcde", true, false},
        {"truncated", 4, "ab", 2, 2, "cde", "abcd", true, true},
        {"full: refused", 2, "ab", 2, 2, "c", "ab", false, true},
        {"selection makes room", 3, "abc", 1, 2, "XY", "aXc", true, true},
        {"0 lifts the limit", 0, "ab", 2, 2, "cde", "abcde", true, false},
        {"longer text is kept", 2, "abcd", 4, 4, "", "abcd", false, false},
    };
    for (const Case& c : cases) {
        EditModel m;
        m.set_limit(c.limit);
        m.set_text(c.text);  // not limited
        m.set_selection(c.sel_start, c.sel_end);
        EditOutcome outcome = m.replace_selection(c.insert);
        EXPECT_EQ(m.text(), c.expected) << c.name;
        EXPECT_EQ(outcome.changed, c.changed) << c.name;
        EXPECT_EQ(outcome.refused, c.refused) << c.name;
    }
}

TEST(EditModel, LimitStartsAtTheDefaultAndZeroMeansTheMaximum) {
    EditModel m;
    EXPECT_EQ(m.limit(), 30000u);
    m.set_limit(0);
    EXPECT_EQ(m.limit(), 0x7FFFFFFEu);
}

// A font of 7-pixel characters in a 30-pixel field: four characters fit.
TEST(EditModel, WidthLimitRefusesWhatDoesNotFit) {
    EditModel m;
    m.set_width_limit(30, [](std::string_view t) { return static_cast<int>(t.size()) * 7; });
    EditOutcome typed = type(m, "12345");
    EXPECT_EQ(m.text(), "1234");
    EXPECT_TRUE(typed.changed);
    EXPECT_TRUE(typed.refused);
    m.set_selection(1, 3);
    EditOutcome replaced = m.replace_selection("abc");  // two go out, three would come in
    EXPECT_EQ(m.text(), "1ab4");
    EXPECT_TRUE(replaced.refused);
    m.set_width_limit(0, nullptr);
    m.set_selection(4, 4);
    EXPECT_FALSE(m.replace_selection("56789").refused);
    EXPECT_EQ(m.text(), "1ab456789");
}

// A long paste into a narrow field is cut to what fits with a handful of measurements, not one
// per character: pasting 100,000 characters must not re-measure the text 100,000 times.
TEST(EditModel, WidthLimitCutsALongPasteWithFewMeasurements) {
    EditModel m;
    m.set_limit(0);
    int measurements = 0;
    m.set_width_limit(30, [&](std::string_view t) {
        ++measurements;
        return static_cast<int>(t.size()) * 7;
    });
    m.set_text("1");
    m.set_selection(1, 1);
    EditOutcome pasted = m.replace_selection(std::string(100000, 'x'));
    EXPECT_EQ(m.text(), "1xxx");
    EXPECT_TRUE(pasted.refused);
    EXPECT_LE(measurements, 20);
}

TEST(EditPositionAt, NearestEdgeWins) {
    const std::vector<int> edges{0, 6, 12, 20};
    const std::pair<int, size_t> cases[] = {{-5, 0}, {0, 0},  {2, 0},  {3, 1},  {6, 1}, {8, 1},
                                            {9, 2},  {15, 2}, {16, 3}, {20, 3}, {99, 3}};
    for (auto [x, expected] : cases)
        EXPECT_EQ(plat::controls::edit_position_at(edges, x), expected) << "x " << x;
    EXPECT_EQ(plat::controls::edit_position_at({0}, 10), 0u);
}

TEST(EditScrollForCaret, KeepsTheCaretInTheView) {
    struct Case {
        int scroll, caret_x, view, text_width, expected;
    };
    const Case cases[] = {
        {0, 10, 100, 50, 0},       // visible: unchanged
        {0, 100, 100, 200, 26},    // past the right edge: a quarter of the view in
        {60, 40, 100, 200, 15},    // past the left edge
        {60, 10, 100, 200, 0},     // never below 0
        {150, 120, 100, 120, 21},  // text shrank: no room left past its end
        {0, 0, 0, 0, 0},           // no view at all
    };
    for (const Case& c : cases) {
        int scroll = plat::controls::edit_scroll_for_caret(c.scroll, c.caret_x, c.view, c.text_width);
        EXPECT_EQ(scroll, c.expected) << c.scroll << " " << c.caret_x;
        if (c.view > 0) {
            EXPECT_GE(c.caret_x - scroll, 0);
            EXPECT_LT(c.caret_x - scroll, c.view);
        }
    }
}

// --- The window -------------------------------------------------------------------------------

constexpr COLORREF kEditBack = RGB(255, 255, 0);
constexpr COLORREF kEditText = RGB(0, 0, 255);
constexpr COLORREF kEditFill = RGB(255, 0, 0);

HBRUSH g_edit_brush = nullptr;     // what the parent answers to WM_CTLCOLOREDIT; null: default
WNDPROC g_fixture_proc = nullptr;  // the fixture parent's own procedure

LRESULT CALLBACK ColoringParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_CTLCOLOREDIT || !g_edit_brush) return CallWindowProcA(g_fixture_proc, hwnd, msg, wParam, lParam);
    SetTextColor(reinterpret_cast<HDC>(wParam), kEditText);
    SetBkColor(reinterpret_cast<HDC>(wParam), kEditBack);
    return reinterpret_cast<LRESULT>(g_edit_brush);
}

class EditTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        SetActiveWindow(parent_);
        g_edit_brush = nullptr;
        g_fixture_proc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(parent_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ColoringParentProc)));
    }
    void TearDown() override {
        if (g_edit_brush) DeleteObject(g_edit_brush);
        g_edit_brush = nullptr;
        ControlTest::TearDown();
    }

    HWND make_edit(const char* text = "", DWORD style = ES_AUTOHSCROLL, int width = 200, int height = 20) {
        return make("Edit", text, style, 10, 10, width, height);
    }
    HWND focused_edit(const char* text = "", DWORD style = ES_AUTOHSCROLL, int width = 200) {
        HWND edit = make_edit(text, style, width);
        SetFocus(edit);
        pump();
        return edit;
    }
    static std::string text_of(HWND edit) {
        char buffer[256] = {};
        GetWindowTextA(edit, buffer, sizeof(buffer));
        return buffer;
    }
    static std::pair<DWORD, DWORD> selection_of(HWND edit) {
        DWORD start = 99, end = 99;
        LRESULT both = SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(LOWORD(both), start);
        EXPECT_EQ(HIWORD(both), end);
        return {start, end};
    }
    int count_notifications(HWND edit, int code) {
        int n = 0;
        for (const auto& c : log_.commands)
            n += c.from == edit && HIWORD(c.wParam) == code && LOWORD(c.wParam) == 7;
        return n;
    }
    static HFONT dialog_font() {
        return CreateFontA(-MulDiv(8, 96, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                           "MS Shell Dlg");
    }
    // The client x of caret position `index` of `text` in the edit's font, left aligned.
    static int x_of(HWND edit, const char* text, int index) {
        HDC hdc = GetDC(edit);
        HGDIOBJ old = SelectObject(hdc, reinterpret_cast<HFONT>(SendMessageA(edit, WM_GETFONT, 0, 0)));
        if (!old) SelectObject(hdc, GetStockObject(SYSTEM_FONT));
        SIZE size{};
        GetTextExtentPoint32A(hdc, text, index, &size);
        ReleaseDC(edit, hdc);
        return 1 + size.cx;  // the inner margin
    }
};

TEST_F(EditTest, TypingIntoTheFocusedEdit) {
    HWND edit = focused_edit();
    screen().type("Hello, World");
    pump();
    EXPECT_EQ(text_of(edit), "Hello, World");
    EXPECT_EQ(selection_of(edit), std::make_pair(DWORD{12}, DWORD{12}));
    screen().key(VK_BACK);
    screen().key(VK_HOME);
    screen().key(VK_DELETE);
    pump();
    EXPECT_EQ(text_of(edit), "ello, Worl");
}

TEST_F(EditTest, KeysMoveAndSelect) {
    HWND edit = focused_edit("one two three");
    screen().key(VK_END);
    screen().chord({VK_CONTROL, VK_LEFT});
    pump();
    EXPECT_EQ(selection_of(edit), std::make_pair(DWORD{8}, DWORD{8}));
    screen().key_down(VK_SHIFT);
    screen().chord({VK_CONTROL, VK_LEFT});
    screen().key(VK_LEFT);
    screen().key_up(VK_SHIFT);
    pump();
    EXPECT_EQ(selection_of(edit), std::make_pair(DWORD{3}, DWORD{8}));
    screen().type("-");
    pump();
    EXPECT_EQ(text_of(edit), "one-three");
    screen().chord({VK_CONTROL, 'A'});
    screen().type("x");
    pump();
    EXPECT_EQ(text_of(edit), "x");
}

// GetWindowTextA with buffers of every interesting size: never past the size, always terminated.
TEST_F(EditTest, GetTextBoundsTheCopy) {
    HWND edit = make_edit("Hello");
    struct Case {
        WPARAM size;
        LRESULT copied;
        const char* expected;
    };
    const Case cases[] = {{0, 0, "########"}, {1, 0, ""}, {5, 4, "Hell"}, {6, 5, "Hello"}, {8, 5, "Hello"}};
    for (const Case& c : cases) {
        char buffer[9] = "########";
        LRESULT copied = SendMessageA(edit, WM_GETTEXT, c.size, reinterpret_cast<LPARAM>(buffer));
        EXPECT_EQ(copied, c.copied) << "size " << c.size;
        EXPECT_STREQ(buffer, c.expected) << "size " << c.size;
        for (size_t i = c.size; i < 8; ++i)
            EXPECT_EQ(buffer[i], '#') << "size " << c.size << " byte " << i;
    }
    EXPECT_EQ(GetWindowTextLengthA(edit), 5);
    char five[5];
    EXPECT_EQ(GetWindowTextA(edit, five, 5), 4);  // as the color dialog reads its boxes
    EXPECT_STREQ(five, "Hell");
}

TEST_F(EditTest, SetTextReplacesAllAndPutsTheCaretAtTheStart) {
    HWND edit = focused_edit("old");
    SendMessageA(edit, EM_SETSEL, 1, 2);
    EXPECT_TRUE(SetWindowTextA(edit, "236"));
    EXPECT_EQ(text_of(edit), "236");
    EXPECT_EQ(selection_of(edit), std::make_pair(DWORD{0}, DWORD{0}));
}

TEST_F(EditTest, SelectionMessages) {
    HWND edit = make_edit("abcdef");
    SendMessageA(edit, EM_SETSEL, 0, -1);
    EXPECT_EQ(selection_of(edit), std::make_pair(DWORD{0}, DWORD{6}));
    SendMessageA(edit, EM_SETSEL, 4, 2);
    EXPECT_EQ(selection_of(edit), std::make_pair(DWORD{2}, DWORD{4}));
    SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("XYZ"));
    EXPECT_EQ(text_of(edit), "abXYZef");
    EXPECT_EQ(selection_of(edit), std::make_pair(DWORD{5}, DWORD{5}));
    SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(-1), 0);
    EXPECT_EQ(selection_of(edit), std::make_pair(DWORD{5}, DWORD{5}));
    EXPECT_EQ(SendMessageA(edit, EM_GETSEL, 0, 0), MAKELRESULT(5, 5));  // null out-pointers are fine
}

TEST_F(EditTest, CopyCutAndPasteThroughTheClipboard) {
    HWND edit = focused_edit("caf\xE9 au lait");
    SendMessageA(edit, EM_SETSEL, 0, 4);
    screen().chord({VK_CONTROL, 'C'});
    pump();
    EXPECT_EQ(plat::backend().clipboard_text(), "caf\xC3\xA9");  // UTF-8 on the desktop
    screen().key(VK_END);
    screen().chord({VK_CONTROL, 'V'});
    pump();
    EXPECT_EQ(text_of(edit), "caf\xE9 au laitcaf\xE9");
    SendMessageA(edit, EM_SETSEL, 4, 7);
    screen().chord({VK_CONTROL, 'X'});
    pump();
    EXPECT_EQ(text_of(edit), "caf\xE9 laitcaf\xE9");
    EXPECT_EQ(plat::backend().clipboard_text(), " au");
    // A snowman has no Windows-1252 byte; only the first line of a text is pasted.
    plat::backend().set_clipboard_text("\xE2\x98\x83x\xE2\x82\xAC\nsecond line");
    SendMessageA(edit, EM_SETSEL, 0, -1);
    screen().chord({VK_SHIFT, VK_INSERT});
    pump();
    EXPECT_EQ(text_of(edit), "x\x80");  // the euro sign is 0x80
    SendMessageA(edit, EM_SETSEL, 0, 1);
    screen().chord({VK_CONTROL, VK_INSERT});
    screen().chord({VK_SHIFT, VK_DELETE});
    pump();
    EXPECT_EQ(plat::backend().clipboard_text(), "x");
    EXPECT_EQ(text_of(edit), "\x80");
    SendMessageA(edit, EM_SETSEL, 0, -1);
    SendMessageA(edit, WM_CLEAR, 0, 0);
    EXPECT_EQ(text_of(edit), "");
    EXPECT_EQ(plat::backend().clipboard_text(), "x") << "WM_CLEAR leaves the clipboard alone";
}

// Another program's text ends at its first line break or NUL (a NUL ends the clipboard's text
// natively); malformed UTF-8 stands for nothing, and a text of megabytes is cut to the limit.
TEST_F(EditTest, PastedTextEndsAtALineBreakOrNulAndMalformedBytesGo) {
    struct Case {
        const char* name;
        std::string clipboard;
        const char* expected;
    };
    const Case cases[] = {
        {"a NUL in the middle",
         std::string("12\0"
                     "34",
                     5),
         "12"},
        {"a NUL first",
         std::string("\0"
                     "34",
                     3),
         ""},
        {"a line break", "12\r\n34", "12"},
        {"an overlong NUL and a stray byte",
         "\xC0\x80"
         "5\xFF"
         "6",
         "56"},
        {"a surrogate and a cut sequence",
         "\xED\xA0\x80"
         "7\xE2\x82",
         "7"},
        {"three megabytes", std::string(3u << 20, '8'), "888"},
    };
    for (const Case& c : cases) {
        HWND edit = focused_edit();
        SendMessageA(edit, EM_LIMITTEXT, 3, 0);
        plat::backend().set_clipboard_text(c.clipboard);
        SendMessageA(edit, WM_PASTE, 0, 0);
        pump();
        EXPECT_EQ(text_of(edit), c.expected) << c.name;
        EXPECT_EQ(GetWindowTextLengthA(edit), static_cast<int>(std::strlen(c.expected))) << c.name;
        DestroyWindow(edit);
    }
}

TEST_F(EditTest, ChangeIsNotifiedOncePerChange) {
    HWND edit = focused_edit("ab");
    log_.commands.clear();
    struct Step {
        const char* name;
        std::function<void(plat::testing::Screen&, HWND)> act;
        int changes;
    };
    const Step steps[] = {
        {"typing a character", [](auto& s, HWND) { s.type("c"); }, 1},
        {"typing three", [](auto& s, HWND) { s.type("def"); }, 3},
        {"moving the caret",
         [](auto& s, HWND) {
             s.key(VK_LEFT);
             s.key(VK_HOME);
         },
         0},
        {"Backspace at the start", [](auto& s, HWND) { s.key(VK_BACK); }, 0},
        {"Delete", [](auto& s, HWND) { s.key(VK_DELETE); }, 1},
        {"selecting", [](auto&, HWND e) { SendMessageA(e, EM_SETSEL, 0, 2); }, 0},
        {"copying", [](auto&, HWND e) { SendMessageA(e, WM_COPY, 0, 0); }, 0},
        {"pasting", [](auto&, HWND e) { SendMessageA(e, WM_PASTE, 0, 0); }, 1},
        {"setting the text", [](auto&, HWND e) { SetWindowTextA(e, "new"); }, 1},
    };
    for (const Step& step : steps) {
        log_.commands.clear();
        step.act(screen(), edit);
        pump();
        EXPECT_EQ(count_notifications(edit, EN_CHANGE), step.changes) << step.name;
        EXPECT_EQ(count_notifications(edit, EN_UPDATE), step.changes) << step.name;
        EXPECT_EQ(count_notifications(edit, EN_MAXTEXT), 0) << step.name;
    }
}

TEST_F(EditTest, FocusNotificationsAndDialogCode) {
    HWND edit = make_edit();
    log_.commands.clear();
    SetFocus(edit);
    SetFocus(parent_);
    ASSERT_EQ(log_.commands.size(), 2u);
    EXPECT_EQ(HIWORD(log_.commands[0].wParam), EN_SETFOCUS);
    EXPECT_EQ(HIWORD(log_.commands[1].wParam), EN_KILLFOCUS);
    EXPECT_EQ(SendMessageA(edit, WM_GETDLGCODE, 0, 0), DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
}

// The edit of a combo box asks its parent: while the list is open the combo box claims Return.
TEST_F(EditTest, DialogCodeInsideAComboBoxIncludesTheComboBoxAnswer) {
    HWND combo = make("ComboBox", "", CBS_DROPDOWN | WS_VSCROLL, 10, 10, 57, 60);
    HWND edit = GetDlgItem(combo, 1001);
    ASSERT_NE(edit, nullptr);
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("1"));
    SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
    MSG enter{edit, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
    // Straight to the edit's own procedure, past the combo box's key filter.
    LRESULT code = plat::controls::edit_proc(edit, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter));
    EXPECT_TRUE(code & DLGC_WANTMESSAGE);
    EXPECT_TRUE(code & DLGC_HASSETSEL);
    SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
    code = plat::controls::edit_proc(edit, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter));
    EXPECT_FALSE(code & DLGC_WANTMESSAGE);
}

// Ctrl+Z and the three messages undo the last change and tell the parent, as any change does.
TEST_F(EditTest, UndoByKeyAndByMessage) {
    struct Case {
        const char* name;
        std::function<LRESULT(HWND)> undo;
    };
    const Case cases[] = {
        {"Ctrl+Z",
         [](HWND) {
             plat::testing::screen().chord({VK_CONTROL, 'Z'});
             plat::testing::pump();
             return LRESULT{TRUE};
         }},
        {"EM_UNDO", [](HWND e) { return SendMessageA(e, EM_UNDO, 0, 0); }},
        {"WM_UNDO", [](HWND e) { return SendMessageA(e, WM_UNDO, 0, 0); }},
    };
    for (const Case& c : cases) {
        HWND edit = focused_edit("12");
        EXPECT_FALSE(SendMessageA(edit, EM_CANUNDO, 0, 0)) << c.name;
        screen().key(VK_END);
        screen().type("34");
        pump();
        EXPECT_TRUE(SendMessageA(edit, EM_CANUNDO, 0, 0)) << c.name;
        log_.commands.clear();
        EXPECT_EQ(c.undo(edit), TRUE) << c.name;
        EXPECT_EQ(text_of(edit), "12") << c.name;
        EXPECT_EQ(count_notifications(edit, EN_CHANGE), 1) << c.name;
        EXPECT_EQ(c.undo(edit), TRUE) << c.name;
        EXPECT_EQ(text_of(edit), "1234") << c.name << ": undoing again redoes";
        EXPECT_EQ(selection_of(edit), std::make_pair(DWORD{4}, DWORD{4})) << c.name;
        SendMessageA(edit, EM_EMPTYUNDOBUFFER, 0, 0);
        EXPECT_FALSE(SendMessageA(edit, EM_CANUNDO, 0, 0)) << c.name;
        log_.commands.clear();
        EXPECT_EQ(c.undo(edit), TRUE) << c.name << ": a single-line edit always answers TRUE";
        EXPECT_EQ(text_of(edit), "1234") << c.name;
        EXPECT_EQ(count_notifications(edit, EN_CHANGE), 0) << c.name;
        DestroyWindow(edit);
    }
}

TEST_F(EditTest, WhatCanBeUndone) {
    struct Case {
        const char* name;
        std::function<void(HWND)> act;
        bool can_undo;
    };
    const Case cases[] = {
        {"setting the text after a change",
         [](HWND e) {
             SendMessageA(e, EM_REPLACESEL, TRUE, (LPARAM) "x");
             SetWindowTextA(e, "new");
         },
         false},
        {"an undoable replacement", [](HWND e) { SendMessageA(e, EM_REPLACESEL, TRUE, (LPARAM) "x"); }, true},
        {"a replacement that cannot be undone", [](HWND e) { SendMessageA(e, EM_REPLACESEL, FALSE, (LPARAM) "x"); },
         false},
        {"clearing the selection",
         [](HWND e) {
             SendMessageA(e, EM_SETSEL, 0, 2);
             SendMessageA(e, WM_CLEAR, 0, 0);
         },
         true},
        {"only selecting", [](HWND e) { SendMessageA(e, EM_SETSEL, 0, 2); }, false},
    };
    for (const Case& c : cases) {
        HWND edit = make_edit("ab");
        c.act(edit);
        EXPECT_EQ(SendMessageA(edit, EM_CANUNDO, 0, 0) != 0, c.can_undo) << c.name;
        DestroyWindow(edit);
    }
    HWND read_only = focused_edit("ab", ES_READONLY);
    SendMessageA(read_only, EM_REPLACESEL, TRUE, (LPARAM) "x");
    screen().chord({VK_CONTROL, 'Z'});
    pump();
    EXPECT_EQ(text_of(read_only), "ab") << "a read-only field takes no changes, undone or not";
}

TEST_F(EditTest, TextLimitRefusesWithMaxText) {
    HWND edit = focused_edit();
    EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 30000);
    SendMessageA(edit, EM_LIMITTEXT, 3, 0);
    EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 3);
    log_.commands.clear();
    screen().type("12345");
    pump();
    EXPECT_EQ(text_of(edit), "123");
    EXPECT_EQ(count_notifications(edit, EN_MAXTEXT), 2);
    EXPECT_EQ(count_notifications(edit, EN_CHANGE), 3);
    EXPECT_EQ(screen().bells(), 2u) << "each refused character rings the bell";
    SendMessageA(edit, EM_SETLIMITTEXT, 0, 0);
    EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
}

// The bell rings when the user's own typing or pasting is cut by a limit, never for a program's
// own changes or for what fits.
TEST_F(EditTest, BellRingsWhenTheUserPassesALimit) {
    struct Case {
        const char* name;
        std::function<void(HWND)> act;
        size_t bells;
    };
    const Case cases[] = {
        {"typing within the limit", [](HWND) { plat::testing::screen().type("12"); }, 0},
        {"typing past the limit", [](HWND) { plat::testing::screen().type("1234"); }, 1},
        {"pasting past the limit",
         [](HWND e) {
             plat::backend().set_clipboard_text("12345");
             SendMessageA(e, WM_PASTE, 0, 0);
         },
         1},
        {"a program's replacement past the limit",
         [](HWND e) { SendMessageA(e, EM_REPLACESEL, TRUE, (LPARAM) "12345"); }, 0},
        {"a program's text past the limit", [](HWND e) { SetWindowTextA(e, "12345"); }, 0},
    };
    for (const Case& c : cases) {
        HWND edit = focused_edit();
        SendMessageA(edit, EM_LIMITTEXT, 3, 0);
        size_t before = screen().bells();
        c.act(edit);
        pump();
        EXPECT_EQ(screen().bells() - before, c.bells) << c.name;
        DestroyWindow(edit);
    }
}

// Without ES_AUTOHSCROLL the field takes only what fits in its width: a box 38 dialog units wide
// (57 pixels) in the dialog font, whose digits are 6 pixels wide, takes nine digits in its 55
// pixels inside the margins; with ES_AUTOHSCROLL it takes them all and scrolls.
TEST_F(EditTest, FieldWithoutAutoScrollTakesOnlyWhatFits) {
    HFONT font = dialog_font();
    struct Case {
        DWORD style;
        size_t kept;
        int refusals;
    };
    for (Case c : {Case{ES_LEFT, 9, 3}, Case{ES_AUTOHSCROLL, 12, 0}}) {
        HWND edit = make_edit("", c.style, 57);
        SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        SetFocus(edit);
        log_.commands.clear();
        screen().type("123456789012");
        pump();
        EXPECT_EQ(text_of(edit), std::string("123456789012").substr(0, c.kept)) << c.style;
        EXPECT_EQ(count_notifications(edit, EN_MAXTEXT), c.refusals) << c.style;
        DestroyWindow(edit);
    }
    DeleteObject(font);
}

// The nine boxes of the color dialog: a 57-pixel combo box's field takes the numbers it shows.
TEST_F(EditTest, ComboBoxFieldTakesAsManyDigitsAsFit) {
    HFONT font = dialog_font();
    HWND combo = make("ComboBox", "", CBS_DROPDOWN | WS_VSCROLL, 10, 10, 57, 60);
    SendMessageA(combo, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SendMessageA(combo, WM_SETFOCUS, 0, 0);
    screen().type("1234567890");
    pump();
    EXPECT_EQ(text_of(combo), "12345");  // 32 pixels inside the margins of its 34-pixel edit
    DeleteObject(font);
}

TEST_F(EditTest, MouseClickDragAndDoubleClick) {
    HWND edit = make_edit("one two three");
    const char* text = "one two three";
    int y = 20;
    screen().click(10 + x_of(edit, text, 5), y);
    pump();
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(selection_of(edit), std::make_pair(DWORD{5}, DWORD{5}));
    screen().move_mouse(10 + x_of(edit, text, 2), y);
    screen().press();
    screen().move_mouse(10 + x_of(edit, text, 9), y);
    pump();
    EXPECT_EQ(selection_of(edit), std::make_pair(DWORD{2}, DWORD{9}));
    screen().move_mouse(300, y);  // past the right end
    screen().release();
    pump();
    EXPECT_EQ(selection_of(edit), std::make_pair(DWORD{2}, DWORD{13}));
    EXPECT_EQ(GetCapture(), nullptr);
    screen().key_down(VK_SHIFT);
    screen().click(10 + x_of(edit, text, 1), y);
    screen().key_up(VK_SHIFT);
    pump();
    EXPECT_EQ(selection_of(edit), std::make_pair(DWORD{1}, DWORD{2}));
    screen().double_click(10 + x_of(edit, text, 5), y);
    pump();
    EXPECT_EQ(selection_of(edit), std::make_pair(DWORD{4}, DWORD{7}));
}

// What the user selects becomes the primary selection; what the program selects does not, so a
// field that selects itself on focus never takes it from another program. A middle click pastes
// it where the pointer is: the caret goes there first, so a selection elsewhere stays unchanged.
TEST_F(EditTest, UserSelectionsBecomeThePrimarySelectionAndAMiddleClickPastesIt) {
    const char* text = "one two three";
    HWND edit = focused_edit(text);
    plat::backend().set_primary_text("other program");
    SendMessageA(edit, EM_SETSEL, 0, -1);
    pump();
    EXPECT_EQ(plat::backend().primary_text(), "other program") << "a selection the program made";
    const int y = 20;
    struct Step {
        const char* name;
        std::function<void(plat::testing::Screen&)> select;
        const char* primary;
    };
    const Step steps[] = {
        {"Shift+End from the start",
         [](auto& s) {
             s.key(VK_HOME);
             s.chord({VK_SHIFT, VK_END});
         },
         "one two three"},
        {"Shift+Left from the end",
         [](auto& s) {
             s.key(VK_END);
             s.chord({VK_SHIFT, VK_LEFT});
         },
         "e"},
        {"a drag",
         [&](auto& s) {
             s.move_mouse(10 + x_of(edit, text, 4), y);
             s.press();
             s.move_mouse(10 + x_of(edit, text, 7), y);
             s.release();
         },
         "two"},
        {"a double click", [&](auto& s) { s.double_click(10 + x_of(edit, text, 10), y); }, "three"},
        {"Ctrl+A",
         [](auto& s) {
             s.chord({VK_CONTROL, 'A'});
         },
         "one two three"},
    };
    for (const Step& step : steps) {
        plat::backend().set_primary_text("");
        step.select(screen());
        pump();
        EXPECT_EQ(plat::backend().primary_text(), step.primary) << step.name;
    }
    plat::backend().set_primary_text("big ");
    SendMessageA(edit, EM_SETSEL, 0, 3);
    screen().click(10 + x_of(edit, text, 4), y, 3);
    pump();
    EXPECT_EQ(text_of(edit), "one big two three");
    EXPECT_EQ(selection_of(edit), std::make_pair(DWORD{8}, DWORD{8}));
}

// The caret column: x 11 (the inner margin) of an empty edit at (10, 10), 20 high, in the system
// font. It inverts the white field there only while the edit has the focus.
TEST_F(EditTest, CaretShowsOnlyWhileFocused) {
    HWND edit = make_edit("");
    pump();
    RECT column{11, 10, 12, 30};
    EXPECT_EQ(count_of(GetSysColor(COLOR_WINDOW), column), 20);
    SetFocus(edit);
    pump();
    EXPECT_GT(count_of(RGB(0, 0, 0), column), 10);
    EXPECT_EQ(count_of(GetSysColor(COLOR_WINDOW), RECT{12, 10, 200, 30}), 188 * 20) << "nothing else inverted";
    SetFocus(parent_);
    pump();
    EXPECT_EQ(count_of(GetSysColor(COLOR_WINDOW), column), 20);
}

TEST_F(EditTest, TextIsDrawnInTheParentColorsAndTheSelectionHighlighted) {
    g_edit_brush = CreateSolidBrush(kEditFill);
    HWND edit = make_edit("Hello");
    pump();
    RECT area{10, 10, 210, 30};
    screen().save_png(TestOutputPath("edit_text.png"));
    EXPECT_EQ(screen().pixel(205, 25), kEditFill);
    EXPECT_GT(count_of(kEditText, area), 20);
    EXPECT_GT(count_of(kEditBack, area), 20);
    RECT ink = bounds_of(kEditText, area);
    EXPECT_GE(ink.left, 11);
    EXPECT_LT(ink.left, 14);
    EXPECT_EQ(count_of(GetSysColor(COLOR_HIGHLIGHT), area), 0);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    pump();
    EXPECT_EQ(count_of(GetSysColor(COLOR_HIGHLIGHT), area), 0) << "hidden without the focus";
    SetFocus(edit);
    pump();
    screen().save_png(TestOutputPath("edit_selected.png"));
    EXPECT_GT(count_of(GetSysColor(COLOR_HIGHLIGHT), area), 20);
    EXPECT_EQ(count_of(kEditText, area), 0) << "all of it selected";
}

TEST_F(EditTest, DisabledTextIsGrey) {
    HWND edit = make_edit("Hello");
    EnableWindow(edit, FALSE);
    pump();
    RECT area{10, 10, 210, 30};
    EXPECT_GT(count_of(GetSysColor(COLOR_GRAYTEXT), area), 10);
    EXPECT_EQ(count_of(GetSysColor(COLOR_WINDOWTEXT), area), 0);
}

TEST_F(EditTest, AutoScrollKeepsTheCaretVisible) {
    HWND edit = focused_edit("", ES_AUTOHSCROLL, 60);
    screen().type("abcdefghijklmnopqrstuvwxyz");
    pump();
    EXPECT_EQ(text_of(edit).size(), 26u);
    // The end of the text shows, its start scrolled out; Home brings the start back.
    auto field_pixels = [this] {
        std::vector<COLORREF> pixels;
        for (int y = 10; y < 30; ++y)
            for (int x = 11; x < 69; ++x)
                pixels.push_back(screen().pixel(x, y));
        return pixels;
    };
    std::vector<COLORREF> at_end = field_pixels();
    screen().key(VK_HOME);
    pump();
    EXPECT_NE(field_pixels(), at_end);
    EXPECT_EQ(selection_of(edit), std::make_pair(DWORD{0}, DWORD{0}));
    screen().key(VK_END);
    pump();
    EXPECT_EQ(field_pixels(), at_end) << "End scrolls back to the same view";
}

TEST_F(EditTest, FontMessages) {
    HWND edit = make_edit("x");
    EXPECT_EQ(SendMessageA(edit, WM_GETFONT, 0, 0), 0);
    HFONT font = dialog_font();
    SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(edit, WM_GETFONT, 0, 0)), font);
    DestroyWindow(edit);
    DeleteObject(font);
}

TEST_F(EditTest, ReadOnlyRefusesChangesButCopies) {
    HWND edit = focused_edit("fixed", ES_AUTOHSCROLL | ES_READONLY);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    screen().type("x");
    screen().chord({VK_CONTROL, 'X'});
    screen().key(VK_DELETE);
    pump();
    EXPECT_EQ(text_of(edit), "fixed");
    screen().chord({VK_CONTROL, 'C'});
    pump();
    EXPECT_EQ(plat::backend().clipboard_text(), "fixed");
}

TEST_F(EditTest, StylesFilterWhatIsTypedAndShown) {
    struct Case {
        const char* name;
        DWORD style;
        const char* typed;
        const char* expected;
    };
    const Case cases[] = {
        {"plain", ES_AUTOHSCROLL, "1a 2\t", "1a 2"},  // Tab is no character to an edit
        {"ES_NUMBER", ES_AUTOHSCROLL | ES_NUMBER, "1a 2-3", "123"},
        {"ES_PASSWORD", ES_AUTOHSCROLL | ES_PASSWORD, "secret", "secret"},
    };
    for (const Case& c : cases) {
        HWND edit = focused_edit("", c.style);
        screen().type(c.typed);
        pump();
        EXPECT_EQ(text_of(edit), c.expected) << c.name;
        DestroyWindow(edit);
    }
}

TEST_F(EditTest, PasswordShowsAsterisksAndIsNeverCopied) {
    make("Edit", "iiii", ES_AUTOHSCROLL, 10, 10, 200, 20, 8);
    HWND secret = make("Edit", "iiii", ES_AUTOHSCROLL | ES_PASSWORD, 10, 40, 200, 20, 9);
    pump();
    RECT plain_ink = bounds_of(GetSysColor(COLOR_WINDOWTEXT), RECT{10, 10, 210, 30});
    RECT secret_ink = bounds_of(GetSysColor(COLOR_WINDOWTEXT), RECT{10, 40, 210, 60});
    EXPECT_GT(secret_ink.right - secret_ink.left, plain_ink.right - plain_ink.left) << "asterisks are wider than i";
    plat::backend().set_clipboard_text("before");
    SendMessageA(secret, EM_SETSEL, 0, -1);
    SendMessageA(secret, WM_COPY, 0, 0);
    EXPECT_EQ(plat::backend().clipboard_text(), "before");
}

TEST_F(EditTest, PointerOverTheEditIsTheIBeam) {
    make_edit("text");
    pump();
    screen().move_mouse(50, 20);
    pump();
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_IBEAM));
}

// A short text in a 200-pixel field: the gap left of the ink minus the gap right of it.
TEST_F(EditTest, AlignmentStylesPlaceTheText) {
    struct Case {
        DWORD style;
        int min_balance, max_balance;
    };
    for (Case c : {Case{ES_LEFT, -200, -150}, Case{ES_CENTER, -4, 4}, Case{ES_RIGHT, 150, 200}}) {
        HWND edit = make_edit("Hi", c.style);
        pump();
        RECT ink = bounds_of(GetSysColor(COLOR_WINDOWTEXT), RECT{10, 10, 210, 30});
        int balance = (ink.left - 10) - (210 - ink.right);
        EXPECT_GE(balance, c.min_balance) << c.style;
        EXPECT_LE(balance, c.max_balance) << c.style;
        DestroyWindow(edit);
    }
}

// --- The shortcut menu ------------------------------------------------------------------------

// The edit's shortcut menu while it is open: its rows, and the steps a test runs inside its loop.
class EditMenuTest : public EditTest {
protected:
    enum Row { kUndo, kCut, kCopy, kPaste, kDelete, kSelectAll };
    static HWND menu_window() {
        HWND popup = FindWindowA("#32768", nullptr);
        return popup && IsWindowVisible(popup) ? popup : nullptr;
    }
    // The screen rectangle of an item's row (the separators follow Undo and Delete).
    static RECT row_of(const RECT& popup, Row row) {
        auto font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
        int item = plat::gdi::face_of(font).metrics().height + plat::menus::kItemPadding;
        int separators = (row >= kCut ? 1 : 0) + (row >= kSelectAll ? 1 : 0);
        int top = popup.top + plat::menus::kMenuBorder + row * item + separators * plat::menus::kSeparatorHeight;
        return RECT{popup.left + plat::menus::kMenuBorder, top, popup.right - plat::menus::kMenuBorder, top + item};
    }
    bool row_is_grey(const RECT& popup, Row row) {
        RECT r = row_of(popup, row);
        return count_of(GetSysColor(COLOR_GRAYTEXT), r) > 0;
    }
    // Runs `inside` once the menu shows, then ends it with `keys`; fails if the menu never shows.
    void with_open_menu(const std::function<void(HWND popup)>& inside, std::vector<UINT> keys = {VK_ESCAPE}) {
        bool seen = false;
        plat::set_idle_hook([&] {
            HWND popup = menu_window();
            if (!popup || seen) return;
            seen = true;
            inside(popup);
            for (UINT vk : keys)
                screen().key(vk);
        });
        pump();
        plat::set_idle_hook({});
        EXPECT_TRUE(seen) << "the menu never showed";
        EXPECT_EQ(menu_window(), nullptr);
    }
};

struct MenuTrigger {
    const char* name;
    std::function<void(HWND edit)> open;
    bool at_pointer;  // else at the middle of the field
};

void PrintTo(const MenuTrigger& c, std::ostream* out) {
    *out << c.name;
}

constexpr POINT kRightClick{60, 18};  // inside the edit made at 10, 10

class EditMenuTriggerTest : public EditMenuTest, public ::testing::WithParamInterface<MenuTrigger> {};

TEST_P(EditMenuTriggerTest, OpensTheMenuAndFocusesTheField) {
    HWND edit = make_edit("abc");
    HWND other = make("Button", "other", BS_PUSHBUTTON, 10, 60, 60, 20, 5);
    SetFocus(other);
    pump();
    GetParam().open(edit);
    RECT field{};
    GetWindowRect(edit, &field);
    with_open_menu([&](HWND popup) {
        RECT r{};
        GetWindowRect(popup, &r);
        POINT expected =
            GetParam().at_pointer ? kRightClick : POINT{(field.left + field.right) / 2, (field.top + field.bottom) / 2};
        EXPECT_EQ(r.left, expected.x);
        EXPECT_EQ(r.top, expected.y);
        EXPECT_EQ(GetFocus(), edit);
    });
    EXPECT_EQ(text_of(edit), "abc") << "Escape chose nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Triggers, EditMenuTriggerTest,
    ::testing::Values(MenuTrigger{"right_click",
                                  [](HWND) { plat::testing::screen().click(kRightClick.x, kRightClick.y, 2); }, true},
                      MenuTrigger{"shift_f10",
                                  [](HWND e) {
                                      SetFocus(e);
                                      plat::testing::screen().chord({VK_SHIFT, VK_F10});
                                  },
                                  false},
                      MenuTrigger{"menu_key",
                                  [](HWND e) {
                                      SetFocus(e);
                                      plat::testing::screen().key(VK_APPS);
                                  },
                                  false}),
    [](const ::testing::TestParamInfo<MenuTrigger>& param_info) { return std::string(param_info.param.name); });

// Which items show greyed for the field's state: Undo, Cut, Copy, Paste, Delete, Select All.
TEST_F(EditMenuTest, ItemsAreGreyedAsTheStateSays) {
    struct Case {
        const char* name;
        DWORD style;
        std::function<void(HWND)> setup;
        std::array<bool, 6> enabled;
    };
    const Case cases[] = {
        {"fresh text, empty clipboard",
         ES_AUTOHSCROLL,
         [](HWND) { plat::backend().set_clipboard_text(""); },
         {false, false, false, false, false, true}},
        {"a selection and text to paste",
         ES_AUTOHSCROLL,
         [](HWND e) {
             plat::backend().set_clipboard_text("x");
             SendMessageA(e, EM_SETSEL, 0, 2);
         },
         {false, true, true, true, true, true}},
        {"after a change, all selected",
         ES_AUTOHSCROLL,
         [](HWND e) {
             plat::backend().set_clipboard_text("");
             SendMessageA(e, EM_REPLACESEL, TRUE, (LPARAM) "d");
             SendMessageA(e, EM_SETSEL, 0, -1);
         },
         {true, true, true, false, true, false}},
        {"read-only with a selection",
         ES_AUTOHSCROLL | ES_READONLY,
         [](HWND e) {
             plat::backend().set_clipboard_text("x");
             SendMessageA(e, EM_SETSEL, 0, 2);
         },
         {false, false, true, false, false, true}},
        {"password with a selection",
         ES_AUTOHSCROLL | ES_PASSWORD,
         [](HWND e) {
             plat::backend().set_clipboard_text("x");
             SendMessageA(e, EM_SETSEL, 0, 2);
         },
         {false, false, false, true, true, true}},
    };
    for (const Case& c : cases) {
        HWND edit = focused_edit("abc", c.style);
        c.setup(edit);
        screen().key(VK_APPS);
        with_open_menu([&](HWND popup) {
            RECT r{};
            GetWindowRect(popup, &r);
            screen().save_png(TestOutputPath("edit_menu_" + std::to_string(&c - cases) + ".png"), r);
            for (int row = kUndo; row <= kSelectAll; ++row)
                EXPECT_EQ(row_is_grey(r, static_cast<Row>(row)), !c.enabled[row]) << c.name << ", row " << row;
        });
        DestroyWindow(edit);
    }
}

// Each item does what its key does; a greyed item's access key does nothing.
TEST_F(EditMenuTest, ChoosingAnItemCarriesItOut) {
    struct Case {
        const char* name;
        UINT key;
        const char* text;
        std::pair<DWORD, DWORD> selection;
        const char* clipboard;
    };
    // Each starts from "hello world" with "hello" selected, after typing the "d" at its end.
    const Case cases[] = {
        {"Undo", 'U', "hello worl", {10, 10}, "clip"}, {"Cut", 'T', " world", {0, 0}, "hello"},
        {"Copy", 'C', "hello world", {0, 5}, "hello"}, {"Paste", 'P', "clip world", {4, 4}, "clip"},
        {"Delete", 'D', " world", {0, 0}, "clip"},     {"Select All", 'A', "hello world", {0, 11}, "clip"},
    };
    for (const Case& c : cases) {
        HWND edit = focused_edit("hello worl");
        screen().key(VK_END);
        screen().type("d");
        pump();
        SendMessageA(edit, EM_SETSEL, 0, 5);
        plat::backend().set_clipboard_text("clip");
        screen().key(VK_APPS);
        with_open_menu([](HWND) {}, {c.key});
        EXPECT_EQ(text_of(edit), c.text) << c.name;
        EXPECT_EQ(selection_of(edit), c.selection) << c.name;
        EXPECT_EQ(plat::backend().clipboard_text(), c.clipboard) << c.name;
        DestroyWindow(edit);
    }
    HWND edit = focused_edit("abc");
    screen().key(VK_APPS);
    with_open_menu([](HWND) {}, {'U', 'T', VK_ESCAPE});
    EXPECT_EQ(text_of(edit), "abc") << "greyed items are not chosen";
}

}  // namespace
