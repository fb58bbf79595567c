// The program's own resource script, compiled in process from res/ with the platform's
// windows.h and the icon the build draws.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "rc_test_support.h"

namespace {

std::optional<std::string> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

rc::CompileResult compile_program_script() {
    rc::CompileOptions options{{VANDRELL_ICON_DIR, VANDRELL_INCLUDE_DIR}, read_file};
    std::string path = std::string(VANDRELL_RES_DIR) + "/vandrell.rc";
    return rc::compile_script(path, read_file(path).value_or(""), options);
}

void append_utf16(std::vector<uint8_t>& out, const char* text) {
    for (const char* p = text; *p; ++p)
        out.insert(out.end(), {static_cast<uint8_t>(*p), 0});
    out.insert(out.end(), {0, 0});
}

TEST(ProgramScript, DialogHeaderAndFirstItemBytes) {
    rc::CompileResult result = compile_program_script();
    ASSERT_TRUE(result.ok) << result.diagnostic;
    const rc::CompiledResource* dialog = rc_test::find(result, rc::kTypeDialog);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->name.id, 129);
    EXPECT_EQ(dialog->language, 0x0409);

    std::vector<uint8_t> expected = {
        0xCC, 0x08, 0xC8, 0x80,                          // style
        0,    0,    0,    0,                             // ex style
        23,   0,                                         // items
        0,    0,    0,    0,    0x33, 0x01, 0xA3, 0x00,  // 0, 0, 307, 163
        0,    0,                                         // no menu
        0,    0,                                         // standard class
    };
    append_utf16(expected, "RGB Values");
    expected.insert(expected.end(), {8, 0});
    append_utf16(expected, "MS Shell Dlg");
    ASSERT_EQ(expected.size() % 4, 0u);  // the first item needs no padding here
    expected.insert(expected.end(),
                    {
                        0x01, 0x00, 0x01, 0x50,  // BS_DEFPUSHBUTTON | WS_TABSTOP | WS_CHILD | WS_VISIBLE
                        0,    0,    0,    0,    241, 0, 140, 0, 59, 0, 16, 0, 1, 0,  // IDOK
                        0xFF, 0xFF, 0x80, 0x00,                                      // Button atom
                    });
    append_utf16(expected, "Submit");
    expected.insert(expected.end(), {0, 0});  // no creation data
    ASSERT_GE(dialog->data.size(), expected.size());
    EXPECT_EQ(std::vector<uint8_t>(dialog->data.begin(), dialog->data.begin() + static_cast<long>(expected.size())),
              expected);
    // The second item starts on the next DWORD boundary.
    size_t second = (expected.size() + 3) & ~size_t{3};
    EXPECT_EQ(dialog->data[second + 3], 0x50);
    EXPECT_EQ(dialog->data[second + 16], 0xEA);  // id 1002
    EXPECT_EQ(dialog->data[second + 17], 0x03);
}

TEST(ProgramScript, IconGroupHoldsTwo48PixelImages) {
    rc::CompileResult result = compile_program_script();
    ASSERT_TRUE(result.ok) << result.diagnostic;
    const rc::CompiledResource* group = rc_test::find(result, rc::kTypeGroupIcon);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->name.id, 134);
    ASSERT_EQ(group->data.size(), 6u + 2 * 14);
    EXPECT_EQ(group->data[4], 2);
    struct Entry {
        uint8_t bits;
        uint16_t id;
    };
    const Entry entries[] = {{8, 1}, {32, 2}};
    for (size_t i = 0; i < 2; ++i) {
        const uint8_t* e = group->data.data() + 6 + i * 14;
        EXPECT_EQ(e[0], 48);
        EXPECT_EQ(e[1], 48);
        EXPECT_EQ(e[6], entries[i].bits);
        EXPECT_EQ(e[12], entries[i].id);
        const rc::CompiledResource* image = nullptr;
        for (const auto& r : result.resources) {
            if (r.type_id == rc::kTypeIcon && r.name.id == entries[i].id) image = &r;
        }
        ASSERT_TRUE(image);
        EXPECT_EQ(image->data.size(), static_cast<size_t>(e[8] | (e[9] << 8) | (e[10] << 16)));
        EXPECT_EQ(image->data[14], entries[i].bits);  // the DIB header agrees
    }
}

}  // namespace
