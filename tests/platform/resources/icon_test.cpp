// Choosing and decoding icon images, and LoadIconA on the program's icon.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>

#include "case_printer.h"
#include "gdi/icon.h"
#include "resources/icon_image.h"
#include "testing/platform_testing.h"

namespace {

// GoogleTest prints a case through argument-dependent lookup, which finds this declaration in the
// case types' namespace; clang-tidy does not see that use.
using test_support::PrintTo;  // NOLINT(misc-unused-using-decls)

using plat::resources::GroupIconEntry;

struct ChooseCase {
    const char* name;
    std::vector<GroupIconEntry> entries;
    uint16_t expected_id;
};

class ChooseImage : public ::testing::TestWithParam<ChooseCase> {};

TEST_P(ChooseImage, PrefersClosestSizeThenDeepestColor) {
    const GroupIconEntry* best = plat::resources::choose_icon_image(GetParam().entries, 32, 32);
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->id, GetParam().expected_id);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ChooseImage,
    ::testing::Values(ChooseCase{"DeepestAtSameSize", {{48, 48, 8, 0, 1}, {48, 48, 32, 0, 2}}, 2},
                      ChooseCase{"DeepestFirstInList", {{48, 48, 32, 0, 1}, {48, 48, 8, 0, 2}}, 1},
                      ChooseCase{"ExactSizeBeatsDepth", {{48, 48, 32, 0, 1}, {32, 32, 4, 0, 2}}, 2},
                      ChooseCase{"ClosestSize", {{16, 16, 32, 0, 1}, {40, 40, 32, 0, 2}, {256, 256, 32, 0, 3}}, 2},
                      ChooseCase{"EquallyCloseGoesToLarger", {{16, 16, 32, 0, 1}, {48, 48, 32, 0, 2}}, 2},
                      ChooseCase{"EquallyCloseDeeperFirst", {{16, 16, 32, 0, 1}, {48, 48, 8, 0, 2}}, 1},
                      ChooseCase{"OnlyOne", {{256, 256, 8, 0, 7}}, 7}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(ChooseImageEdge, EmptyDirectoryChoosesNothing) {
    EXPECT_EQ(plat::resources::choose_icon_image({}, 32, 32), nullptr);
}

TEST(IconGroup, ReadsEntriesAndRejectsMalformedDirectories) {
    const uint8_t group[] = {0, 0, 1, 0, 1, 0, 0, 48, 0, 0, 1, 0, 32, 0, 0x10, 0, 0, 0, 5, 0};
    auto entries = plat::resources::read_icon_group(group, sizeof group);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 1u);
    EXPECT_EQ((*entries)[0].width, 256);  // 0 stands for 256
    EXPECT_EQ((*entries)[0].height, 48);
    EXPECT_EQ((*entries)[0].bit_count, 32);
    EXPECT_EQ((*entries)[0].bytes, 16u);
    EXPECT_EQ((*entries)[0].id, 5);
    EXPECT_FALSE(plat::resources::read_icon_group(group, sizeof group - 1));  // truncated entry
    const uint8_t cursor_group[] = {0, 0, 2, 0, 0, 0};
    EXPECT_FALSE(plat::resources::read_icon_group(cursor_group, sizeof cursor_group));
    EXPECT_FALSE(plat::resources::read_icon_group(nullptr, 0));
}

// Builds a 4 x 4 icon DIB: an opaque 2 x 2 centre and a transparent ring around it.
struct DibBuilder {
    std::vector<uint8_t> bytes;
    void u16(uint32_t v) { bytes.insert(bytes.end(), {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}); }
    void u32(uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    void header(int bits, uint32_t colors) {
        u32(40);
        u32(4);
        u32(8);
        u16(1);
        u16(static_cast<uint32_t>(bits));
        u32(0);
        u32(0);
        u32(0);
        u32(0);
        u32(colors);
        u32(0);
    }
    static bool centre(int x, int y) { return x >= 1 && x <= 2 && y >= 1 && y <= 2; }
    // Mask rows bottom-up, 4 bytes each; a set bit lets the background through.
    void mask() {
        for (int y = 3; y >= 0; --y) {
            uint8_t row = 0;
            for (int x = 0; x < 4; ++x)
                row |= centre(x, y) ? 0 : (0x80 >> x);
            bytes.insert(bytes.end(), {row, 0, 0, 0});
        }
    }
};

std::vector<uint8_t> dib_8bpp() {
    DibBuilder b;
    b.header(8, 2);
    b.u32(0x00000000);  // palette 0: black
    b.u32(0x00FF8000);  // palette 1: orange (B, G, R order: 00 80 FF)
    for (int y = 3; y >= 0; --y) {
        for (int x = 0; x < 4; ++x)
            b.bytes.push_back(DibBuilder::centre(x, y) ? 1 : 0);
    }
    b.mask();
    return b.bytes;
}

std::vector<uint8_t> dib_32bpp(bool with_alpha) {
    DibBuilder b;
    b.header(32, 0);
    for (int y = 3; y >= 0; --y) {
        for (int x = 0; x < 4; ++x) {
            bool in = DibBuilder::centre(x, y);
            uint32_t alpha = with_alpha ? (in ? 0xFFu : (x == 0 && y == 0 ? 0x00u : 0x40u)) : 0;
            b.u32((alpha << 24) | (in ? 0x1020C0u : 0x000000u));
        }
    }
    b.mask();
    return b.bytes;
}

struct DecodeCase {
    const char* name;
    std::vector<uint8_t> dib;
    uint32_t centre;  // expected ARGB at (1, 1)
    uint32_t corner;  // expected ARGB at (0, 0)
    uint32_t edge;    // expected ARGB at (1, 0)
};

class Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Decode, CornersTransparentCentreOpaque) {
    const DecodeCase& c = GetParam();
    auto icon = plat::resources::decode_icon_image(c.dib.data(), c.dib.size());
    ASSERT_TRUE(icon);
    ASSERT_EQ(icon->width, 4);
    ASSERT_EQ(icon->height, 4);
    EXPECT_EQ(icon->argb[1 * 4 + 1], c.centre);
    EXPECT_EQ(icon->argb[2 * 4 + 2], c.centre);
    EXPECT_EQ(icon->argb[0], c.corner);
    EXPECT_EQ(icon->argb[1], c.edge);
}

INSTANTIATE_TEST_SUITE_P(Depths, Decode,
                         ::testing::Values(DecodeCase{"Palette8", dib_8bpp(), 0xFFFF8000u, 0, 0},
                                           // The image's own alpha wins over the mask.
                                           DecodeCase{"Bgra32", dib_32bpp(true), 0xFF1020C0u, 0, 0x40000000u},
                                           // Without any alpha, the mask decides.
                                           DecodeCase{"Bgra32NoAlpha", dib_32bpp(false), 0xFF1020C0u, 0, 0}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(Decode, MalformedImagesFail) {
    std::vector<uint8_t> good = dib_8bpp();
    for (size_t size = 0; size < good.size(); ++size) {
        EXPECT_FALSE(plat::resources::decode_icon_image(good.data(), size)) << "size " << size;
    }
    std::vector<uint8_t> compressed = good;
    compressed[16] = 1;  // BI_RLE8
    EXPECT_FALSE(plat::resources::decode_icon_image(compressed.data(), compressed.size()));
    std::vector<uint8_t> huge = good;
    huge[5] = 0x10;  // width 4100
    EXPECT_FALSE(plat::resources::decode_icon_image(huge.data(), huge.size()));
}

TEST(LoadIcon, ProgramIconIsTheDeepestImageWithTransparentCorners) {
    HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(134));
    ASSERT_NE(icon, nullptr);
    const plat::gdi::IconPixels* pixels = plat::gdi::icon_pixels(icon);
    ASSERT_NE(pixels, nullptr);
    ASSERT_EQ(pixels->width, 48);
    ASSERT_EQ(pixels->height, 48);
    auto alpha = [&](int x, int y) { return pixels->argb[static_cast<size_t>(y) * 48 + x] >> 24; };
    for (auto [x, y] : {std::pair{0, 0}, {47, 0}, {0, 47}, {47, 47}})
        EXPECT_EQ(alpha(x, y), 0u) << x << "," << y;
    EXPECT_EQ(alpha(24, 24), 0xFFu);
    // Partial alpha at the rounded frame shows the 32-bit image was picked, not the 8-bit one.
    bool partial = false;
    for (uint32_t p : pixels->argb)
        partial = partial || ((p >> 24) != 0 && (p >> 24) != 0xFF);
    EXPECT_TRUE(partial);
    EXPECT_TRUE(DestroyIcon(icon));
}

// The desktop gets every image of the group; of two images of one size the deeper comes first.
TEST(LoadIcon, ProgramIconKeepsEveryImageOfItsGroupDeepestFirst) {
    HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(134));
    ASSERT_NE(icon, nullptr);
    const std::vector<plat::gdi::IconPixels> family = plat::gdi::icon_family(icon);
    ASSERT_EQ(family.size(), 2u);
    EXPECT_EQ(family[0].argb, plat::gdi::icon_pixels(icon)->argb) << "the 32-bit image first";
    EXPECT_EQ(family[1].width, 48);
    EXPECT_TRUE(DestroyIcon(icon));
}

std::optional<plat::resources::DecodedIcon> program_icon_image(uint16_t id) {
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), RT_ICON);
    if (!found) return std::nullopt;
    auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(module, found)));
    return plat::resources::decode_icon_image(data, SizeofResource(module, found));
}

// Both images of the program's icon show the same artwork: the 256-color one, masked instead of
// blended, agrees with the 32-bit one wherever the latter is fully opaque or fully clear.
TEST(ProgramIcon, PaletteImageMatchesTheTrueColorImage) {
    auto paletted = program_icon_image(1);
    auto true_color = program_icon_image(2);
    ASSERT_TRUE(paletted && true_color);
    ASSERT_EQ(paletted->argb.size(), true_color->argb.size());
    size_t opaque = 0;
    for (size_t i = 0; i < paletted->argb.size(); ++i) {
        uint32_t alpha = true_color->argb[i] >> 24;
        if (alpha == 0) {
            EXPECT_EQ(paletted->argb[i] >> 24, 0u) << i;
        }
        if (alpha != 0xFF) continue;
        ++opaque;
        EXPECT_EQ(paletted->argb[i] >> 24, 0xFFu) << i;
        for (int shift : {0, 8, 16}) {
            int a = static_cast<int>((paletted->argb[i] >> shift) & 0xFF);
            int b = static_cast<int>((true_color->argb[i] >> shift) & 0xFF);
            EXPECT_LE(std::abs(a - b), 24) << "pixel " << i;
        }
    }
    EXPECT_GT(opaque, paletted->argb.size() / 2);
}

TEST(LoadIcon, MissingIconsAndBadModulesGiveNull) {
    const plat::ResourceTable empty = {nullptr, 0};
    HINSTANCE module = plat::testing::make_module(&empty);
    EXPECT_EQ(LoadIconA(module, MAKEINTRESOURCEA(134)), nullptr);
    EXPECT_EQ(LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(135)), nullptr);
    EXPECT_EQ(LoadIconA(GetModuleHandleA(nullptr), "NOSUCHICON"), nullptr);
    EXPECT_EQ(LoadIconA(GetModuleHandleA(nullptr), nullptr), nullptr);
    EXPECT_EQ(LoadIconA(reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x70FF0123)), MAKEINTRESOURCEA(134)),
              nullptr);
}

TEST(LoadIcon, GroupWhoseImageIsMissingGivesNull) {
    const uint8_t group[] = {0, 0, 1, 0, 1, 0, 48, 48, 0, 0, 1, 0, 32, 0, 0x10, 0, 0, 0, 9, 0};
    const plat::ResourceEntry entries[] = {{14, nullptr, 1, nullptr, 0x0409, group, sizeof group}};
    const plat::ResourceTable table = {entries, 1};
    EXPECT_EQ(LoadIconA(plat::testing::make_module(&table), MAKEINTRESOURCEA(1)), nullptr);
}

TEST(LoadIcon, SystemApplicationIcon) {
    EXPECT_EQ(LoadIconA(nullptr, IDI_APPLICATION), plat::gdi::default_application_icon());
    EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(134)), nullptr);
}

}  // namespace
