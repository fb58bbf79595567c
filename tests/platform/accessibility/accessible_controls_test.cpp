// What an assistive technology's calls do to the controls, and what the objects report, asked
// through ATK in the test process: a combo box's item chosen through the selection interface
// notifies as a click on it does, and a dialog is modal while its modal loop runs.
#include <windows.h>

#include <atk/atk.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accessibility/window_accessible.h"
#include "controls/control_fixture.h"
#include "dialogs/dialog_fixture.h"
#include "resources/resource_table.h"

namespace {

// --- A combo box's selection -----------------------------------------------------------------

class ComboSelectionTest : public controls_test::ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        combo_ =
            make("ComboBox", "", CBS_DROPDOWN | CBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP, 40, 30, 57, 65, 1002);
        for (int i = 0; i < 40; ++i)
            SendMessageA(combo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(i).c_str()));
        SendMessageA(combo_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("3"));
        pump();
    }
    HWND list() const { return FindWindowA("ComboLBox", nullptr); }
    std::string text() const {
        char buffer[16] = {};
        GetWindowTextA(combo_, buffer, sizeof buffer);
        return buffer;
    }
    std::vector<int> codes() const {
        std::vector<int> out;
        for (const auto& c : log_.commands)
            if (c.from == combo_ && HIWORD(c.wParam) != CBN_SETFOCUS && HIWORD(c.wParam) != CBN_KILLFOCUS)
                out.push_back(HIWORD(c.wParam));
        return out;
    }
    void drop() {
        SendMessageA(combo_, CB_SHOWDROPDOWN, TRUE, 0);
        pump();
        log_.commands.clear();
    }
    // Clicks the dropped list's second visible row; returns the item there.
    int click_second_row() {
        const int top = static_cast<int>(SendMessageA(list(), LB_GETTOPINDEX, 0, 0));
        RECT item{};
        SendMessageA(list(), LB_GETITEMRECT, static_cast<WPARAM>(top) + 1, reinterpret_cast<LPARAM>(&item));
        POINT p{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
        ClientToScreen(list(), &p);
        screen().click(p.x, p.y);
        pump();
        return top + 1;
    }
    static gboolean choose(HWND owner, int index) {
        return atk_selection_add_selection(ATK_SELECTION(plat::accessible_for(owner)), index);
    }

    HWND combo_ = nullptr;
};

TEST_F(ComboSelectionTest, ChoosingInTheDroppedListNotifiesAsAClickOnTheItem) {
    drop();
    const int clicked = click_second_row();
    const std::vector<int> by_click = codes();
    ASSERT_EQ(by_click, (std::vector<int>{CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
    // Through the combo box's selection and through its list's: the same item index, the same notifications.
    for (bool through_list : {false, true}) {
        drop();
        const int index = clicked + 5 + (through_list ? 1 : 0);
        ASSERT_TRUE(choose(through_list ? list() : combo_, index));
        EXPECT_EQ(codes(), by_click) << (through_list ? "list" : "combo box");
        EXPECT_EQ(text(), std::to_string(index));
        EXPECT_EQ(SendMessageA(combo_, CB_GETCURSEL, 0, 0), index);
        EXPECT_FALSE(SendMessageA(combo_, CB_GETDROPPEDSTATE, 0, 0));
    }
}

TEST_F(ComboSelectionTest, ChoosingInTheClosedBoxNotifiesOnceWhenTheSelectionMoves) {
    struct Case {
        int index;
        gboolean chosen;
        std::vector<int> codes;
        std::string text;
    };
    const Case cases[] = {{7, TRUE, {CBN_SELCHANGE}, "7"},
                          {7, TRUE, {}, "7"},  // the same item again moves nothing
                          {39, TRUE, {CBN_SELCHANGE}, "39"},
                          {40, FALSE, {}, "39"},  // past the last item
                          {-1, FALSE, {}, "39"}};
    for (const Case& c : cases) {
        log_.commands.clear();
        EXPECT_EQ(choose(combo_, c.index), c.chosen) << c.index;
        EXPECT_EQ(codes(), c.codes) << c.index;
        EXPECT_EQ(text(), c.text) << c.index;
    }
    AtkObject* selected = atk_selection_ref_selection(ATK_SELECTION(plat::accessible_for(combo_)), 0);
    ASSERT_NE(selected, nullptr);
    EXPECT_STREQ(atk_object_get_name(selected), "39");
    EXPECT_EQ(atk_object_get_role(selected), ATK_ROLE_LIST_ITEM);
    g_object_unref(selected);
}

// --- A dialog's modal state ------------------------------------------------------------------

constexpr WORD kModal = 200;

bool register_templates() {
    static const std::vector<uint8_t> bytes =
        dialogs_test::build({WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | WS_VISIBLE,
                             10,
                             10,
                             120,
                             60,
                             "Modal",
                             8,
                             "MS Shell Dlg",
                             {{BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 5, 5, 50, 14, IDOK, "Button", "OK"}}});
    static const plat::ResourceEntry entry{5, nullptr, kModal, nullptr, 0x0409, bytes.data(), bytes.size()};
    static const plat::ResourceTable table{&entry, 1};
    return plat::register_executable_resources(&table);
}
const bool g_templates_registered = register_templates();  // before any test runs

bool is_modal(HWND hwnd) {
    AtkStateSet* set = atk_object_ref_state_set(plat::accessible_for(hwnd));
    const bool modal = atk_state_set_contains_state(set, ATK_STATE_MODAL);
    g_object_unref(set);
    return modal;
}

class ModalStateTest : public dialogs_test::DialogTest {};

// The state comes from the loop, so a dialog without an owner is modal too, and a window whose
// owner the program disabled itself is not.
TEST_F(ModalStateTest, DialogIsModalWhileItsLoopRunsWithOrWithoutAnOwner) {
    ASSERT_TRUE(g_templates_registered);
    for (bool owned : {false, true}) {
        HWND owner = owned ? make_owner() : nullptr;
        bool modal_in_loop = false;
        script({[&] {
            modal_in_loop = is_modal(record_.dialog);
            EndDialog(record_.dialog, 1);
        }});
        EXPECT_EQ(open(kModal, owner), 1);
        EXPECT_TRUE(modal_in_loop) << (owned ? "owned" : "without an owner");
        if (owner) DestroyWindow(owner);
    }
}

TEST_F(ModalStateTest, DialogWindowOverAnOwnerTheProgramDisabledIsNotModal) {
    HWND owner = make_owner();
    HWND dialog = CreateWindowExA(0, "#32770", "Modeless", WS_POPUP | WS_CAPTION | WS_VISIBLE, 20, 20, 100, 60, owner,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(atk_object_get_role(plat::accessible_for(dialog)), ATK_ROLE_DIALOG);
    EnableWindow(owner, FALSE);
    EXPECT_FALSE(is_modal(dialog));
}

}  // namespace
