// The color dialog's labels, as the real template lays them out: each whole inside its static,
// measured as a program measures it and seen as a person sees it.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "gdi/dc.h"
#include "gdi/surface.h"
#include "program_fixture.h"

namespace {

using plat::testing::run_winmain;

struct Label {
    HWND hwnd;
    std::string text;
};

std::vector<Label> StaticsOf(HWND dialog) {
    std::vector<Label> labels;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[16] = {};
        GetClassNameA(child, name, sizeof name);
        if (std::string(name) == "Static") labels.push_back({child, WindowText(child)});
    }
    return labels;
}

// The leftmost and rightmost columns of a screen rectangle that show anything but `background`,
// as a width; 0 when the rectangle is blank.
int InkWidth(COLORREF background, RECT area, const std::function<COLORREF(int, int)>& pixel) {
    int first = area.right, last = area.left - 1;
    for (int x = area.left; x < area.right; ++x) {
        for (int y = area.top; y < area.bottom; ++y) {
            if (pixel(x, y) == background) continue;
            first = std::min(first, x);
            last = std::max(last, x);
        }
    }
    return last >= first ? last - first + 1 : 0;
}

// The width of the text's ink when nothing clips it: drawn alone on a wide surface.
int UnclippedInkWidth(const Label& label, COLORREF background) {
    plat::Surface surface;
    surface.resize(400, 40);
    for (uint32_t& p : surface.pixels)
        p = plat::pixel_from_colorref(background);
    HDC dc = plat::gdi::create_dc(plat::gdi::DcTarget{&surface, POINT{0, 0}, RECT{0, 0, 400, 40}, nullptr});
    SelectObject(dc, (HFONT)SendMessageA(label.hwnd, WM_GETFONT, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, 20, 10, label.text.c_str(), (int)label.text.size());
    plat::gdi::destroy_dc(dc);
    auto pixel = [&](int x, int y) { return plat::colorref_from_pixel(surface.row(y)[x]); };
    return InkWidth(background, RECT{0, 0, 400, 40}, pixel);
}

int TextWidth(const Label& label) {
    HDC dc = GetDC(label.hwnd);
    HGDIOBJ old = SelectObject(dc, (HFONT)SendMessageA(label.hwnd, WM_GETFONT, 0, 0));
    SIZE size = {};
    GetTextExtentPoint32A(dc, label.text.c_str(), (int)label.text.size(), &size);
    SelectObject(dc, old);
    ReleaseDC(label.hwnd, dc);
    return size.cx;
}

TEST_F(ProgramTest, EveryLabelOfTheColorDialogFitsItsStatic) {
    EXPECT_TRUE(StepsRanOut(
        run_winmain({[](Screen& s) { s.key(VK_RETURN); },
                     [](Screen& s) {
                         HWND dialog = s.find_window("RGB Values");
                         ASSERT_NE(dialog, nullptr);
                         std::vector<Label> labels = StaticsOf(dialog);
                         ASSERT_EQ(labels.size(), 13u);
                         for (const Label& label : labels) {
                             RECT seen = s.window_rect(label.hwnd);
                             COLORREF background = s.pixel(seen.left, seen.top);
                             auto pixel = [&](int x, int y) { return s.pixel(x, y); };
                             RECT client = {};
                             GetClientRect(label.hwnd, &client);
                             EXPECT_LE(TextWidth(label), client.right) << label.text;
                             EXPECT_EQ(InkWidth(background, seen, pixel), UnclippedInkWidth(label, background))
                                 << label.text << " is cut";
                         }
                     }})));
}

TEST_F(ProgramTest, TheColorDialogHasBaseUnitsSixByThirteen) {
    EXPECT_TRUE(StepsRanOut(run_winmain({[](Screen& s) { s.key(VK_RETURN); },
                                         [](Screen& s) {
                                             HWND dialog = s.find_window("RGB Values");
                                             ASSERT_NE(dialog, nullptr);
                                             RECT unit = {0, 0, 4, 8};
                                             MapDialogRect(dialog, &unit);
                                             EXPECT_EQ(unit.right, 6);
                                             EXPECT_EQ(unit.bottom, 13);
                                         }})));
}

}  // namespace
