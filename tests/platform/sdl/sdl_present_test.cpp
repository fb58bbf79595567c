#include <gtest/gtest.h>

#include <memory>

#include "backends/sdl/sdl_present.h"

namespace plat::sdl {
namespace {

using SdlSurface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SdlSurface make_target(int w, int h, Uint32 format) {
    SdlSurface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format), &SDL_FreeSurface);
    EXPECT_TRUE(s) << SDL_GetError();
    SDL_FillRect(s.get(), nullptr, 0);
    return s;
}

Uint32 target_pixel(SDL_Surface& s, int x, int y) {
    return static_cast<Uint32*>(s.pixels)[y * (s.pitch / 4) + x];
}

// Each pixel's value says where it sits, so misplaced copies show.
Surface numbered(int w, int h) {
    Surface s;
    s.resize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            s.row(y)[x] = 0x00100000u * (x + 1) + 0x00000100u * (y + 1) + 0x7F;
    return s;
}

TEST(SdlPresent, CopiesOnlyTheGivenRectangles) {
    const Surface pixels = numbered(8, 6);
    SdlSurface target = make_target(8, 6, SDL_PIXELFORMAT_RGB888);
    const auto copied = copy_rects(pixels, *target, {RECT{1, 1, 3, 2}, RECT{5, 4, 8, 6}});
    ASSERT_EQ(copied.size(), 2u);
    EXPECT_EQ(copied[1].x, 5);
    EXPECT_EQ(copied[1].h, 2);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool inside = (y == 1 && x >= 1 && x < 3) || (y >= 4 && x >= 5);
            EXPECT_EQ(target_pixel(*target, x, y), inside ? pixels.row(y)[x] : 0u) << x << "," << y;
        }
    }
}

TEST(SdlPresent, ClipsToBothSurfacesAndSkipsEmptyRectangles) {
    const Surface pixels = numbered(8, 6);
    SdlSurface target = make_target(6, 8, SDL_PIXELFORMAT_RGB888);  // narrower, taller
    const auto copied = copy_rects(pixels, *target, {RECT{-3, -2, 100, 100}, RECT{2, 2, 2, 5}, RECT{7, 0, 9, 3}});
    ASSERT_EQ(copied.size(), 1u);  // the last lies beyond the target's width
    EXPECT_EQ(copied[0].x, 0);
    EXPECT_EQ(copied[0].y, 0);
    EXPECT_EQ(copied[0].w, 6);
    EXPECT_EQ(copied[0].h, 6);
    EXPECT_EQ(target_pixel(*target, 5, 5), pixels.row(5)[5]);
    EXPECT_EQ(target_pixel(*target, 0, 6), 0u);  // below the source
}

TEST(SdlPresent, ConvertsToTheWindowSurfaceFormat) {
    Surface pixels;
    pixels.resize(2, 1);
    pixels.row(0)[0] = 0x00ECE9D8;  // R EC, G E9, B D8
    pixels.row(0)[1] = 0x00102030;
    SdlSurface target = make_target(2, 1, SDL_PIXELFORMAT_BGR888);
    ASSERT_EQ(copy_rects(pixels, *target, {pixels.bounds()}).size(), 1u);
    EXPECT_EQ(target_pixel(*target, 0, 0), 0x00D8E9ECu);
    EXPECT_EQ(target_pixel(*target, 1, 0), 0x00302010u);
}

}  // namespace
}  // namespace plat::sdl
