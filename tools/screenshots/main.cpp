// Renders the README's pictures with the program itself on the headless backend: the main window
// as it starts, and the "RGB Values" dialog with the first box's list dropped.
// Usage: screenshots OUTPUT_DIR
#include <windows.h>

#include <cstdio>
#include <string>

#include "testing/platform_testing.h"

namespace {

RECT Union(const RECT& a, const RECT& b) {
    RECT both;
    UnionRect(&both, &a, &b);
    return both;
}

bool Save(plat::testing::Screen& screen, const std::string& path, const RECT& area) {
    if (screen.save_png(path, area)) {
        std::printf("wrote %s\n", path.c_str());
        return true;
    }
    std::fprintf(stderr, "screenshots: cannot write %s\n", path.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string out = argv[1];
    const char* title = "Vandrell window with dynamic color changing";
    bool saved = true;
    std::vector<plat::testing::Step> steps = {
        [&](plat::testing::Screen& s) {
            saved &= Save(s, out + "/main_window.png", s.window_rect(s.find_window(title)));
            s.key(VK_RETURN);  // the color button shows the focus: Return opens the dialog
        },
        [&](plat::testing::Screen& s) { s.key(VK_F4); },  // drop the first box's list
        [&](plat::testing::Screen& s) {
            HWND dialog = s.find_window("RGB Values");
            RECT list{};
            SendMessageA(GetDlgItem(dialog, 1002), CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&list));
            saved &= Save(s, out + "/color_dialog.png", Union(s.window_rect(dialog), list));
            s.key(VK_ESCAPE);  // closes the list
        },
        [&](plat::testing::Screen& s) {
            s.chord({VK_MENU, VK_F4});
        },  // closes the dialog
        [&](plat::testing::Screen& s) {
            s.chord({VK_MENU, VK_F4});
        },  // closes the program
    };
    plat::testing::RunResult result = plat::testing::run_winmain(steps);
    if (!result.quit_with(0)) {
        std::fprintf(stderr, "screenshots: the program did not end as expected: %s\n", result.describe().c_str());
        return 1;
    }
    // The main window on a screen of twice the density, as the program starts there.
    std::vector<plat::testing::Step> dense = {
        [&](plat::testing::Screen& s) {
            saved &= Save(s, out + "/main_window_scale2.png", s.device_rect(s.find_window(title)));
            s.chord({VK_MENU, VK_F4});
        },
    };
    plat::testing::RunOptions options;
    options.platform.scale = 2;
    result = plat::testing::run_winmain(dense, options);
    if (!result.quit_with(0)) {
        std::fprintf(stderr, "screenshots: the program did not end as expected at scale 2: %s\n",
                     result.describe().c_str());
        return 1;
    }
    return saved ? 0 : 1;
}
