// Presentation accounting: the backend is asked to present only what was drawn since the last
// present, and the headless backend counts what it was asked for.
#include "backends/headless/headless_backend.h"
#include "core_fixture.h"

namespace core_test {
namespace {

plat::HeadlessBackend& headless() {
    return *plat::headless_backend();
}

struct CountCase {
    const char* name;
    std::vector<RECT> rects;
    size_t rects_counted;
    uint64_t pixels;
};

const CountCase kCountCases[] = {
    {"one_rect", {{0, 0, 10, 20}}, 1, 200},
    {"two_rects_add_up", {{0, 0, 10, 10}, {20, 0, 25, 4}}, 2, 120},
    {"empty_and_inverted_count_nothing", {{5, 5, 5, 9}, {9, 9, 3, 3}}, 2, 0},
    {"no_rects", {}, 0, 0},
};

TEST(PresentCountTest, BackendAddsUpTheAreasItWasAskedFor) {
    for (const CountCase& c : kCountCases) {
        plat::HeadlessBackend b(100, 100);
        plat::SurfaceRequest request;
        request.rect = RECT{0, 0, 50, 50};
        plat::SurfaceId id = b.create_surface(request);
        plat::Surface s;
        s.resize(50, 50);
        b.present(id, s, c.rects);
        EXPECT_EQ(b.present_counts().calls, 1u) << c.name;
        EXPECT_EQ(b.present_counts().rects, c.rects_counted) << c.name;
        EXPECT_EQ(b.present_counts().pixels, c.pixels) << c.name;
        b.reset_present_counts();
        EXPECT_EQ(b.present_counts().pixels, 0u) << c.name;
    }
}

// What one drawing call on a window DC leads to at the next present.
struct DrawCase {
    const char* name;
    std::function<void(HDC)> draw;
    uint64_t max_pixels;  // the area the call touched, clipped to the client area
};

void focus_rect(HDC dc) {
    RECT r{40, 10, 46, 90};
    DrawFocusRect(dc, &r);
}
void fill(HDC dc, RECT r) {
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

const DrawCase kDrawCases[] = {
    {"focus_rect", focus_rect, uint64_t{6} * 80},
    {"fill_rect",
     [](HDC dc) {
         fill(dc, RECT{0, 0, 30, 20});
     },
     600},
    {"fill_clipped_by_client",
     [](HDC dc) {
         fill(dc, RECT{190, 90, 400, 400});
     },
     100},
    {"nothing", [](HDC) {}, 0},
};

TEST_F(CoreTest, PresentCarriesOnlyWhatWasDrawnSinceTheLastOne) {
    for (const DrawCase& c : kDrawCases) {
        HWND w = plain();
        plat::testing::pump();
        headless().reset_present_counts();
        HDC dc = GetDC(w);
        c.draw(dc);
        ReleaseDC(w, dc);
        plat::testing::pump();
        plat::HeadlessBackend::PresentCounts counts = headless().present_counts();
        EXPECT_LE(counts.pixels, c.max_pixels) << c.name;
        EXPECT_EQ(counts.calls, c.max_pixels ? 1u : 0u) << c.name;
        EXPECT_EQ(counts.pixels > 0, c.max_pixels > 0) << c.name;
        DestroyWindow(w);
    }
}

TEST_F(CoreTest, TwoDistantDrawingsArePresentedAsTwoRectanglesNotTheirBoundingBox) {
    HWND w = plain();
    plat::testing::pump();
    headless().reset_present_counts();
    HDC dc = GetDC(w);
    RECT left{10, 10, 16, 90}, right{150, 10, 156, 90};
    DrawFocusRect(dc, &left);
    DrawFocusRect(dc, &right);
    ReleaseDC(w, dc);
    plat::testing::pump();
    EXPECT_EQ(headless().present_counts().rects, 2u);
    EXPECT_LE(headless().present_counts().pixels, 2u * 6u * 80u);
}

}  // namespace
}  // namespace core_test
