// A module without the color dialog: the color command's DialogBoxParamA fails with -1, and the
// main window goes on as if nothing had been asked — focus moves, Close closes.
#include <vector>

#include "program_fixture.h"
#include "resource.h"

namespace {

using plat::testing::run_winmain;

constexpr uint16_t kIconType = 3, kIconGroupType = 14;

// The executable's own resource of a type and numeric name, as a table entry.
bool OwnEntry(uint16_t type, uint16_t name, plat::ResourceEntry& entry) {
    HMODULE self = GetModuleHandleA(NULL);
    HRSRC found = FindResourceA(self, MAKEINTRESOURCEA(name), MAKEINTRESOURCEA(type));
    if (!found) return false;
    entry = {type,
             nullptr,
             name,
             nullptr,
             0x0409,
             (const uint8_t*)LockResource(LoadResource(self, found)),
             SizeofResource(self, found)};
    return true;
}

// The program's icon group and the images it names (each 14-byte directory entry ends in the
// image's id), and nothing else.
std::vector<plat::ResourceEntry> IconOnly() {
    std::vector<plat::ResourceEntry> entries(1);
    if (!OwnEntry(kIconGroupType, IDI_APP, entries[0])) return {};
    const uint8_t* group = entries[0].data;
    size_t count = group[4] | group[5] << 8;
    for (size_t i = 0; i < count && 6 + 14 * (i + 1) <= entries[0].size; ++i) {
        const uint8_t* id = group + 6 + 14 * i + 12;
        plat::ResourceEntry image = {};
        if (OwnEntry(kIconType, (uint16_t)(id[0] | id[1] << 8), image)) entries.push_back(image);
    }
    return entries;
}

TEST_F(ProgramTest, WithoutTheDialogReturnDoesNothingAndTheWindowWorks) {
    static const std::vector<plat::ResourceEntry> entries = IconOnly();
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
    EXPECT_TRUE(result.finished);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(g_hHeaderBrush, nullptr);
}

}  // namespace
