// The drop-down combo box: its geometry (parts, the dropped list's height, where the list pops
// up), then on the screen: items, text, dropping and closing with their notifications in order,
// the keyboard in the closed box and in the open list, focus, and the look of the dropped list.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "control_fixture.h"
#include "test_output.h"

#include "case_printer.h"
#include "controls/combobox_geometry.h"

namespace {

// GoogleTest prints a case through argument-dependent lookup, which finds this declaration in the
// case types' namespace; clang-tidy does not see that use.
using test_support::PrintTo;  // NOLINT(misc-unused-using-decls)

bool equal(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string str(const RECT& r) {
    return "{" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + "}";
}

TEST(ComboParts, ButtonSitsInsideTheEdgeAndTheEditFillsTheRest) {
    auto parts = plat::controls::combo_parts(57, 21);
    EXPECT_TRUE(equal(parts.field, RECT{0, 0, 57, 21})) << str(parts.field);
    EXPECT_TRUE(equal(parts.button, RECT{38, 2, 55, 19})) << str(parts.button);
    EXPECT_TRUE(equal(parts.edit, RECT{3, 3, 37, 18})) << str(parts.edit);
}

TEST(ComboParts, NarrowBoxNeverInvertsARectangle) {
    auto parts = plat::controls::combo_parts(10, 21);
    EXPECT_LE(parts.button.left, parts.button.right);
    EXPECT_LE(parts.edit.left, parts.edit.right);
}

TEST(ComboField, DialogFontGivesTheNativeHeight) {
    EXPECT_EQ(plat::controls::combo_field_height(13), 21);
    EXPECT_EQ(plat::controls::combo_field_height(16), 24);
}

TEST(ComboListHeight, ExactKeepsTheCreationHeightOtherwiseWholeItems) {
    struct Case {
        int dropped, field, item;
        bool exact;
        int expected;
    };
    for (Case c : {Case{65, 21, 13, true, 44}, Case{65, 21, 13, false, 41}, Case{68, 21, 13, true, 47},
                   Case{68, 21, 13, false, 41}, Case{21, 21, 13, true, 15}, Case{10, 21, 13, false, 15},
                   Case{200, 21, 13, false, 171}}) {
        EXPECT_EQ(plat::controls::combo_list_height(c.dropped, c.field, c.item, c.exact), c.expected)
            << c.dropped << " " << c.exact;
    }
}

struct PlaceCase {
    const char* name;
    RECT field;
    int height;
    RECT expected;
};

class DropdownPlacement : public ::testing::TestWithParam<PlaceCase> {};

// A 1024 x 728 work area (a task bar of 40 under it).
TEST_P(DropdownPlacement, ListGoesWhereItFits) {
    const PlaceCase& c = GetParam();
    RECT placed = plat::controls::place_dropdown(c.field, c.height, RECT{0, 0, 1024, 728});
    EXPECT_TRUE(equal(placed, c.expected)) << str(placed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DropdownPlacement,
    ::testing::Values(PlaceCase{"below", {100, 200, 160, 221}, 44, {100, 221, 160, 265}},
                      PlaceCase{"just_fits_below", {100, 663, 160, 684}, 44, {100, 684, 160, 728}},
                      PlaceCase{"above_near_the_bottom", {100, 690, 160, 711}, 44, {100, 646, 160, 690}},
                      PlaceCase{"fits_nowhere_takes_roomier_below", {100, 300, 160, 321}, 900, {100, 321, 160, 728}},
                      PlaceCase{"fits_nowhere_takes_roomier_above", {100, 500, 160, 521}, 900, {100, 0, 160, 500}},
                      PlaceCase{"pushed_back_from_right_edge", {1000, 200, 1060, 221}, 44, {964, 221, 1024, 265}},
                      PlaceCase{"pushed_back_from_left_edge", {-20, 200, 40, 221}, 44, {0, 221, 60, 265}}),
    [](const ::testing::TestParamInfo<PlaceCase>& param_info) { return std::string(param_info.param.name); });

// --- On the screen -------------------------------------------------------------------------

// The color dialog's boxes: 38 x 40 dialog units, about 57 x 65 pixels with the dialog font.
constexpr int kComboX = 40, kComboY = 30, kComboW = 57, kDroppedH = 65;
constexpr DWORD kDialogStyle = CBS_DROPDOWN | CBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP;

class ComboBoxTest : public controls_test::ControlTest {
protected:
    HWND make_combo(DWORD style = kDialogStyle, int items = 256, int y = kComboY) {
        HWND combo = make("ComboBox", "", style, kComboX, y, kComboW, kDroppedH, 1002);
        for (int i = 0; i < items; ++i)
            add(combo, std::to_string(i).c_str());
        pump();
        log_.commands.clear();
        return combo;
    }
    static LRESULT add(HWND combo, const char* text) {
        return SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    static std::string text_of(HWND hwnd) {
        char buffer[64] = {};
        GetWindowTextA(hwnd, buffer, sizeof(buffer));
        return buffer;
    }
    static std::string item_of(HWND combo, int index) {
        char buffer[64] = {};
        LRESULT n = SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer));
        return n == CB_ERR ? std::string("<err>") : std::string(buffer);
    }
    static HWND list() { return FindWindowA("ComboLBox", nullptr); }
    static RECT rect_of(HWND hwnd) {
        RECT rect{};
        GetWindowRect(hwnd, &rect);
        return rect;
    }
    static bool dropped(HWND combo) { return SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }
    static int list_sel() { return static_cast<int>(SendMessageA(list(), LB_GETCURSEL, 0, 0)); }
    std::vector<int> codes_from(HWND combo) const {
        std::vector<int> out;
        for (const auto& c : log_.commands)
            if (c.from == combo && HIWORD(c.wParam) != CBN_SETFOCUS && HIWORD(c.wParam) != CBN_KILLFOCUS)
                out.push_back(HIWORD(c.wParam));
        return out;
    }
    // How many times the combo box told its parent `code`.
    int count_of_code(HWND combo, int code) const {
        int n = 0;
        for (const auto& c : log_.commands)
            n += c.from == combo && HIWORD(c.wParam) == code;
        return n;
    }
    void drop(HWND combo) {
        SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
        pump();
    }
    void focus(HWND combo) {
        SendMessageA(combo, WM_SETFOCUS, 0, 0);
        pump();
    }
    // The screen point in the middle of the list's row `row` (from its top) while it is dropped.
    POINT list_row(int row) {
        RECT client{};
        GetClientRect(list(), &client);
        POINT p{client.right / 2 - 8, row * item_height() + item_height() / 2};
        ClientToScreen(list(), &p);
        return p;
    }
    int item_height() { return static_cast<int>(SendMessageA(list(), LB_GETITEMHEIGHT, 0, 0)); }
};

TEST_F(ComboBoxTest, HoldsTwoHundredFiftySixItemsInTheOrderAdded) {
    HWND combo = make_combo(kDialogStyle, 0);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(add(combo, std::to_string(i).c_str()), i);
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 256);
    for (int i : {0, 9, 10, 99, 100, 255}) {
        EXPECT_EQ(item_of(combo, i), std::to_string(i));
        EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0),
                  static_cast<LRESULT>(std::to_string(i).size()));
    }
    EXPECT_EQ(item_of(combo, 256), "<err>");
    EXPECT_EQ(SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("200")), 200);
    EXPECT_EQ(SendMessageA(combo, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("25")), 25);
    EXPECT_EQ(SendMessageA(combo, CB_FINDSTRING, 25, reinterpret_cast<LPARAM>("25")), 250);
    EXPECT_EQ(SendMessageA(combo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("first")), 0);
    EXPECT_EQ(SendMessageA(combo, CB_DELETESTRING, 0, 0), 256);
    EXPECT_EQ(item_of(combo, 0), "0");
}

TEST_F(ComboBoxTest, WindowIsTheFieldAndTheCreationHeightIsTheDroppedHeight) {
    HWND combo = make_combo();
    RECT window = rect_of(combo);
    LRESULT edit_height = SendMessageA(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
    EXPECT_EQ(window.bottom - window.top, edit_height + 6);
    EXPECT_EQ(window.right - window.left, kComboW);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(combo, GWL_STYLE)), DWORD(0x50210402)) << "the style as created";
    RECT dropped_rect{};
    ASSERT_TRUE(SendMessageA(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped_rect)));
    EXPECT_EQ(dropped_rect.top, window.top);
    EXPECT_EQ(dropped_rect.bottom - dropped_rect.top, kDroppedH);
}

TEST_F(ComboBoxTest, SetTextFillsTheFieldWithoutSelectingAnItem) {
    HWND combo = make_combo();
    SendMessageA(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("236"));
    EXPECT_EQ(text_of(combo), "236");
    EXPECT_EQ(SendMessageA(combo, WM_GETTEXTLENGTH, 0, 0), 3);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    char four[5] = {};
    SendMessageA(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("   7xyz"));
    EXPECT_EQ(GetWindowTextA(combo, four, 5), 4);
    EXPECT_STREQ(four, "   7");
    EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, 7, 0), 7);
    EXPECT_EQ(text_of(combo), "7");
    EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, 300, 0), CB_ERR);
    EXPECT_TRUE(codes_from(combo).empty()) << "the program's own changes notify nothing";
}

TEST_F(ComboBoxTest, ClickOnAnItemPicksItWithNotificationsInOrder) {
    HWND combo = make_combo();
    SendMessageA(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("12"));
    drop(combo);
    EXPECT_TRUE(dropped(combo));
    EXPECT_TRUE(IsWindowVisible(list()));
    EXPECT_EQ(list_sel(), 12) << "the item matching the text is selected";
    int top = static_cast<int>(SendMessageA(list(), LB_GETTOPINDEX, 0, 0));
    EXPECT_LE(top, 12);
    POINT p = list_row(1);
    screen().click(p.x, p.y);
    pump();
    EXPECT_FALSE(dropped(combo));
    EXPECT_FALSE(IsWindowVisible(list()));
    EXPECT_EQ(text_of(combo), std::to_string(top + 1));
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), top + 1);
    EXPECT_EQ(codes_from(combo), (std::vector<int>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
    EXPECT_EQ(LOWORD(log_.commands.back().wParam), 1002);
}

TEST_F(ComboBoxTest, ListDropsBelowTheFieldAndAboveItNearTheScreensBottom) {
    HWND combo = make_combo();
    drop(combo);
    RECT field = rect_of(combo);
    RECT below = rect_of(list());
    EXPECT_EQ(below.top, field.bottom);
    EXPECT_EQ(below.left, field.left);
    EXPECT_EQ(below.right, field.right);
    SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
    DestroyWindow(combo);

    SIZE screen_size = screen().size();
    MoveWindow(parent_, 0, screen_size.cy - 100, 400, 100, TRUE);
    HWND low = make_combo(kDialogStyle, 256, 70);
    drop(low);
    RECT low_field = rect_of(low);
    RECT above = rect_of(list());
    EXPECT_EQ(above.bottom, low_field.top);
    EXPECT_EQ(above.bottom - above.top, kDroppedH - (low_field.bottom - low_field.top));
}

TEST_F(ComboBoxTest, ListHeightIsExactWithNoIntegralHeightElseWholeItems) {
    HWND exact = make_combo();
    RECT field = rect_of(exact);
    drop(exact);
    RECT list_rect = rect_of(list());
    EXPECT_EQ(list_rect.bottom - list_rect.top, kDroppedH - (field.bottom - field.top));
    SendMessageA(exact, CB_SHOWDROPDOWN, FALSE, 0);
    DestroyWindow(exact);

    HWND whole = make_combo(CBS_DROPDOWN | WS_VSCROLL);
    drop(whole);
    RECT whole_rect = rect_of(list());
    int inner = whole_rect.bottom - whole_rect.top - 2;
    EXPECT_EQ(inner % item_height(), 0) << inner;
    EXPECT_LE(whole_rect.bottom - whole_rect.top, kDroppedH - (field.bottom - field.top));
}

TEST_F(ComboBoxTest, EscapeClosesTheListAndKeepsTheText) {
    HWND combo = make_combo();
    SendMessageA(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("12"));
    focus(combo);
    drop(combo);
    POINT p = list_row(0);  // the list shows 12 at its bottom, so its top row holds another item
    screen().move_mouse(p.x, p.y);
    pump();
    EXPECT_NE(list_sel(), 12) << "the selection follows the pointer";
    screen().key(VK_ESCAPE);
    pump();
    EXPECT_FALSE(dropped(combo));
    EXPECT_EQ(text_of(combo), "12");
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(codes_from(combo), (std::vector<int>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
}

TEST_F(ComboBoxTest, ClickElsewhereClosesTheListAndKeepsTheText) {
    HWND combo = make_combo();
    SendMessageA(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("99"));
    drop(combo);
    screen().click(350, 250);
    pump();
    EXPECT_FALSE(dropped(combo));
    EXPECT_EQ(text_of(combo), "99");
    EXPECT_EQ(codes_from(combo), (std::vector<int>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
    EXPECT_TRUE(log_.clicks.empty()) << "the click that closes the list goes no further";
}

TEST_F(ComboBoxTest, UpAndDownInTheClosedBoxStepThroughTheItems) {
    HWND combo = make_combo();
    focus(combo);
    SendMessageA(combo, CB_SETCURSEL, 5, 0);
    log_.commands.clear();
    struct Step {
        UINT vk;
        const char* text;
    };
    for (Step step : {Step{VK_DOWN, "6"}, Step{VK_DOWN, "7"}, Step{VK_UP, "6"}}) {
        screen().key(step.vk);
        pump();
        EXPECT_EQ(text_of(combo), step.text);
    }
    EXPECT_EQ(codes_from(combo), (std::vector<int>{CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELCHANGE}));
    EXPECT_FALSE(dropped(combo));
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    screen().key(VK_UP);
    pump();
    EXPECT_EQ(text_of(combo), "0") << "nothing above the first item";
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    SendMessageA(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("200"));
    screen().key(VK_DOWN);
    pump();
    EXPECT_EQ(text_of(combo), "201") << "without a selection the step starts at the item the text names";
}

// A wheel turned while the closed box has the focus, from the item the field shows.
struct WheelCase {
    const char* name;
    const char* start;
    int notches;  // positive: away from the user
    const char* field;
    int selchanges;
};

void PrintTo(const WheelCase& c, std::ostream* out) {
    *out << c.name;
}

class ComboWheelTest : public ComboBoxTest, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(ComboWheelTest, StepsTheClosedBoxOneItemPerNotch) {
    const WheelCase& c = GetParam();
    HWND combo = make_combo();
    SendMessageA(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(c.start));
    focus(combo);
    log_.commands.clear();
    RECT field = rect_of(combo);
    screen().move_mouse(field.left + 10, (field.top + field.bottom) / 2);
    screen().wheel(c.notches);
    pump();
    EXPECT_FALSE(dropped(combo));
    EXPECT_EQ(text_of(combo), c.field);
    std::vector<int> codes = codes_from(combo);
    EXPECT_EQ(codes, std::vector<int>(static_cast<size_t>(c.selchanges), CBN_SELCHANGE));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComboWheelTest,
    ::testing::Values(WheelCase{"up_one", "10", 1, "9", 1}, WheelCase{"down_two", "10", -2, "12", 2},
                      WheelCase{"up_at_the_first", "0", 1, "0", 0}, WheelCase{"down_at_the_last", "255", -1, "255", 0}),
    [](const ::testing::TestParamInfo<WheelCase>& param_info) { return std::string(param_info.param.name); });

TEST_F(ComboBoxTest, WheelLeavesABoxWithoutTheFocusAlone) {
    HWND combo = make_combo();
    HWND other = make("Button", "other", BS_PUSHBUTTON, 200, 30, 60, 20, 5);
    SendMessageA(combo, CB_SETCURSEL, 10, 0);
    SetFocus(other);
    pump();
    log_.commands.clear();
    RECT field = rect_of(combo);
    screen().move_mouse(field.left + 10, (field.top + field.bottom) / 2);
    screen().wheel(1);
    pump();
    EXPECT_EQ(text_of(combo), "10");
    EXPECT_TRUE(codes_from(combo).empty());
}

// F4 or Alt+Down drops the list over a pointer that rests where a row of the list appears: the
// window showing under it is no motion, so the field's item stays highlighted and is what Enter
// keeps; only moving the pointer moves the highlight.
struct KeyDropCase {
    const char* name;
    std::vector<UINT> keys;
};

void PrintTo(const KeyDropCase& c, std::ostream* out) {
    *out << c.name;
}

class KeyDropTest : public ComboBoxTest, public ::testing::WithParamInterface<KeyDropCase> {};

TEST_P(KeyDropTest, ListDroppedUnderARestingPointerKeepsTheFieldsItem) {
    HWND combo = make_combo();
    SendMessageA(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("100"));
    focus(combo);
    drop(combo);
    POINT p = list_row(1);  // the list shows 100 at its top, so the next row holds 101
    SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
    screen().move_mouse(p.x, p.y);
    pump();
    log_.commands.clear();
    const std::vector<UINT>& keys = GetParam().keys;
    for (UINT vk : keys)
        screen().key_down(vk);
    for (auto vk = keys.rbegin(); vk != keys.rend(); ++vk)
        screen().key_up(*vk);
    pump();
    ASSERT_TRUE(dropped(combo));
    screen().move_mouse(p.x, p.y);  // what the display reports as the list appears under the pointer
    pump();
    EXPECT_EQ(list_sel(), 100);
    EXPECT_EQ(text_of(combo), "100");
    screen().move_mouse(p.x, p.y + 1);
    pump();
    EXPECT_EQ(list_sel(), 101) << "motion moves the highlight";
    EXPECT_EQ(text_of(combo), "100") << "hovering leaves the field";
    screen().key(VK_ESCAPE);
    pump();
    EXPECT_EQ(text_of(combo), "100");
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 100);
    EXPECT_EQ(codes_from(combo), (std::vector<int>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyDropTest,
                         ::testing::Values(KeyDropCase{"F4", {VK_F4}}, KeyDropCase{"AltDown", {VK_MENU, VK_DOWN}}),
                         [](const ::testing::TestParamInfo<KeyDropCase>& param_info) {
                             return std::string(param_info.param.name);
                         });

TEST_F(ComboBoxTest, F4AndAltArrowsDropAndClose) {
    HWND combo = make_combo();
    focus(combo);
    screen().key(VK_F4);
    pump();
    EXPECT_TRUE(dropped(combo));
    screen().key(VK_F4);
    pump();
    EXPECT_FALSE(dropped(combo));
    screen().chord({VK_MENU, VK_DOWN});
    pump();
    EXPECT_TRUE(dropped(combo));
    screen().chord({VK_MENU, VK_UP});
    pump();
    EXPECT_FALSE(dropped(combo));
    EXPECT_EQ(codes_from(combo),
              (std::vector<int>{CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP}));
}

TEST_F(ComboBoxTest, KeysInTheOpenListMoveTheFieldWithTheHighlightAndTellEachMove) {
    HWND combo = make_combo();
    SendMessageA(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("10"));
    focus(combo);
    drop(combo);
    struct Step {
        UINT vk;
        int selection;
        const char* field;
        size_t selchanges;  // CBN_SELCHANGE heard so far
    };
    const Step steps[] = {{VK_DOWN, 11, "11", 1},  {VK_DOWN, 12, "12", 2},   {VK_UP, 11, "11", 3},
                          {VK_END, 255, "255", 4}, {VK_DOWN, 255, "255", 4}, {VK_HOME, 0, "0", 5},
                          {VK_UP, 0, "0", 5}};
    for (const Step& step : steps) {
        screen().key(step.vk);
        pump();
        EXPECT_EQ(list_sel(), step.selection) << step.vk;
        int top = static_cast<int>(SendMessageA(list(), LB_GETTOPINDEX, 0, 0));
        EXPECT_LE(top, step.selection) << "scrolled into view";
        EXPECT_EQ(text_of(combo), step.field) << step.vk;
        EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), step.selection) << step.vk;
        std::vector<int> codes = codes_from(combo);
        EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_SELCHANGE), static_cast<long>(step.selchanges))
            << "a move that moves nothing tells nothing";
    }
    EXPECT_TRUE(dropped(combo));
    screen().key(VK_DOWN);
    screen().key(VK_RETURN);
    pump();
    EXPECT_FALSE(dropped(combo));
    EXPECT_EQ(text_of(combo), "1");
    std::vector<int> expected{CBN_DROPDOWN};
    expected.insert(expected.end(), 6, CBN_SELCHANGE);
    expected.insert(expected.end(), {CBN_SELENDOK, CBN_CLOSEUP});
    EXPECT_EQ(codes_from(combo), expected) << "Enter on a field that already shows the item tells no change again";
}

TEST_F(ComboBoxTest, ClaimsReturnAndEscapeFromTheDialogOnlyWhileDropped) {
    HWND combo = make_combo();
    for (UINT vk : {UINT(VK_RETURN), UINT(VK_ESCAPE)}) {
        MSG msg{combo, WM_KEYDOWN, vk, 0, 0, {0, 0}};
        auto code = [&] { return SendMessageA(combo, WM_GETDLGCODE, vk, reinterpret_cast<LPARAM>(&msg)); };
        EXPECT_EQ(code() & DLGC_WANTMESSAGE, 0) << vk;
        drop(combo);
        EXPECT_EQ(code() & DLGC_WANTMESSAGE, DLGC_WANTMESSAGE) << vk;
        SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
    }
    EXPECT_EQ(SendMessageA(combo, WM_GETDLGCODE, 0, 0) & (DLGC_WANTARROWS | DLGC_WANTCHARS),
              DLGC_WANTARROWS | DLGC_WANTCHARS);
}

TEST_F(ComboBoxTest, SetFocusSentDirectlyMovesTheFocusToTheField) {
    HWND combo = make_combo();
    SendMessageA(combo, WM_SETFOCUS, 0, 0);
    pump();
    HWND edit = GetDlgItem(combo, 1001);
    EXPECT_EQ(GetFocus(), edit ? edit : combo);
    EXPECT_EQ(count_of_code(combo, CBN_SETFOCUS), 1);
}

TEST_F(ComboBoxTest, LosingTheFocusClosesTheList) {
    HWND combo = make_combo();
    HWND other = make("ComboBox", "", kDialogStyle, 200, 30, kComboW, kDroppedH, 1003);
    focus(combo);
    drop(combo);
    SetFocus(other);
    pump();
    EXPECT_FALSE(dropped(combo));
    EXPECT_EQ(codes_from(combo), (std::vector<int>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
    EXPECT_EQ(count_of_code(combo, CBN_KILLFOCUS), 1);
}

TEST_F(ComboBoxTest, PressOnTheButtonDropsAndAReleaseOverAnItemPicksIt) {
    HWND combo = make_combo();
    RECT field = rect_of(combo);
    POINT button{field.right - 10, (field.top + field.bottom) / 2};
    screen().move_mouse(button.x, button.y);
    screen().press();
    pump();
    ASSERT_TRUE(dropped(combo));
    COLORREF pressed_edge = screen().pixel(field.right - 19, field.top + 2);
    screen().release();  // on the button: the list stays open
    pump();
    EXPECT_TRUE(dropped(combo));
    EXPECT_NE(screen().pixel(field.right - 19, field.top + 2), pressed_edge)
        << "the button is drawn pressed only while held";

    SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
    log_.commands.clear();
    screen().move_mouse(button.x, button.y);
    screen().press();
    pump();
    POINT p = list_row(1);
    screen().move_mouse(p.x, p.y);
    pump();
    screen().release();
    pump();
    EXPECT_FALSE(dropped(combo));
    EXPECT_EQ(text_of(combo), "1");
    EXPECT_EQ(codes_from(combo), (std::vector<int>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
}

TEST_F(ComboBoxTest, WheelScrollsTheOpenListWithoutClosingIt) {
    HWND combo = make_combo();
    focus(combo);
    drop(combo);
    POINT p = list_row(0);
    screen().move_mouse(p.x, p.y);
    screen().wheel(-2);
    pump();
    EXPECT_TRUE(dropped(combo));
    EXPECT_EQ(SendMessageA(list(), LB_GETTOPINDEX, 0, 0), 6);
}

TEST_F(ComboBoxTest, TheListsScrollBarScrollsItWithoutClosingIt) {
    HWND combo = make_combo();
    drop(combo);
    HWND bar = GetWindow(list(), GW_CHILD);
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(IsWindowVisible(bar));
    RECT bar_rect = rect_of(bar);
    screen().click(bar_rect.left + 8, bar_rect.bottom - 4);  // its down arrow
    pump();
    EXPECT_TRUE(dropped(combo));
    EXPECT_EQ(SendMessageA(list(), LB_GETTOPINDEX, 0, 0), 1);
    EXPECT_EQ(GetCapture(), list()) << "the list holds the capture again";
    POINT p = list_row(0);
    screen().click(p.x, p.y);
    pump();
    EXPECT_FALSE(dropped(combo));
    EXPECT_EQ(text_of(combo), "1") << "a click on an item still picks it";
    EXPECT_EQ(codes_from(combo), (std::vector<int>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
}

TEST_F(ComboBoxTest, TheListNeverTakesTheActivation) {
    HWND combo = make_combo();
    HWND active = GetActiveWindow();
    drop(combo);
    POINT p = list_row(1);
    screen().move_mouse(p.x, p.y);
    screen().press();
    pump();
    EXPECT_EQ(GetActiveWindow(), active);
    EXPECT_EQ(SendMessageA(list(), WM_MOUSEACTIVATE, 0, 0), MA_NOACTIVATE);
    LONG ex_style = GetWindowLongA(list(), GWL_EXSTYLE);
    EXPECT_TRUE(ex_style & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(ex_style & WS_EX_TOPMOST);
    EXPECT_TRUE(GetWindowLongA(list(), GWL_STYLE) & WS_POPUP);
    EXPECT_EQ(GetWindow(list(), GW_OWNER), parent_) << "owned by the combo box's top-level window";
    screen().release();
    pump();
}

TEST_F(ComboBoxTest, DialogFontGivesTheNativeFieldHeight) {
    HWND combo = make_combo();
    HFONT font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "MS Shell Dlg");
    SendMessageA(combo, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    RECT field = rect_of(combo);
    EXPECT_EQ(field.bottom - field.top, 21);
    EXPECT_EQ(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0), 13) << "the list's items are the font's height";
    EXPECT_EQ(SendMessageA(combo, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));
    RECT dropped_rect{};
    SendMessageA(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped_rect));
    EXPECT_EQ(dropped_rect.bottom - dropped_rect.top, kDroppedH) << "a new font keeps the dropped height";
    DestroyWindow(combo);
    DeleteObject(font);
}

TEST_F(ComboBoxTest, DroppedListShowsItemsAndTheSelectionHighlighted) {
    HWND combo = make_combo();
    HFONT font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "MS Shell Dlg");
    SendMessageA(combo, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    SendMessageA(combo, CB_SETCURSEL, 3, 0);
    drop(combo);
    ASSERT_TRUE(screen().save_png(TestOutputPath("combobox_dropped.png")));
    RECT list_rect = rect_of(list());
    int h = item_height();
    int selected_row = 3 - static_cast<int>(SendMessageA(list(), LB_GETTOPINDEX, 0, 0));
    RECT row{list_rect.left + 1, list_rect.top + 1 + selected_row * h, list_rect.right - 1 - 17,
             list_rect.top + 1 + (selected_row + 1) * h};
    EXPECT_GT(count_of(GetSysColor(COLOR_HIGHLIGHT), row), (row.right - row.left) * h / 2);
    auto brightness = [](COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); };
    int lighter = 0;  // the item's text, smoothed, in the highlight text color over the highlight
    for (LONG y = row.top; y < row.bottom; ++y)
        for (LONG x = row.left; x < row.right; ++x)
            lighter += brightness(screen().pixel(x, y)) > brightness(GetSysColor(COLOR_HIGHLIGHT)) + 150;
    EXPECT_GT(lighter, 5);
    EXPECT_EQ(screen().pixel(list_rect.left, list_rect.top + 5), GetSysColor(COLOR_WINDOWFRAME)) << "the border";
    RECT bar{list_rect.right - 18, list_rect.top + 1, list_rect.right - 1, list_rect.bottom - 1};
    EXPECT_GT(count_of(GetSysColor(COLOR_BTNFACE), bar), 0) << "the scroll bar along the right";
    RECT field = rect_of(combo);
    EXPECT_NE(screen().pixel(field.left, field.top), controls_test::kParentColor) << "the field's sunken edge";
}

TEST_F(ComboBoxTest, WorksWhetherOrNotTheFieldIsAnEdit) {
    HWND combo = make_combo();
    HWND edit = GetDlgItem(combo, 1001);
    if (edit) {
        char cls[16] = {};
        GetClassNameA(edit, cls, sizeof(cls));
        EXPECT_STREQ(cls, "Edit");
        RECT e = rect_of(edit), field = rect_of(combo);
        EXPECT_GT(e.left, field.left);
        EXPECT_LT(e.right, field.right - 17) << "the edit leaves room for the button";
    }
    SendMessageA(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("42"));
    pump();
    EXPECT_EQ(text_of(combo), "42");
}

TEST_F(ComboBoxTest, DropDownListHasNoEditAndDropsFromAnywhereInItsField) {
    HWND combo = make_combo(CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP);
    EXPECT_EQ(GetDlgItem(combo, 1001), nullptr);
    RECT field = rect_of(combo);
    screen().click(field.left + 5, field.top + 5);
    pump();
    EXPECT_TRUE(dropped(combo));
    POINT p = list_row(1);
    screen().click(p.x, p.y);
    pump();
    EXPECT_EQ(text_of(combo), "1");
    EXPECT_EQ(GetFocus(), combo);
    screen().key(VK_DOWN);
    pump();
    EXPECT_EQ(text_of(combo), "2");
    RECT inside{field.left + 3, field.top + 3, field.right - 20, field.bottom - 3};
    EXPECT_GT(count_of(GetSysColor(COLOR_HIGHLIGHT), inside), 0) << "the focused choice is shown selected";
}

TEST_F(ComboBoxTest, DestroyingTheBoxTakesItsListAlong) {
    size_t before = plat::testing::live_objects().windows;
    HWND combo = make_combo();
    ASSERT_NE(list(), nullptr);
    DestroyWindow(combo);
    EXPECT_EQ(list(), nullptr);
    EXPECT_EQ(plat::testing::live_objects().windows, before);
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 0);
}

// --- With an edit in the field ----------------------------------------------------------------

// Until the platform has its "Edit" class, these tests bring a stand-in with the notifications
// and the WM_GETDLGCODE forwarding the real one gives; once it exists, the system class is used.
struct StandInEdit {
    int limit = 0;
    LPARAM selection = 0;
};
StandInEdit* g_stand_in = nullptr;  // what the stand-in edit was told, for the live test

void notify_combo(HWND edit, int code) {
    SendMessageA(GetParent(edit), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(edit), code), reinterpret_cast<LPARAM>(edit));
}

LRESULT stand_in_set_text(HWND edit, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = DefWindowProcA(edit, msg, wParam, lParam);
    notify_combo(edit, EN_UPDATE);
    notify_combo(edit, EN_CHANGE);
    return result;
}

LRESULT stand_in_char(HWND edit, WPARAM ch) {
    if (ch < ' ') return 0;  // a single-line edit types no control characters
    char text[64] = {};
    int n = GetWindowTextA(edit, text, sizeof(text) - 1);
    text[n] = static_cast<char>(ch);
    return stand_in_set_text(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

LRESULT stand_in_dialog_code(HWND edit, WPARAM wParam, LPARAM lParam) {
    LRESULT own = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    char cls[16] = {};
    GetClassNameA(GetParent(edit), cls, sizeof(cls));
    if (std::string(cls) != "ComboBox") return own;
    return own | SendMessageA(GetParent(edit), WM_GETDLGCODE, wParam, lParam);
}

LRESULT CALLBACK StandInEditProc(HWND edit, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_SETTEXT:
            return stand_in_set_text(edit, msg, wParam, lParam);
        case WM_CHAR:
            return stand_in_char(edit, wParam);
        case WM_SETFOCUS:
            notify_combo(edit, EN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            notify_combo(edit, EN_KILLFOCUS);
            return 0;
        case WM_GETDLGCODE:
            return stand_in_dialog_code(edit, wParam, lParam);
        case EM_LIMITTEXT:
            g_stand_in->limit = static_cast<int>(wParam);
            return 0;
        case EM_SETSEL:
            g_stand_in->selection = MAKELPARAM(wParam, lParam);
            return 0;
        case EM_GETSEL:
            return g_stand_in->selection;
        default:
            return DefWindowProcA(edit, msg, wParam, lParam);
    }
}

class ComboWithEditTest : public ComboBoxTest {
protected:
    void SetUp() override {
        ComboBoxTest::SetUp();
        g_stand_in = &stand_in_;
        WNDCLASSEXA wc{};
        if (GetClassInfoExA(nullptr, "Edit", &wc)) return;
        wc = WNDCLASSEXA{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = StandInEditProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "Edit";
        ASSERT_NE(RegisterClassExA(&wc), 0);
        stand_in_used_ = true;
    }
    void TearDown() override {
        g_stand_in = nullptr;
        ComboBoxTest::TearDown();
    }
    HWND edit_of(HWND combo) { return GetDlgItem(combo, 1001); }
    // What a dialog's message loop does with a key press at the focus.
    bool dialog_key(UINT vk) {
        MSG msg{GetFocus(), WM_KEYDOWN, vk, 0, 0, {0, 0}};
        bool taken = IsDialogMessageA(parent_, &msg) != 0;
        if (!taken) DispatchMessageA(&msg);
        pump();
        return taken;
    }
    bool parent_heard(int id) const {
        for (const auto& c : log_.commands)
            if (LOWORD(c.wParam) == id) return true;
        return false;
    }
    StandInEdit stand_in_;
    bool stand_in_used_ = false;
};

TEST_F(ComboWithEditTest, EditFillsTheFieldLeftOfTheButton) {
    HWND combo = make_combo();
    HWND edit = edit_of(combo);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(GetParent(edit), combo);
    RECT e = rect_of(edit), field = rect_of(combo);
    EXPECT_EQ(e.left, field.left + 3);
    EXPECT_EQ(e.top, field.top + 3);
    EXPECT_EQ(e.right, field.right - 2 - 17 - 1);
    EXPECT_EQ(e.bottom, field.bottom - 3);
    EXPECT_FALSE(GetWindowLongA(edit, GWL_STYLE) & ES_AUTOHSCROLL) << "only with CBS_AUTOHSCROLL";
    HWND scrolling = make("ComboBox", "", kDialogStyle | CBS_AUTOHSCROLL, 200, 30, kComboW, kDroppedH, 1003);
    EXPECT_TRUE(GetWindowLongA(edit_of(scrolling), GWL_STYLE) & ES_AUTOHSCROLL);
}

TEST_F(ComboWithEditTest, TextMessagesGoToTheEditAndOnlyTypingNotifies) {
    HWND combo = make_combo();
    SendMessageA(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("236"));
    EXPECT_EQ(text_of(edit_of(combo)), "236");
    EXPECT_EQ(text_of(combo), "236");
    SendMessageA(combo, CB_SETCURSEL, 4, 0);
    EXPECT_EQ(text_of(edit_of(combo)), "4");
    EXPECT_TRUE(codes_from(combo).empty()) << "the combo box's own changes are not the user's edits";
    SendMessageA(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    focus(combo);
    screen().type("7");
    pump();
    EXPECT_EQ(text_of(combo), "7");
    EXPECT_EQ(codes_from(combo), (std::vector<int>{CBN_EDITUPDATE, CBN_EDITCHANGE}));
}

TEST_F(ComboWithEditTest, SetFocusSentDirectlyGoesToTheEditAndLosingItClosesTheList) {
    HWND combo = make_combo();
    HWND other = make("Button", "other", BS_PUSHBUTTON, 200, 30, 60, 20, 5);
    SendMessageA(combo, WM_SETFOCUS, 0, 0);
    pump();
    EXPECT_EQ(GetFocus(), edit_of(combo));
    drop(combo);
    SetFocus(other);
    pump();
    EXPECT_FALSE(dropped(combo));
    std::vector<int> all;
    for (const auto& c : log_.commands)
        if (c.from == combo) all.push_back(HIWORD(c.wParam));
    EXPECT_EQ(all, (std::vector<int>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP, CBN_KILLFOCUS}));
}

// The focus notifications a click on the drop button sends: one CBN_SETFOCUS for a box that did
// not have the focus, none for one that had it.
TEST_F(ComboWithEditTest, ClickingTheButtonOfTheFocusedBoxTellsNoFocusChange) {
    HWND combo = make_combo();
    HWND other = make("Button", "other", BS_PUSHBUTTON, 200, 30, 60, 20, 5);
    SetFocus(other);
    pump();
    RECT field = rect_of(combo);
    POINT button{field.right - 10, (field.top + field.bottom) / 2};
    auto focus_codes = [&] {
        std::vector<int> out;
        for (const auto& c : log_.commands)
            if (c.from == combo && (HIWORD(c.wParam) == CBN_SETFOCUS || HIWORD(c.wParam) == CBN_KILLFOCUS))
                out.push_back(HIWORD(c.wParam));
        return out;
    };
    struct Click {
        const char* situation;
        std::vector<int> codes;
    };
    for (const Click& click : {Click{"unfocused box", {CBN_SETFOCUS}}, Click{"focused, dropped box", {}},
                               Click{"focused, closed box", {}}}) {
        log_.commands.clear();
        screen().click(button.x, button.y);
        pump();
        EXPECT_EQ(focus_codes(), click.codes) << click.situation;
        EXPECT_EQ(GetFocus(), edit_of(combo)) << click.situation;
    }
    EXPECT_TRUE(dropped(combo)) << "the three clicks dropped, closed and dropped the list";
}

TEST_F(ComboWithEditTest, KeysTypedIntoTheEditWorkTheBox) {
    HWND combo = make_combo();
    focus(combo);
    SendMessageA(combo, CB_SETCURSEL, 20, 0);
    screen().key(VK_DOWN);
    pump();
    EXPECT_EQ(text_of(combo), "21");
    screen().key(VK_F4);
    pump();
    EXPECT_TRUE(dropped(combo));
    EXPECT_EQ(list_sel(), 21);
    screen().key(VK_DOWN);
    pump();
    EXPECT_EQ(list_sel(), 22);
    EXPECT_EQ(text_of(combo), "22") << "the field follows the keys";
    screen().key(VK_ESCAPE);
    pump();
    EXPECT_FALSE(dropped(combo));
    EXPECT_EQ(text_of(combo), "22") << "what the keys chose was told to the parent and stays";
    screen().chord({VK_MENU, VK_DOWN});
    pump();
    EXPECT_TRUE(dropped(combo));
}

TEST_F(ComboWithEditTest, EnterInADialogClosesTheOpenListInsteadOfPressingTheDefaultButton) {
    HWND combo = make_combo();
    focus(combo);
    drop(combo);
    POINT p = list_row(1);
    screen().move_mouse(p.x, p.y);
    pump();
    log_.commands.clear();
    dialog_key(VK_RETURN);
    EXPECT_FALSE(dropped(combo));
    EXPECT_EQ(text_of(combo), "1") << "the hovered item is kept";
    EXPECT_FALSE(parent_heard(IDOK)) << "the dialog never saw that Enter";
    EXPECT_EQ(codes_from(combo), (std::vector<int>{CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));

    log_.commands.clear();
    EXPECT_TRUE(dialog_key(VK_RETURN)) << "with the list closed Enter belongs to the dialog";
    EXPECT_TRUE(parent_heard(IDOK));
    EXPECT_TRUE(codes_from(combo).empty());
}

TEST_F(ComboWithEditTest, EscapeInADialogClosesTheOpenListOnly) {
    HWND combo = make_combo();
    focus(combo);
    drop(combo);
    log_.commands.clear();
    dialog_key(VK_ESCAPE);
    EXPECT_FALSE(dropped(combo));
    EXPECT_FALSE(parent_heard(IDCANCEL));
    EXPECT_EQ(codes_from(combo), (std::vector<int>{CBN_SELENDCANCEL, CBN_CLOSEUP}));
}

TEST_F(ComboWithEditTest, EditSelectionAndLimitMessagesReachTheEdit) {
    HWND combo = make_combo();
    HWND edit = edit_of(combo);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(SendMessageA(combo, CB_LIMITTEXT, 4, 0), TRUE);
    if (stand_in_used_) {
        EXPECT_EQ(stand_in_.limit, 4);
    } else {
        EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 4);
    }
    SendMessageA(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("1234"));
    EXPECT_EQ(SendMessageA(combo, CB_SETEDITSEL, 0, MAKELPARAM(1, 3)), TRUE);
    EXPECT_EQ(SendMessageA(combo, CB_GETEDITSEL, 0, 0), MAKELPARAM(1, 3));
    SendMessageA(combo, CB_SETCURSEL, 19, 0);
    if (stand_in_used_) {
        EXPECT_EQ(stand_in_.selection, MAKELPARAM(0, -1)) << "a chosen item's text is selected whole";
    } else {
        EXPECT_EQ(SendMessageA(combo, CB_GETEDITSEL, 0, 0), MAKELPARAM(0, 2))
            << "a chosen item's text is selected whole";
    }
}

TEST_F(ComboWithEditTest, TakingTheFocusSelectsTheFieldSoTypingReplacesIt) {
    HWND combo = make_combo();
    SendMessageA(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("236"));
    SendMessageA(combo, WM_SETFOCUS, 0, 0);
    pump();
    screen().type("7");
    pump();
    EXPECT_EQ(text_of(combo), "7");
}

}  // namespace
