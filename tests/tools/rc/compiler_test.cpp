// What the compiler makes of dialog and icon statements: default styles, classes, titles,
// header properties and the icon group layout.
#include <gtest/gtest.h>

#include "binary.h"
#include "printed_name.h"
#include "rc_test_support.h"

namespace {

using rc_test::compile;
using rc_test::dialog_of;
using rc_test::dialog_script;

constexpr uint32_t kChildVisible = 0x50000000;

struct ControlCase {
    const char* line;
    uint32_t style;
    uint32_t ex_style;
    uint16_t atom;  // 0: class given by name
    const char* class_name;
    const char* title;
    uint16_t id;
};

void PrintTo(const ControlCase& c, std::ostream* os) {
    *os << c.line;
}

class ControlStatement : public ::testing::TestWithParam<ControlCase> {};

TEST_P(ControlStatement, CompilesToItem) {
    const ControlCase& c = GetParam();
    rc::CompileResult result = compile(dialog_script(c.line));
    ASSERT_TRUE(result.ok) << result.diagnostic;
    auto dialog = dialog_of(result);
    ASSERT_TRUE(dialog);
    ASSERT_EQ(dialog->items.size(), 1u);
    const auto& item = dialog->items[0];
    EXPECT_EQ(item.style, c.style) << std::hex << item.style;
    EXPECT_EQ(item.ex_style, c.ex_style);
    EXPECT_EQ(item.class_atom, c.atom);
    EXPECT_EQ(item.class_name, c.class_name);
    EXPECT_EQ(item.title.text, c.title);
    EXPECT_EQ(item.id, c.id);
    EXPECT_EQ(item.x, 1);
    EXPECT_EQ(item.y, 2);
    EXPECT_EQ(item.cx, 30);
    EXPECT_EQ(item.cy, 10);
}

INSTANTIATE_TEST_SUITE_P(
    Defaults, ControlStatement,
    ::testing::Values(
        ControlCase{"LTEXT \"L\", 5, 1, 2, 30, 10", kChildVisible | 0x00020000, 0, 0x82, "Static", "L", 5},
        ControlCase{"CTEXT \"C\", 5, 1, 2, 30, 10", kChildVisible | 0x00020001, 0, 0x82, "Static", "C", 5},
        ControlCase{"RTEXT \"R\", 5, 1, 2, 30, 10", kChildVisible | 0x00020002, 0, 0x82, "Static", "R", 5},
        ControlCase{"PUSHBUTTON \"P\", 7, 1, 2, 30, 10", kChildVisible | 0x00010000, 0, 0x80, "Button", "P", 7},
        ControlCase{"DEFPUSHBUTTON \"D\", 1, 1, 2, 30, 10", kChildVisible | 0x00010001, 0, 0x80, "Button", "D", 1},
        ControlCase{"CHECKBOX \"K\", 8, 1, 2, 30, 10", kChildVisible | 0x00010002, 0, 0x80, "Button", "K", 8},
        ControlCase{"AUTOCHECKBOX \"A\", 8, 1, 2, 30, 10", kChildVisible | 0x00010003, 0, 0x80, "Button", "A", 8},
        ControlCase{"RADIOBUTTON \"O\", 8, 1, 2, 30, 10", kChildVisible | 0x00010004, 0, 0x80, "Button", "O", 8},
        ControlCase{"GROUPBOX \"G\", 8, 1, 2, 30, 10", kChildVisible | 0x00000007, 0, 0x80, "Button", "G", 8},
        ControlCase{"EDITTEXT 9, 1, 2, 30, 10", kChildVisible | 0x00810000, 0, 0x81, "Edit", "", 9},
        ControlCase{"COMBOBOX 9, 1, 2, 30, 10", kChildVisible | 0x00010001, 0, 0x85, "ComboBox", "", 9},
        ControlCase{"LISTBOX 9, 1, 2, 30, 10", kChildVisible | 0x00800001, 0, 0x83, "ListBox", "", 9},
        ControlCase{"SCROLLBAR 9, 1, 2, 30, 10", kChildVisible, 0, 0x84, "ScrollBar", "", 9},
        ControlCase{"ICON \"I\", 9, 1, 2, 30, 10", kChildVisible | 0x00000003, 0, 0x82, "Static", "I", 9}),
    PrintedName());

INSTANTIATE_TEST_SUITE_P(
    GivenStyles, ControlStatement,
    ::testing::Values(
        // A given style adds to the default, except for the combo box, whose default it replaces.
        ControlCase{"CTEXT \"C\", -1, 1, 2, 30, 10, 0x200", kChildVisible | 0x00020201, 0, 0x82, "Static", "C", 0xFFFF},
        ControlCase{"COMBOBOX 9, 1, 2, 30, 10, 0x0402 | 0x00200000 | 0x00010000", 0x50210402, 0, 0x85, "ComboBox", "",
                    9},
        ControlCase{"COMBOBOX 9, 1, 2, 30, 10, 2", kChildVisible | 2, 0, 0x85, "ComboBox", "", 9},
        // NOT clears bits of the default.
        ControlCase{"PUSHBUTTON \"P\", 7, 1, 2, 30, 10, NOT 0x00010000", kChildVisible, 0, 0x80, "Button", "P", 7},
        ControlCase{"LTEXT \"L\", 5, 1, 2, 30, 10, NOT 0x00020000 | 0x80", kChildVisible | 0x80, 0, 0x82, "Static", "L",
                    5},
        ControlCase{"EDITTEXT 9, 1, 2, 30, 10, 0x80 | NOT 0x00800000, 0x200", kChildVisible | 0x00010080, 0x200, 0x81,
                    "Edit", "", 9},
        // CONTROL names its class as a keyword or a string; known names become atoms.
        ControlCase{"CONTROL \"T\", 4, \"Button\", 0x3, 1, 2, 30, 10", kChildVisible | 3, 0, 0x80, "Button", "T", 4},
        ControlCase{"CONTROL \"T\", 4, STATIC, 0x1, 1, 2, 30, 10, 0x4", kChildVisible | 1, 4, 0x82, "Static", "T", 4},
        ControlCase{"CONTROL \"\", 4, \"msctls_trackbar32\", 0, 1, 2, 30, 10", kChildVisible, 0, 0, "msctls_trackbar32",
                    "", 4},
        // Expressions with | & + - ~ ( ) and suffixed numbers.
        ControlCase{"CONTROL \"E\", 2+3, \"Edit\", (0xF0 & ~0x30) | 1L, 1, 2, 35-5, 10U", kChildVisible | 0xC1, 0, 0x81,
                    "Edit", "E", 5}),
    PrintedName());

TEST(DialogHeader, DefaultStyleWhenNoStyleIsGiven) {
    auto dialog = dialog_of(compile(dialog_script("")));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->style, 0x80880000u);  // WS_POPUP | WS_BORDER | WS_SYSMENU
    EXPECT_FALSE(dialog->has_font);
    EXPECT_TRUE(dialog->items.empty());
}

struct HeaderCase {
    const char* options;
    uint32_t style;
    uint32_t ex_style;
};

void PrintTo(const HeaderCase& c, std::ostream* os) {
    *os << c.options;
}

class DialogHeaderOptions : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(DialogHeaderOptions, SetsStyle) {
    auto dialog = dialog_of(compile(dialog_script("", GetParam().options)));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->style, GetParam().style) << std::hex << dialog->style;
    EXPECT_EQ(dialog->ex_style, GetParam().ex_style);
}

INSTANTIATE_TEST_SUITE_P(Options, DialogHeaderOptions,
                         ::testing::Values(HeaderCase{"STYLE 0x80000000\n", 0x80000000u, 0},
                                           HeaderCase{"CAPTION \"x\"\n", 0x80C80000u, 0},  // CAPTION adds WS_CAPTION
                                           HeaderCase{"STYLE 0x80000000\nCAPTION \"\"\n", 0x80C00000u, 0},
                                           HeaderCase{"STYLE 0x80000000\nFONT 8, \"F\"\n", 0x80000040u,
                                                      0},  // FONT adds DS_SETFONT
                                           HeaderCase{"STYLE 0x80000000 | NOT 0x80000000\nEXSTYLE 0x8\n", 0, 8}),
                         PrintedName());

TEST(DialogHeader, CaptionFontClassAndRectangle) {
    auto dialog =
        dialog_of(compile("7 DIALOG DISCARDABLE -3, 4, 200, 100\nCAPTION \"Caf\xE9 \"\"x\"\"\"\nFONT 9, "
                          "\"Tahoma\"\nCLASS \"MyDlg\"\n{\n}\n"));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->title, "Caf\xE9 \"x\"");
    EXPECT_EQ(dialog->point_size, 9);
    EXPECT_EQ(dialog->face, "Tahoma");
    EXPECT_EQ(dialog->window_class.text, "MyDlg");
    EXPECT_FALSE(dialog->menu.present);
    EXPECT_EQ(dialog->x, -3);
    EXPECT_EQ(dialog->y, 4);
    EXPECT_EQ(dialog->cx, 200);
    EXPECT_EQ(dialog->cy, 100);
}

// Script text is Windows-1252; templates hold UTF-16, one unit per byte.
TEST(TemplateText, Cp1252BytesBecomeTheirUtf16Units) {
    struct Case {
        const char* text;
        std::u16string units;
    };
    const Case cases[] = {
        {"Ab", u"Ab"},
        {"\x80\x85\x9F", u"\u20AC\u2026\u0178"},
        {"\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D"},  // undefined bytes map to themselves
        {"\xA0\xE9\xFF", u"\u00A0\u00E9\u00FF"},
        {"", u""},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(rc::utf16_from_cp1252(c.text) == c.units) << c.text;
}

TEST(DialogItems, AreDwordAlignedAfterOddLengthStrings) {
    rc::CompileResult result =
        compile(dialog_script("LTEXT \"ab\", 1, 0, 0, 1, 1\nLTEXT \"abc\", 2, 0, 0, 1, 1\n"
                              "LTEXT \"\", 3, 0, 0, 1, 1",
                              "CAPTION \"odd\"\n"));
    ASSERT_TRUE(result.ok) << result.diagnostic;
    auto dialog = dialog_of(result);
    ASSERT_TRUE(dialog);
    ASSERT_EQ(dialog->items.size(), 3u);
    EXPECT_EQ(dialog->items[1].title.text, "abc");
    EXPECT_EQ(dialog->items[2].id, 3);
    EXPECT_FALSE(dialog->items[2].title.present);
}

TEST(DialogItems, IconControlTakesAnOrdinalTitleAndMayOmitItsSize) {
    auto dialog = dialog_of(compile(dialog_script("ICON 134, -1, 5, 6")));
    ASSERT_TRUE(dialog);
    ASSERT_EQ(dialog->items.size(), 1u);
    EXPECT_TRUE(dialog->items[0].title.is_ordinal);
    EXPECT_EQ(dialog->items[0].title.ordinal, 134);
    EXPECT_EQ(dialog->items[0].cx, 0);
    EXPECT_EQ(dialog->items[0].style, kChildVisible | 3u);
}

struct NameCase {
    const char* script;
    bool is_id;
    uint16_t id;
    const char* name;
    uint16_t language;
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.script;
}

class ResourceNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(ResourceNames, NameAndLanguage) {
    rc::CompileResult result = compile(GetParam().script);
    ASSERT_TRUE(result.ok) << result.diagnostic;
    ASSERT_EQ(result.resources.size(), 1u);
    EXPECT_EQ(result.resources[0].name.is_id, GetParam().is_id);
    EXPECT_EQ(result.resources[0].name.id, GetParam().id);
    EXPECT_EQ(result.resources[0].name.name, GetParam().name);
    EXPECT_EQ(result.resources[0].language, GetParam().language);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ResourceNames,
    ::testing::Values(
        NameCase{"LANGUAGE LANG_ENGLISH, SUBLANG_ENGLISH_US\n129 DIALOG 0,0,1,1 BEGIN END", true, 129, "", 0x0409},
        NameCase{"LANGUAGE LANG_NEUTRAL, SUBLANG_NEUTRAL\nmyDialog DIALOG 0,0,1,1 BEGIN END", false, 0, "MYDIALOG", 0},
        NameCase{"\"Quoted\" DIALOG 0,0,1,1 LANGUAGE 0x07, SUBLANG_DEFAULT BEGIN END", false, 0, "QUOTED", 0x0407},
        NameCase{"#define IDD_X 0x81\nIDD_X DIALOG 0,0,1,1 BEGIN END", true, 0x81, "", 0x0409}),
    PrintedName());

// A minimal .ico with two images of the given sizes and depths; the images are bare headers.
std::string make_ico(const std::vector<std::pair<int, int>>& images) {
    std::string ico;
    auto put16 = [&](uint32_t v) {
        ico += static_cast<char>(v & 0xFF);
        ico += static_cast<char>((v >> 8) & 0xFF);
    };
    auto put32 = [&](uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    put16(0);
    put16(1);
    put16(static_cast<uint32_t>(images.size()));
    uint32_t offset = static_cast<uint32_t>(6 + 16 * images.size());
    for (auto [size, bits] : images) {
        ico += static_cast<char>(size);
        ico += static_cast<char>(size);
        ico += static_cast<char>(0);
        ico += static_cast<char>(0);
        put16(0);  // planes and depth left to the image header, as some writers do
        put16(0);
        put32(40);
        put32(offset);
        offset += 40;
    }
    for (auto [size, bits] : images) {
        put32(40);
        put32(static_cast<uint32_t>(size));
        put32(static_cast<uint32_t>(size * 2));
        put16(1);
        put16(static_cast<uint32_t>(bits));
        for (int i = 0; i < 6; ++i)
            put32(0);
    }
    return ico;
}

TEST(IconStatement, SplitsTheFileIntoImagesAndAGroup) {
    rc_test::Files files{{"icons/a.ico", make_ico({{16, 8}, {32, 32}})}, {"b.ico", make_ico({{48, 4}})}};
    rc::CompileResult result = compile("1 ICON \"a.ico\"\n2 ICON DISCARDABLE \"b.ico\"\n", files, {"inc", "icons", ""});
    ASSERT_TRUE(result.ok) << result.diagnostic;
    // Images are numbered across the whole script: 1 and 2 for the first group, 3 for the second.
    ASSERT_EQ(result.resources.size(), 5u);
    const std::vector<uint8_t> group1 = {0,  0,  1, 0, 2, 0,                            // reserved, type, count
                                         16, 16, 0, 0, 1, 0, 8,  0, 40, 0, 0, 0, 1, 0,  // nID 1
                                         32, 32, 0, 0, 1, 0, 32, 0, 40, 0, 0, 0, 2, 0};
    EXPECT_EQ(result.resources[2].type_id, rc::kTypeGroupIcon);
    EXPECT_EQ(result.resources[2].data, group1);
    EXPECT_EQ(result.resources[0].type_id, rc::kTypeIcon);
    EXPECT_EQ(result.resources[0].name.id, 1);
    EXPECT_EQ(result.resources[0].data.size(), 40u);
    EXPECT_EQ(result.resources[3].name.id, 3);
    EXPECT_EQ(result.resources[4].data[18], 3);  // the second group names image 3
}

TEST(Emitter, DefinesAndRegistersTheTable) {
    rc::CompileResult result = compile("LANGUAGE 9, 1\n5 DIALOG 0,0,1,1 BEGIN END\nnamed DIALOG 0,0,1,1 BEGIN END");
    ASSERT_TRUE(result.ok) << result.diagnostic;
    std::string source = rc::emit_cpp(result.resources, "x.rc");
    EXPECT_NE(source.find("#include \"resources/resource_table.h\""), std::string::npos);
    EXPECT_NE(source.find("{5, nullptr, 5, nullptr, 1033, kData0, "), std::string::npos);
    EXPECT_NE(source.find("{5, nullptr, 0, \"NAMED\", 1033, kData1, "), std::string::npos);
    EXPECT_NE(source.find("static const bool registered = plat::register_executable_resources(&kTable);"),
              std::string::npos);
}

}  // namespace
