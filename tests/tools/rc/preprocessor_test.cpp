// Directives and constant expressions, seen through the id they give a dialog control.
#include <gtest/gtest.h>

#include "case_printer.h"
#include "printed_name.h"
#include "rc_test_support.h"

namespace {

// GoogleTest prints a case through argument-dependent lookup, which finds this declaration in the
// case types' namespace; clang-tidy does not see that use.
using test_support::PrintTo;  // NOLINT(misc-unused-using-decls)

using rc_test::compile;
using rc_test::dialog_of;

struct PreprocessCase {
    const char* name;
    const char* before;  // directives placed before the dialog
    const char* id;      // the control id expression
    uint16_t expected;
};

class Preprocess : public ::testing::TestWithParam<PreprocessCase> {};

const rc_test::Files kFiles = {
    {"ids.h", "#pragma once\n#define ID_QUOTED 11\n"},
    {"inc/sys.h",
     "#ifndef SYS_H\n#define SYS_H\n#include <stddef.h>\n#define ID_ANGLE 0x10\n"
     "int c_declaration(void) { return 1; }\n#define TWICE (ID_ANGLE | 0x20)\n"
     "#define FUNCTION_LIKE(x) ((x) + 1)\n#endif\n"},
    {"inc/nested.rc", "#define ID_NESTED ID_QUOTED + 1\n"},
};

TEST_P(Preprocess, GivesControlId) {
    const PreprocessCase& c = GetParam();
    std::string script =
        std::string(c.before) + "\n1 DIALOG 0, 0, 10, 10\nBEGIN\nLTEXT \"x\", " + c.id + ", 0, 0, 1, 1\nEND\n";
    rc::CompileResult result = compile(script, kFiles);
    ASSERT_TRUE(result.ok) << result.diagnostic;
    auto dialog = dialog_of(result);
    ASSERT_TRUE(dialog);
    ASSERT_EQ(dialog->items.size(), 1u);
    EXPECT_EQ(dialog->items[0].id, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Directives, Preprocess,
    ::testing::Values(
        PreprocessCase{"Define", "#define A 5", "A", 5},
        PreprocessCase{"DefineOfDefine", "#define A 5\n#define B (A + 2)", "B", 7},
        PreprocessCase{"Undef", "#define A 5\n#undef A\n#ifdef A\n#define B 1\n#else\n#define B 2\n#endif", "B", 2},
        PreprocessCase{"Ifndef", "#ifndef MISSING\n#define B 3\n#endif", "B", 3},
        PreprocessCase{"IfDefined", "#define A\n#if defined(A) && !defined MISSING\n#define B 4\n#endif", "B", 4},
        PreprocessCase{"IfValue",
                       "#define V 2\n#if V == 1\n#define B 1\n#elif V == 2\n#define B 9\n#else\n#define B 0\n#endif",
                       "B", 9},
        PreprocessCase{"NestedInactive", "#if 0\n#if 1\n#define B 1\n#endif\n#else\n#define B 6\n#endif", "B", 6},
        PreprocessCase{"Comments", "#define A 7 // trailing\n/* block\n #define A 8\n*/", "A", 7},
        PreprocessCase{"Continuation", "#define A (1 | \\\n 4)", "A", 5},
        PreprocessCase{"IncludeQuoted", "#include \"ids.h\"\n#include \"ids.h\"", "ID_QUOTED", 11},
        PreprocessCase{"IncludeAngleSearchesDirs", "#include <sys.h>", "ID_ANGLE", 0x10},
        PreprocessCase{"HeaderKeepsOnlyDirectives", "#include <sys.h>", "TWICE", 0x30},
        PreprocessCase{"IncludeScriptFile", "#include \"ids.h\"\n#include \"nested.rc\"", "ID_NESTED", 12},
        PreprocessCase{"Predefined", "", "LANG_ENGLISH + SUBLANG_ENGLISH_US + RC_INVOKED", 11}),
    [](const auto& c) { return std::string(c.param.name); });

struct ExpressionCase {
    const char* expression;
    uint16_t expected;
};

void PrintTo(const ExpressionCase& c, std::ostream* os) {
    *os << c.expression;
}

class Expression : public ::testing::TestWithParam<ExpressionCase> {};

TEST_P(Expression, Evaluates) {
    std::string script = std::string("1 DIALOG 0,0,1,1 BEGIN CONTROL \"\", ") + GetParam().expression +
                         ", \"Static\", 0, 0, 0, 1, 1 END";
    rc::CompileResult result = compile(script);
    ASSERT_TRUE(result.ok) << result.diagnostic;
    auto dialog = dialog_of(result);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->items.at(0).id, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Constants, Expression,
                         ::testing::Values(ExpressionCase{"0x1F", 0x1F}, ExpressionCase{"0X1fL", 0x1F},
                                           ExpressionCase{"12UL", 12}, ExpressionCase{"-1", 0xFFFF},
                                           ExpressionCase{"~0xFF00", 0x00FF}, ExpressionCase{"6 & 3", 2},
                                           ExpressionCase{"(1 + 2) - 4 + 10", 9}, ExpressionCase{"1 | 2 & 3", 3},
                                           ExpressionCase{"- (2 - 5)", 3}),
                         PrintedName());

}  // namespace
