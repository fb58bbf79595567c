// A module without the color dialog: the color command's DialogBoxParamA fails with -1, and the
// main window goes on as if nothing had been asked — focus moves, Close closes.
#include <vector>

#include "program_fixture.h"
#include "resource.h"

namespace {

using plat::testing::run_winmain;

TEST_F(ProgramTest, WithoutTheDialogReturnDoesNothingAndTheWindowWorks) {
    static const std::vector<plat::ResourceEntry> entries = ProgramResources(true, false);
    ASSERT_GE(entries.size(), 2u);
    static const plat::ResourceTable table = {entries.data(), entries.size()};
    RunOptions options;
    options.module = plat::testing::make_module(&table);
    int looks = 0;
    auto nothing_opened = [&](Screen& s) {
        ++looks;
        EXPECT_EQ(s.find_window("RGB Values"), nullptr);
        EXPECT_TRUE(IsWindowEnabled(g_hMainWnd));
        EXPECT_EQ(WindowText(g_hHeader), kInstruction);
        EXPECT_EQ(ClientPixel(s, 300, 500), kDefaultMain);
    };
    RunResult result = run_winmain({[](Screen& s) {
                                        EXPECT_NE(g_hBigIcon, nullptr) << "the icon is still there";
                                        EXPECT_EQ(g_hFocusButton, g_hColorButton);
                                        s.key(VK_RETURN);
                                    },
                                    nothing_opened,
                                    [](Screen& s) {
                                        EXPECT_EQ(g_hFocusButton, g_hColorButton);
                                        EXPECT_TRUE(ShowsFocusLook(s, g_hColorButton));
                                        s.key(VK_TAB);
                                    },
                                    [&](Screen& s) {
                                        nothing_opened(s);
                                        EXPECT_EQ(g_hFocusButton, g_hCloseButton);
                                        EXPECT_TRUE(ShowsFocusLook(s, g_hCloseButton));
                                        EXPECT_FALSE(ShowsFocusLook(s, g_hColorButton));
                                        s.key(VK_RETURN);
                                    }},
                                   options);
    EXPECT_EQ(looks, 2);
    EXPECT_TRUE(QuitWith(result, 0));
    EXPECT_EQ(g_hHeaderBrush, nullptr);
}

}  // namespace
