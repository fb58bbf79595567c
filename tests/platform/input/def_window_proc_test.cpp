// DefWindowProcA's answers: colors, background, icons, text, system keys.
#include "backends/headless/headless_backend.h"
#include "gdi/icon.h"
#include "input_fixture.h"

namespace input_test {
namespace {

using DefWindowProc = InputTest;

TEST_F(DefWindowProc, ControlColorsPerKind) {
    struct Case {
        UINT msg;
        int background;
    } cases[] = {
        {WM_CTLCOLOREDIT, COLOR_WINDOW}, {WM_CTLCOLORLISTBOX, COLOR_WINDOW},    {WM_CTLCOLORBTN, COLOR_BTNFACE},
        {WM_CTLCOLORDLG, COLOR_BTNFACE}, {WM_CTLCOLORSCROLLBAR, COLOR_BTNFACE}, {WM_CTLCOLORSTATIC, COLOR_BTNFACE},
    };
    HDC hdc = GetDC(main_);
    for (const Case& c : cases) {
        SetTextColor(hdc, RGB(1, 2, 3));
        SetBkColor(hdc, RGB(4, 5, 6));
        LRESULT brush = DefWindowProcA(main_, c.msg, reinterpret_cast<WPARAM>(hdc), 0);
        EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), GetSysColorBrush(c.background)) << c.msg;
        EXPECT_EQ(GetTextColor(hdc), GetSysColor(COLOR_WINDOWTEXT)) << c.msg;
        EXPECT_EQ(GetBkColor(hdc), GetSysColor(c.background)) << c.msg;
    }
    ReleaseDC(main_, hdc);
}

TEST_F(DefWindowProc, EraseFillsWithTheClassBrushOrReportsNone) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = LoggingProc;
    wc.lpszClassName = "NoBrush";
    RegisterClassExA(&wc);
    HWND bare = child(main_, 0, 0, 50, 50, "NoBrush");
    HDC hdc = GetDC(bare);
    EXPECT_EQ(DefWindowProcA(bare, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0), 0);
    ReleaseDC(bare, hdc);
    hdc = GetDC(main_);
    EXPECT_EQ(DefWindowProcA(main_, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0), 1);
    ReleaseDC(main_, hdc);
    plat::paint_and_present_all();
    EXPECT_EQ(screen().pixel(kMainClient.x + 300, kMainClient.y + 300), GetSysColor(COLOR_BTNFACE));
}

// Keeps the icons the desktop is given.
class IconBackend : public plat::HeadlessBackend {
public:
    using HeadlessBackend::HeadlessBackend;
    void set_icons(plat::SurfaceId id, const std::vector<plat::IconImage>& images) override {
        std::vector<SIZE> given;
        given.reserve(images.size());
        for (const plat::IconImage& image : images)
            given.push_back(SIZE{image.width, image.height});
        sizes.push_back(given);
    }
    std::vector<std::vector<SIZE>> sizes;  // the sizes of each call's images
};

// The desktop gets the icon's own images, unscaled: it picks the size it shows.
TEST_F(DefWindowProc, SetIconReturnsThePreviousAndGivesTheDesktopTheIconsImages) {
    auto owned = std::make_unique<IconBackend>(1024, 768);
    IconBackend* backend = owned.get();
    std::string error;
    owned->open(error);
    // The surface stays known to the backend it was made on; only the icon calls are counted here.
    plat::set_backend(std::move(owned));
    HICON big = plat::gdi::create_icon(48, 48, std::vector<uint32_t>(size_t{48} * 48, 0xFF00FF00));
    HICON small = plat::gdi::create_icon(16, 16, std::vector<uint32_t>(size_t{16} * 16, 0xFFFF0000));
    EXPECT_EQ(SendMessageA(main_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big)), 0);
    EXPECT_EQ(SendMessageA(main_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small)), 0);
    EXPECT_EQ(SendMessageA(main_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big)), reinterpret_cast<LRESULT>(big));
    EXPECT_EQ(SendMessageA(main_, WM_GETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(big));
    EXPECT_EQ(SendMessageA(main_, WM_GETICON, ICON_SMALL, 0), reinterpret_cast<LRESULT>(small));
    ASSERT_EQ(backend->sizes.size(), 2u) << "only the big icon reaches the desktop";
    ASSERT_EQ(backend->sizes[0].size(), 1u);
    EXPECT_EQ(backend->sizes[0][0].cx, 48);
    EXPECT_EQ(backend->sizes[0][0].cy, 48);
}

TEST_F(DefWindowProc, CreationTitleAndUnansweredMessages) {
    char title[16] = {};
    EXPECT_EQ(GetWindowTextA(main_, title, sizeof title), 4);
    EXPECT_STREQ(title, "Main");
    UINT zero_messages[] = {WM_GETDLGCODE, WM_SYSCHAR, WM_SHOWWINDOW, WM_USER + 5};
    for (UINT msg : zero_messages)
        EXPECT_EQ(DefWindowProcA(main_, msg, 0, 0), 0) << msg;
    EXPECT_EQ(DefWindowProcA(reinterpret_cast<HWND>(0x1234), WM_GETTEXTLENGTH, 0, 0), 0);
    EXPECT_EQ(DefWindowProcA(main_, WM_MOUSEACTIVATE, 0, 0), MA_ACTIVATE);
}

TEST_F(DefWindowProc, SystemKeysOpenTheKeyMenu) {
    HWND edit = child(main_, 0, 0, 100, 20);
    SetFocus(edit);
    struct Case {
        const char* name;
        std::vector<UINT> chord;
        WPARAM command;
        LPARAM lParam;
        std::vector<UINT> then;  // keys after the chord: Alt+Space opens the system menu, Escape shuts it
    } cases[] = {
        {"Alt+Space", {VK_MENU, VK_SPACE}, SC_KEYMENU, ' ', {VK_ESCAPE}},
        {"F10", {VK_F10}, SC_KEYMENU, 0, {}},
        {"lone Alt", {VK_MENU}, SC_KEYMENU, 0, {}},
    };
    for (const Case& c : cases) {
        log_.clear();
        for (UINT vk : c.chord)
            screen().key_down(vk, "");
        for (auto it = c.chord.rbegin(); it != c.chord.rend(); ++it)
            screen().key_up(*it);
        for (UINT vk : c.then)
            screen().key(vk);
        pump();
        auto commands = of(WM_SYSCOMMAND);
        ASSERT_EQ(commands.size(), 1u) << c.name;
        EXPECT_EQ(commands[0].hwnd, main_) << c.name;
        EXPECT_EQ(commands[0].wParam, c.command) << c.name;
        EXPECT_EQ(commands[0].lParam, c.lParam) << c.name;
    }
    EXPECT_TRUE(IsWindow(main_));
}

TEST_F(DefWindowProc, AltWithAnotherKeyOrAClickIsNoLoneAlt) {
    screen().key_down(VK_MENU, "");
    screen().key('X', "");
    screen().key_up(VK_MENU);
    screen().key_down(VK_MENU, "");
    screen().click(kMainClient.x + 50, kMainClient.y + 50);
    screen().key_up(VK_MENU);
    pump();
    EXPECT_TRUE(of(WM_SYSCOMMAND).empty());
}

// A manager's window menu took the keyboard while Alt was down and Alt went up there: no menu
// opens here, and the next key is a plain key again.
TEST_F(DefWindowProc, AltLetGoElsewhereIsForgottenAndOpensNoMenu) {
    screen().key_down(VK_MENU, "");
    screen().key_lost(VK_MENU);
    screen().key(VK_RETURN);
    pump();
    EXPECT_TRUE(of(WM_SYSCOMMAND).empty());
    EXPECT_TRUE(of(WM_SYSKEYDOWN).size() == 1u && of(WM_SYSKEYUP).empty()) << "only Alt's own press is a system key";
    ASSERT_EQ(of(WM_KEYDOWN).size(), 1u);
    EXPECT_EQ(of(WM_KEYDOWN)[0].wParam, static_cast<WPARAM>(VK_RETURN));
    EXPECT_EQ(GetKeyState(VK_MENU) & 0x8000, 0);
}

}  // namespace
}  // namespace input_test
