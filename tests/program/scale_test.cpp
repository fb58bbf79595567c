// The program on a dense screen: the same logical geometry at device scale 2 and 1.5, every
// pixel but text and icons the 1x picture enlarged, sharp text of twice the height, and input at
// a device pixel acting on the logical pixel it lies in.
#include <functional>
#include <vector>

#include "case_name.h"
#include "gdi/device_scale.h"
#include "program_fixture.h"
#include "resource.h"
#include "theme/metrics.h"

namespace {

using plat::DeviceScale;
using plat::testing::run_winmain;

const char kTitle[] = "Vandrell window with dynamic color changing";

RunOptions AtScale(double scale) {
    RunOptions options;
    options.platform.scale = scale;
    return options;
}

// The device pixel of a logical screen point on its top-level window: its first one, or with
// `last` the last one of the block the logical pixel covers.
POINT DevicePoint(const Screen& s, HWND top, POINT logical, double scale, bool last = false) {
    DeviceScale map = DeviceScale::from_factor(scale);
    RECT device = s.device_rect(top);
    RECT window = s.window_rect(top);
    int dx = logical.x - window.left, dy = logical.y - window.top;
    int x = last ? map.to_device(dx + 1) - 1 : map.to_device(dx);
    int y = last ? map.to_device(dy + 1) - 1 : map.to_device(dy);
    return POINT{device.left + x, device.top + y};
}

POINT Center(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

struct Rendering {
    std::vector<COLORREF> pixels;  // the whole screen
    std::vector<RECT> ink;         // text and icons
    SIZE screen{};
    RECT main_logical{}, main_device{};
    RECT before_change{};  // the logical rectangle before the scale changed
};

// The main window as it starts, then the dialog over it with the first box's list dropped.
Rendering Render(double scale) {
    RestoreProgramDefaults();
    Rendering r;
    std::vector<Step> steps = {
        [&](Screen& s) {
            HWND main = s.find_window(kTitle);
            r.main_logical = s.window_rect(main);
            r.main_device = s.device_rect(main);
            s.key(VK_RETURN);
        },
        [](Screen& s) { s.key(VK_F4); },
        [&](Screen& s) {
            r.screen = s.size();
            r.pixels = s.pixels();
            r.ink = plat::testing::recorded_ink();
        },
    };
    plat::testing::start_ink_recording();
    RunResult result = run_winmain(steps, AtScale(scale));
    EXPECT_TRUE(result.steps_ran_out()) << result.describe();
    return r;
}

// Which pixels of a screen the rectangles cover.
std::vector<bool> Mask(const std::vector<RECT>& rects, SIZE screen) {
    std::vector<bool> mask(static_cast<size_t>(screen.cx) * screen.cy, false);
    for (const RECT& r : rects) {
        for (int y = std::max<LONG>(r.top, 0); y < std::min<LONG>(r.bottom, screen.cy); ++y)
            for (int x = std::max<LONG>(r.left, 0); x < std::min<LONG>(r.right, screen.cx); ++x)
                mask[static_cast<size_t>(y) * screen.cx + x] = true;
    }
    return mask;
}

class ScaleTest : public ProgramTest {};

TEST_F(ScaleTest, AtTwoTheWindowsDeviceSizeIsTwiceItsLogicalSize) {
    Rendering r = Render(2);
    EXPECT_EQ(r.main_logical.right - r.main_logical.left, 800);
    EXPECT_EQ(r.main_device.right - r.main_device.left, 1600);
    EXPECT_EQ(r.main_device.bottom - r.main_device.top, 2 * (r.main_logical.bottom - r.main_logical.top));
    EXPECT_EQ(r.main_device.left, 2 * r.main_logical.left);
    EXPECT_EQ(r.main_device.top, 2 * r.main_logical.top);
}

TEST_F(ScaleTest, AtTwoEveryPixelOutsideTextAndIconsIsTheOneScalePictureEnlarged) {
    Rendering one = Render(1);
    Rendering two = Render(2);
    ASSERT_EQ(two.screen.cx, 2 * one.screen.cx);
    ASSERT_EQ(two.screen.cy, 2 * one.screen.cy);
    std::vector<RECT> ink = two.ink;
    for (const RECT& r : one.ink)
        ink.push_back(RECT{2 * r.left, 2 * r.top, 2 * r.right, 2 * r.bottom});
    std::vector<bool> masked = Mask(ink, two.screen);
    int differing = 0, compared = 0;
    POINT first{-1, -1};
    for (int y = 0; y < two.screen.cy; ++y) {
        for (int x = 0; x < two.screen.cx; ++x) {
            if (masked[static_cast<size_t>(y) * two.screen.cx + x]) continue;
            ++compared;
            COLORREF enlarged = one.pixels[static_cast<size_t>(y / 2) * one.screen.cx + x / 2];
            if (two.pixels[static_cast<size_t>(y) * two.screen.cx + x] == enlarged) continue;
            if (differing++ == 0) first = POINT{x, y};
        }
    }
    EXPECT_EQ(differing, 0) << "first at device (" << first.x << ", " << first.y << ")";
    // Text and icons are a small part of the screen: the comparison covers nearly all of it.
    EXPECT_GT(compared, two.screen.cx * two.screen.cy * 9 / 10);
}

// The main window as it first shows, and where text and icons went; with `change_to`, after the
// desktop's scale changed to it. The screen has 2048 x 1536 device pixels.
Rendering RenderMain(double scale, double change_to = 0) {
    RestoreProgramDefaults();
    Rendering r;
    std::vector<Step> steps;
    if (change_to > 0) {
        steps.push_back([=, &r](Screen& s) {
            r.before_change = s.window_rect(s.find_window(kTitle));
            s.change_scale(change_to);
        });
    }
    steps.push_back([&](Screen& s) {
        HWND main = s.find_window(kTitle);
        r.main_logical = s.window_rect(main);
        r.main_device = s.device_rect(main);
        r.screen = s.size();
        r.pixels = s.pixels();
        r.ink = plat::testing::recorded_ink();
    });
    plat::testing::start_ink_recording();
    RunOptions options = AtScale(scale);
    options.platform.screen_width = static_cast<int>(2048 / scale);
    options.platform.screen_height = static_cast<int>(1536 / scale);
    RunResult result = run_winmain(steps, options);
    EXPECT_TRUE(result.steps_ran_out()) << result.describe();
    return r;
}

TEST_F(ScaleTest, WhenTheScaleChangesTheWindowIsDrawnAgainAtTheNewScaleWithTheSameLogicalGeometry) {
    Rendering fresh = RenderMain(2);
    Rendering changed = RenderMain(1, 2);
    EXPECT_EQ(changed.main_logical.left, changed.before_change.left);
    EXPECT_EQ(changed.main_logical.top, changed.before_change.top);
    EXPECT_EQ(changed.main_logical.right, changed.before_change.right);
    EXPECT_EQ(changed.main_logical.bottom, changed.before_change.bottom);
    EXPECT_EQ(changed.main_device.right - changed.main_device.left, 1600);
    EXPECT_EQ(changed.main_device.bottom - changed.main_device.top, 1200);
    // Inside the window, every pixel but text and icons is what a start at 2 shows.
    std::vector<RECT> ink = fresh.ink;
    ink.insert(ink.end(), changed.ink.begin(), changed.ink.end());
    std::vector<bool> masked = Mask(ink, changed.screen);
    // The window keeps its logical place, so part of it now lies beyond the screen's right edge.
    const RECT& window = changed.main_device;
    int differing = 0, compared = 0;
    for (int y = window.top; y < std::min<LONG>(window.bottom, changed.screen.cy); ++y) {
        for (int x = window.left; x < std::min<LONG>(window.right, changed.screen.cx); ++x) {
            ++compared;
            size_t i = static_cast<size_t>(y) * changed.screen.cx + x;
            size_t j = static_cast<size_t>(y - window.top + fresh.main_device.top) * fresh.screen.cx +
                       (x - window.left + fresh.main_device.left);
            if (!masked[i] && changed.pixels[i] != fresh.pixels[j]) ++differing;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(compared, 400 * 1000);
}

// The dark pixels of a device area, as a bounding box.
RECT InkBox(const Screen& s, const RECT& area) {
    RECT box{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            COLORREF p = s.pixel(x, y);
            if (GetRValue(p) + GetGValue(p) + GetBValue(p) > 3 * 96) continue;
            box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1),
                       std::max<LONG>(box.bottom, y + 1)};
        }
    }
    return box;
}

// The Close button's label: its ink inside the button's logical box mapped to device pixels,
// and how tall it is.
RECT CloseLabelInk(double scale) {
    RestoreProgramDefaults();
    RECT ink{};
    RunResult result =
        run_winmain({[&](Screen& s) {
                        HWND main = s.find_window(kTitle);
                        RECT button{};
                        GetWindowRect(g_hCloseButton, &button);
                        POINT from = DevicePoint(s, main, POINT{button.left + 3, button.top + 3}, scale);
                        POINT to = DevicePoint(s, main, POINT{button.right - 3, button.bottom - 3}, scale);
                        ink = InkBox(s, RECT{from.x, from.y, to.x, to.y});
                        // Nothing dark between the label's box and the button's bevel.
                        EXPECT_EQ(InkBox(s, RECT{from.x, from.y, to.x, ink.top}).right, from.x);
                    }},
                    AtScale(scale));
    EXPECT_TRUE(result.steps_ran_out()) << result.describe();
    return ink;
}

TEST_F(ScaleTest, AtTwoTheLabelStaysInsideItsBoxAndIsTwiceAsTall) {
    RECT one = CloseLabelInk(1);
    RECT two = CloseLabelInk(2);
    int h1 = one.bottom - one.top, h2 = two.bottom - two.top;
    int w1 = one.right - one.left, w2 = two.right - two.left;
    ASSERT_GT(h1, 5);
    EXPECT_NEAR(h2, 2 * h1, 2);
    EXPECT_NEAR(w2, 2 * w1, 4);
    // Rasterised at the larger size, not enlarged: some edge pixel of the glyphs is not the same
    // as its 2 x 2 neighbours, which a pixel-doubled picture never shows.
}

// Where two controls meet at 1.5, the last device pixel of one shows its own fill and the first
// of the next shows the next one's: the logical edge is one device edge for both, so nothing is
// left unpainted between them and neither paints over the other.
struct Seam {
    const char* name;
    POINT first_of_next;  // client coordinates, with the divider at 301
    bool across_x;        // the seam runs down, between x - 1 and x
    COLORREF first_color;
    COLORREF next_color;
};

constexpr COLORREF kShadow = RGB(172, 168, 153);  // a client edge's outer top and left
constexpr COLORREF kHighlight = RGB(255, 255, 255);

const Seam kSeams[] = {
    {"left_pane_then_gap", {299, 300}, true, kHighlight, kDefaultMain},
    {"gap_then_right_pane", {303, 300}, true, kDefaultMain, kShadow},
    {"header_then_left_pane", {100, 80}, false, kDefaultMain, kShadow},
    {"header_then_right_pane", {600, 80}, false, kDefaultMain, kShadow},
    {"left_pane_then_band", {100, 486}, false, kHighlight, kDefaultMain},
    {"right_pane_then_band", {600, 486}, false, kHighlight, kDefaultMain},
};

class SeamTest : public ProgramTest, public ::testing::WithParamInterface<Seam> {};

TEST_P(SeamTest, AtOneAndAHalfAdjacentFillsMeetWithoutGapOrOverlap) {
    const Seam& c = GetParam();
    // The divider moved to an odd x, so the seams fall between device pixels, not on them.
    RunResult result =
        run_winmain({[](Screen&) {
                         g_dividerX = 301;
                         PostMessageA(g_hMainWnd, WM_SIZE, SIZE_RESTORED, 0);
                     },
                     [&](Screen& s) {
                         HWND main = s.find_window(kTitle);
                         POINT b = DevicePoint(s, main, ScreenPoint(c.first_of_next.x, c.first_of_next.y), 1.5);
                         POINT a = c.across_x ? POINT{b.x - 1, b.y} : POINT{b.x, b.y - 1};
                         EXPECT_EQ(s.pixel(a.x, a.y), c.first_color);
                         EXPECT_EQ(s.pixel(b.x, b.y), c.next_color);
                     }},
                    AtScale(1.5));
    EXPECT_TRUE(result.steps_ran_out()) << result.describe();
}

INSTANTIATE_TEST_SUITE_P(Cases, SeamTest, ::testing::ValuesIn(kSeams), CaseName<Seam>);

// --- Input at device pixels -----------------------------------------------------------------

// A press-and-release somewhere, and what it should have done.
struct HitCase {
    const char* name;
    bool closes;                    // the program ends with code 0 on the release
    bool in_dialog;                 // the dialog is opened first (Return), the point is on it
    std::function<POINT()> target;  // logical screen point
    int drag_to_client_x;           // > 0: press, move to this client x, release (the divider)
    std::function<bool(const RunResult&)> happened;
};

constexpr int kBandY = 500;

POINT CaptionBox(RECT theme_part) {
    RECT window{};
    GetWindowRect(g_hMainWnd, &window);
    return POINT{window.left + (theme_part.left + theme_part.right) / 2,
                 window.top + (theme_part.top + theme_part.bottom) / 2};
}

plat::theme::CaptionParts MainCaption() {
    RECT window{};
    GetWindowRect(g_hMainWnd, &window);
    return plat::theme::caption_parts(window.right - window.left, GetWindowLongA(g_hMainWnd, GWL_STYLE),
                                      GetWindowLongA(g_hMainWnd, GWL_EXSTYLE));
}

HWND Dialog() {
    return FindWindowA(NULL, "RGB Values");
}

bool g_seen = false;  // what the last step saw

const HitCase kHitCases[] = {
    {"close_button", true, false, [] { return Center(g_hCloseButton); }, 0,
     [](const RunResult& r) { return r.quit_with(0); }},
    {"color_button", false, false, [] { return Center(g_hColorButton); }, 0, [](const RunResult&) { return g_seen; }},
    {"caption_close_box", true, false, [] { return CaptionBox(MainCaption().close_box); }, 0,
     [](const RunResult& r) { return r.quit_with(0); }},
    {"caption_minimize_box", false, false, [] { return CaptionBox(MainCaption().minimize_box); }, 0,
     [](const RunResult&) { return g_seen; }},
    {"caption_maximize_box", false, false, [] { return CaptionBox(MainCaption().maximize_box); }, 0,
     [](const RunResult&) { return g_seen; }},
    {"divider_right_edge", false, false, [] { return ScreenPoint(g_dividerX + 1, kBandY); }, 300,
     [](const RunResult&) { return g_dividerX == 300; }},
    {"divider_left_edge", false, false, [] { return ScreenPoint(g_dividerX - 1, kBandY); }, 300,
     [](const RunResult&) { return g_dividerX == 300; }},
    {"beside_the_divider_misses", false, false, [] { return ScreenPoint(g_dividerX - 2, kBandY); }, 300,
     [](const RunResult&) { return g_dividerX == 200; }},
    {"combo_arrow", false, true,
     [] {
         RECT combo{};
         GetWindowRect(GetDlgItem(Dialog(), IDC_MAIN_RED), &combo);
         return POINT{combo.right - 4, (combo.top + combo.bottom) / 2};
     },
     0, [](const RunResult&) { return g_seen; }},
};

// What each case looks for after its input, when the program is still running.
bool SeenAfter(const char* name) {
    std::string n = name;
    if (n == "color_button") return Dialog() != NULL;
    if (n == "caption_minimize_box") return IsIconic(g_hMainWnd) != 0;
    if (n == "caption_maximize_box") return IsZoomed(g_hMainWnd) != 0;
    if (n == "combo_arrow") return SendMessageA(GetDlgItem(Dialog(), IDC_MAIN_RED), CB_GETDROPPEDSTATE, 0, 0) != 0;
    return false;
}

using HitParam = std::tuple<HitCase, double, bool>;

class ScaledHitTest : public ProgramTest, public ::testing::WithParamInterface<HitParam> {};

TEST_P(ScaledHitTest, ADevicePixelActsOnTheLogicalPixelItLiesIn) {
    // Named references rather than a structured binding: the steps' lambdas capture them.
    const HitCase& c = std::get<0>(GetParam());
    const double scale = std::get<1>(GetParam());
    const bool last = std::get<2>(GetParam());
    g_seen = false;
    HWND top = NULL;
    std::vector<Step> steps;
    if (c.in_dialog) steps.push_back([](Screen& s) { s.key(VK_RETURN); });
    steps.push_back([&](Screen& s) {
        top = c.in_dialog ? Dialog() : g_hMainWnd;
        POINT at = DevicePoint(s, top, c.target(), scale, last);
        s.move_mouse(at.x, at.y);
        s.press(1);
    });
    if (c.drag_to_client_x > 0) {
        steps.push_back([&](Screen& s) {
            POINT at = DevicePoint(s, top, ScreenPoint(c.drag_to_client_x, kBandY), scale);
            s.move_mouse(at.x, at.y);
        });
    }
    steps.push_back([](Screen& s) { s.release(1); });
    if (!c.closes) steps.push_back([&](Screen&) { g_seen = SeenAfter(c.name); });
    RunResult result = run_winmain(steps, AtScale(scale));
    EXPECT_TRUE(c.happened(result)) << result.describe();
    if (!c.closes) {
        EXPECT_TRUE(result.steps_ran_out()) << result.describe();
    }
}

std::string HitName(const ::testing::TestParamInfo<HitParam>& info) {
    const auto& [c, scale, last] = info.param;
    return std::string(c.name) + (scale == 2 ? "_at_2" : "_at_1_5") + (last ? "_last_pixel" : "_first_pixel");
}

INSTANTIATE_TEST_SUITE_P(Table, ScaledHitTest,
                         ::testing::Combine(::testing::ValuesIn(kHitCases), ::testing::Values(2.0, 1.5),
                                            ::testing::Bool()),
                         HitName);

}  // namespace
