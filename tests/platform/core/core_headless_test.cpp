// The headless backend on its own: stacking and composing surfaces, the clock, waiting.
#include <gtest/gtest.h>

#include "backends/headless/headless_backend.h"

namespace core_test {
namespace {

plat::Surface filled(int w, int h, uint32_t pixel) {
    plat::Surface s;
    s.width = w;
    s.height = h;
    s.pixels.assign(static_cast<size_t>(w) * h, pixel);
    return s;
}

plat::SurfaceId add(plat::HeadlessBackend& b, RECT r, uint32_t pixel,
                    plat::SurfaceKind kind = plat::SurfaceKind::Normal) {
    plat::SurfaceRequest request;
    request.rect = r;
    request.kind = kind;
    plat::SurfaceId id = b.create_surface(request);
    b.show_surface(id, true);
    plat::Surface s = filled(r.right - r.left, r.bottom - r.top, pixel);
    b.present(id, s, {s.bounds()});
    return id;
}

TEST(HeadlessTest, ScreenShowsSurfacesInStackingOrder) {
    plat::HeadlessBackend b(200, 100);
    plat::SurfaceId popup = add(b, RECT{0, 0, 50, 50}, 0x0000FF, plat::SurfaceKind::Popup);
    plat::SurfaceId first = add(b, RECT{0, 0, 100, 100}, 0xFF0000);
    plat::SurfaceId second = add(b, RECT{50, 0, 150, 100}, 0x00FF00);
    struct Case {
        int x, y;
        uint32_t pixel;
    };
    auto check = [&](std::initializer_list<Case> cases, const char* when) {
        for (const Case& c : cases) {
            EXPECT_EQ(b.pixel(c.x, c.y), plat::colorref_from_pixel(c.pixel)) << when << " " << c.x << "," << c.y;
        }
    };
    check({{10, 10, 0x0000FF}, {20, 60, 0xFF0000}, {75, 10, 0x00FF00}, {180, 10, plat::HeadlessBackend::kDesktopPixel}},
          "created");
    b.raise_surface(first);
    check({{10, 10, 0x0000FF}, {75, 10, 0xFF0000}}, "raised");
    b.show_surface(first, false);
    check({{75, 10, 0x00FF00}, {20, 60, plat::HeadlessBackend::kDesktopPixel}}, "hidden");
    b.minimize_surface(second);
    check({{75, 10, plat::HeadlessBackend::kDesktopPixel}}, "minimised");
    b.destroy_surface(popup);
    check({{10, 10, plat::HeadlessBackend::kDesktopPixel}}, "destroyed");
    EXPECT_EQ(b.compose().size(), 200u * 100u);
}

TEST(HeadlessTest, PresentCopiesOnlyTheGivenRectangles) {
    plat::HeadlessBackend b;
    plat::SurfaceId id = add(b, RECT{10, 10, 30, 30}, 0x111111);
    plat::Surface s = filled(20, 20, 0x222222);
    b.present(id, s, {RECT{0, 0, 5, 5}});
    EXPECT_EQ(b.pixel(12, 12), plat::colorref_from_pixel(0x222222));
    EXPECT_EQ(b.pixel(20, 20), plat::colorref_from_pixel(0x111111));
}

TEST(HeadlessTest, ClockMovesOnlyWhenWaitingWithATimeout) {
    plat::HeadlessBackend b;
    plat::Event e;
    EXPECT_EQ(b.now_ms(), 0u);
    EXPECT_FALSE(b.poll_event(e));
    EXPECT_EQ(b.now_ms(), 0u);
    EXPECT_FALSE(b.wait_event(e, 250));
    EXPECT_EQ(b.now_ms(), 250u);
    plat::Event key;
    key.type = plat::EventType::KeyDown;
    b.inject(key);
    EXPECT_TRUE(b.wait_event(e, 1000));
    EXPECT_EQ(e.type, plat::EventType::KeyDown);
    EXPECT_EQ(b.now_ms(), 250u) << "an event was there: no time passed";
    b.advance_clock(5);
    EXPECT_EQ(b.now_ms(), 255u);
}

TEST(HeadlessTest, WaitingForeverWithNothingToComeEndsTheSession) {
    plat::HeadlessBackend b;
    plat::Event e;
    ASSERT_TRUE(b.wait_event(e, -1));
    EXPECT_EQ(e.type, plat::EventType::Quit);
}

TEST(HeadlessTest, PointerEventsGoToTheSurfaceUnderThePointerOrTheCapture) {
    plat::HeadlessBackend b;
    plat::SurfaceId left = add(b, RECT{0, 0, 100, 100}, 0);
    plat::SurfaceId right = add(b, RECT{100, 0, 200, 100}, 0);
    plat::Event move;
    move.type = plat::EventType::MouseMove;
    move.x = 150;
    move.y = 50;
    b.inject(move);
    plat::Event e;
    ASSERT_TRUE(b.poll_event(e));
    EXPECT_EQ(e.surface, right);
    EXPECT_EQ(b.pointer_position().x, 150);
    move.x = 50;
    b.inject(move);
    b.poll_event(e);
    EXPECT_EQ(e.surface, left);
    b.capture_mouse(true);
    move.x = 150;
    b.inject(move);
    b.poll_event(e);
    EXPECT_EQ(e.surface, left) << "captured";
    EXPECT_TRUE(b.mouse_captured());
    b.set_clipboard_text("copied");
    EXPECT_EQ(b.clipboard_text(), "copied");
}

}  // namespace
}  // namespace core_test
