// The dialog template reader, on the program's compiled dialog 129 and on damaged templates.
#include <gtest/gtest.h>

#include <windows.h>

#include "case_printer.h"
#include "printed_name.h"
#include "resources/dialog_template.h"

namespace {

// GoogleTest prints a case through argument-dependent lookup, which finds this declaration in the
// case types' namespace; clang-tidy does not see that use.
using test_support::PrintTo;  // NOLINT(misc-unused-using-decls)

using plat::resources::parse_dialog_template;

std::vector<uint8_t> program_dialog_bytes() {
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(129), RT_DIALOG);
    if (!found) return {};
    auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(module, found)));
    return std::vector<uint8_t>(data, data + SizeofResource(module, found));
}

constexpr uint32_t kCombo = 0x50210402;    // CBS_DROPDOWN | CBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP
constexpr uint32_t kLabel = 0x50020000;    // SS_LEFT | WS_GROUP
constexpr uint32_t kHeading = 0x50020001;  // SS_CENTER | WS_GROUP

struct ItemCase {
    uint16_t id;
    const char* text;
    int16_t x, y, cx, cy;
    uint16_t atom;
    uint32_t style;
};

const ItemCase kItems[] = {
    {1, "Submit", 241, 140, 59, 16, 0x80, 0x50010001},
    {1002, "", 45, 55, 38, 40, 0x85, kCombo},
    {1003, "", 45, 77, 38, 42, 0x85, kCombo},
    {1004, "", 45, 97, 38, 41, 0x85, kCombo},
    {0xFFFF, "Main Window", 34, 42, 61, 8, 0x82, kHeading},
    {0xFFFF, "Red", 16, 57, 14, 8, 0x82, kLabel},
    {0xFFFF, "Green", 15, 78, 20, 8, 0x82, kLabel},
    {0xFFFF, "Blue", 16, 99, 14, 8, 0x82, kLabel},
    {1005, "", 140, 55, 38, 41, 0x85, kCombo},
    {1006, "", 140, 77, 38, 42, 0x85, kCombo},
    {1007, "", 140, 98, 38, 41, 0x85, kCombo},
    {0xFFFF, "Right Window", 218, 42, 61, 8, 0x82, kHeading},
    {0xFFFF, "Red", 111, 58, 14, 8, 0x82, kLabel},
    {0xFFFF, "Green", 110, 78, 20, 8, 0x82, kLabel},
    {0xFFFF, "Blue", 111, 99, 14, 8, 0x82, kLabel},
    {1008, "", 228, 55, 38, 40, 0x85, kCombo},
    {1009, "", 228, 77, 38, 42, 0x85, kCombo},
    {1010, "", 228, 97, 38, 41, 0x85, kCombo},
    {0xFFFF, "Left Window", 129, 42, 61, 8, 0x82, kHeading},
    {0xFFFF, "Red", 199, 57, 14, 8, 0x82, kLabel},
    {0xFFFF, "Green", 198, 78, 20, 8, 0x82, kLabel},
    {0xFFFF, "Blue", 199, 99, 14, 8, 0x82, kLabel},
    {0xFFFF, "Change the RGB values of the windows", 67, 7, 172, 26, 0x82, 0x50020201},
};

TEST(ProgramDialog, Header) {
    std::vector<uint8_t> bytes = program_dialog_bytes();
    auto dialog = parse_dialog_template(bytes.data(), bytes.size());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->style, 0x80C808CCu);
    EXPECT_EQ(dialog->ex_style, 0u);
    EXPECT_EQ(dialog->x, 0);
    EXPECT_EQ(dialog->y, 0);
    EXPECT_EQ(dialog->cx, 307);
    EXPECT_EQ(dialog->cy, 163);
    EXPECT_FALSE(dialog->menu.present);
    EXPECT_FALSE(dialog->window_class.present);
    EXPECT_EQ(dialog->title, "RGB Values");
    EXPECT_TRUE(dialog->has_font);
    EXPECT_EQ(dialog->point_size, 8);
    EXPECT_EQ(dialog->face, "MS Shell Dlg");
    EXPECT_EQ(dialog->items.size(), std::size(kItems));
}

class ProgramDialogItem : public ::testing::TestWithParam<size_t> {};

TEST_P(ProgramDialogItem, MatchesTheLayout) {
    std::vector<uint8_t> bytes = program_dialog_bytes();
    auto dialog = parse_dialog_template(bytes.data(), bytes.size());
    ASSERT_TRUE(dialog);
    ASSERT_LT(GetParam(), dialog->items.size());
    const auto& item = dialog->items[GetParam()];
    const ItemCase& want = kItems[GetParam()];
    EXPECT_EQ(item.id, want.id);
    EXPECT_EQ(item.title.text, want.text);
    EXPECT_FALSE(item.title.is_ordinal);
    EXPECT_EQ(item.x, want.x);
    EXPECT_EQ(item.y, want.y);
    EXPECT_EQ(item.cx, want.cx);
    EXPECT_EQ(item.cy, want.cy);
    EXPECT_EQ(item.class_atom, want.atom);
    EXPECT_EQ(item.class_name, plat::resources::class_name_for_atom(want.atom));
    EXPECT_EQ(item.style, want.style) << std::hex << item.style;
    EXPECT_EQ(item.ex_style, 0u);
    EXPECT_TRUE(item.creation_data.empty());
}

// An item is named by its place in the template and its text, or its id where it has none.
std::string ItemName(const ::testing::TestParamInfo<size_t>& info) {
    const ItemCase& item = kItems[info.param];
    std::string name = std::to_string(info.param) + " " + (*item.text ? item.text : "id " + std::to_string(item.id));
    return PrintedName()(::testing::TestParamInfo<std::string>(name, info.index));
}

INSTANTIATE_TEST_SUITE_P(TemplateOrder, ProgramDialogItem, ::testing::Range<size_t>(0, std::size(kItems)), ItemName);

TEST(TemplateReader, EveryTruncationFailsCleanly) {
    std::vector<uint8_t> bytes = program_dialog_bytes();
    ASSERT_FALSE(bytes.empty());
    for (size_t size = 0; size < bytes.size(); ++size) {
        // A fresh allocation of exactly `size` bytes, so a read past the end is caught by sanitizers.
        std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<long>(size));
        EXPECT_FALSE(parse_dialog_template(prefix.data(), prefix.size())) << "size " << size;
    }
    EXPECT_FALSE(parse_dialog_template(nullptr, 100));
}

// A template with one item, built by hand, to check what the compiler never emits.
std::vector<uint8_t> one_item_template(uint16_t atom, uint16_t creation_size, bool extended,
                                       uint16_t claimed_size = 0) {
    std::vector<uint8_t> b;
    auto u16 = [&](uint32_t v) { b.insert(b.end(), {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}); };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    if (extended) {
        u16(1);
        u16(0xFFFF);
    } else {
        u32(0x80000000);  // no DS_SETFONT
    }
    u32(0);
    u16(1);
    for (int i = 0; i < 4; ++i)
        u16(0);
    u16(0xFFFF);  // menu by ordinal
    u16(7);
    u16('D');  // class by name
    u16(0);
    u16(0);  // empty title
    while (b.size() % 4)
        b.push_back(0);
    u32(0x50000000);
    u32(0);
    for (int i = 0; i < 4; ++i)
        u16(0);
    u16(42);
    u16(0xFFFF);
    u16(atom);
    u16(0xFFFF);  // title by ordinal
    u16(134);
    u16(claimed_size ? claimed_size : creation_size);
    for (int i = 2; i < creation_size; ++i)
        b.push_back(static_cast<uint8_t>(i));
    return b;
}

TEST(TemplateReader, OrdinalsNamesAndCreationData) {
    std::vector<uint8_t> bytes = one_item_template(0x0082, 4, false);
    auto dialog = parse_dialog_template(bytes.data(), bytes.size());
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->menu.is_ordinal);
    EXPECT_EQ(dialog->menu.ordinal, 7);
    EXPECT_EQ(dialog->window_class.text, "D");
    EXPECT_EQ(dialog->title, "");
    EXPECT_FALSE(dialog->has_font);
    ASSERT_EQ(dialog->items.size(), 1u);
    EXPECT_EQ(dialog->items[0].id, 42);
    EXPECT_EQ(dialog->items[0].class_name, "Static");
    EXPECT_TRUE(dialog->items[0].title.is_ordinal);
    EXPECT_EQ(dialog->items[0].title.ordinal, 134);
    EXPECT_EQ(dialog->items[0].creation_data, (std::vector<uint8_t>{2, 3}));
}

struct BadTemplateCase {
    const char* name;
    uint16_t atom;
    uint16_t creation_size;
    bool extended;
    size_t cut;  // bytes removed from the end
    uint16_t claimed_size;
};

class BadTemplate : public ::testing::TestWithParam<BadTemplateCase> {};

TEST_P(BadTemplate, Fails) {
    const BadTemplateCase& c = GetParam();
    std::vector<uint8_t> bytes = one_item_template(c.atom, c.creation_size, c.extended, c.claimed_size);
    bytes.resize(bytes.size() - c.cut);
    EXPECT_FALSE(parse_dialog_template(bytes.data(), bytes.size()));
}

INSTANTIATE_TEST_SUITE_P(Table, BadTemplate,
                         ::testing::Values(BadTemplateCase{"UnknownAtom", 0x0090, 0, false, 0, 0},
                                           BadTemplateCase{"ExtendedForm", 0x0082, 0, true, 0, 0},
                                           BadTemplateCase{"CreationDataPastTheEnd", 0x0082, 6, false, 1, 0},
                                           BadTemplateCase{"CreationSizeClaimsTooMuch", 0x0082, 6, false, 0, 0xFFFF}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
