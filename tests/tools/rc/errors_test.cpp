// Malformed scripts fail with `file:line: message`, and the tool exits with 1 leaving no output.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "case_printer.h"
#include "rc_test_support.h"
#include "test_output.h"

namespace {

// GoogleTest prints a case through argument-dependent lookup, which finds this declaration in the
// case types' namespace; clang-tidy does not see that use.
using test_support::PrintTo;  // NOLINT(misc-unused-using-decls)

struct ErrorCase {
    const char* name;
    const char* script;
    const char* location;  // expected "file:line:" prefix
    const char* message;   // expected part of the message
};

class BadScript : public ::testing::TestWithParam<ErrorCase> {};

const rc_test::Files kFiles = {{"bad.h", "#define OK 1\n#if\n"}, {"broken.ico", "not an icon at all"}};

TEST_P(BadScript, ReportsFileAndLine) {
    rc::CompileResult result = rc_test::compile(GetParam().script, kFiles);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.resources.empty());
    EXPECT_EQ(result.diagnostic.rfind(GetParam().location, 0), 0u) << result.diagnostic;
    EXPECT_NE(result.diagnostic.find(GetParam().message), std::string::npos) << result.diagnostic;
}

INSTANTIATE_TEST_SUITE_P(
    Errors, BadScript,
    ::testing::Values(
        ErrorCase{"UnknownResourceKeyword", "\n1 DIALOGUE 0, 0, 1, 1\n", "test.rc:2:", "unknown keyword 'DIALOGUE'"},
        ErrorCase{"UnknownControlKeyword", "1 DIALOG 0,0,1,1\nBEGIN\n  BUTTON \"x\", 1, 0, 0, 1, 1\nEND",
                  "test.rc:3:", "unknown keyword 'BUTTON'"},
        ErrorCase{"UnknownDialogOption", "1 DIALOG 0,0,1,1\nCOLOR 3\nBEGIN\nEND",
                  "test.rc:2:", "unknown keyword 'COLOR'"},
        ErrorCase{"MissingComma", "1 DIALOG 0,0,1,1\nBEGIN\nLTEXT \"x\", 1, 0 0, 1, 1\nEND",
                  "test.rc:3:", "expected ','"},
        ErrorCase{"MissingCommaInHeader", "1 DIALOG 0, 0 1, 1\nBEGIN\nEND", "test.rc:1:", "expected ','"},
        ErrorCase{"UnterminatedString", "1 DIALOG 0,0,1,1\nCAPTION \"open\nBEGIN\nEND",
                  "test.rc:2:", "unterminated string"},
        ErrorCase{"MissingIconFile", "\n\n5 ICON \"absent.ico\"", "test.rc:3:", "cannot find icon file 'absent.ico'"},
        ErrorCase{"BrokenIconFile", "5 ICON \"broken.ico\"", "test.rc:1:", "invalid icon file"},
        ErrorCase{"UnknownIdentifier", "1 DIALOG 0,0,1,1\nBEGIN\nLTEXT \"x\", IDC_NOPE, 0, 0, 1, 1\nEND",
                  "test.rc:3:", "unknown identifier 'IDC_NOPE'"},
        ErrorCase{"UnknownStyleIdentifier", "1 DIALOG 0,0,1,1\nSTYLE WS_NOPE\nBEGIN\nEND",
                  "test.rc:2:", "unknown identifier 'WS_NOPE'"},
        ErrorCase{"MenuGiven", "1 DIALOG 0,0,1,1\nMENU 5\nBEGIN\nEND", "test.rc:2:", "MENU is not supported"},
        ErrorCase{"MissingEnd", "1 DIALOG 0,0,1,1\nBEGIN\nLTEXT \"x\", 1, 0, 0, 1, 1\n", "test.rc:3:", "missing END"},
        ErrorCase{"MalformedNumber", "1 DIALOG 0,0,1,1\nBEGIN\nLTEXT \"x\", 12ab, 0, 0, 1, 1\nEND",
                  "test.rc:3:", "malformed number"},
        ErrorCase{"MissingInclude", "\n#include \"nothere.h\"", "test.rc:2:", "cannot open include file 'nothere.h'"},
        ErrorCase{"ErrorInHeaderPointsAtHeader", "#include \"bad.h\"", "bad.h:2:", "expected a value"},
        ErrorCase{"UnclosedIf", "#ifdef X\n1 DIALOG 0,0,1,1 BEGIN END", "test.rc:1:", "#if without #endif"},
        ErrorCase{"ElseWithoutIf", "#else", "test.rc:1:", "without #if"},
        ErrorCase{"FunctionLikeMacro", "#define F(x) x\n1 DIALOG 0,0,1,1 BEGIN LTEXT \"\", F(1), 0,0,1,1 END",
                  "test.rc:2:", "function-like macro 'F'"},
        ErrorCase{"DialogEx", "1 DIALOGEX 0,0,1,1 BEGIN END", "test.rc:1:", "DIALOGEX is not supported"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(BadScript, SelfReferentialMacroStopsAsUnknownIdentifier) {
    rc::CompileResult result = rc_test::compile("#define A A\n1 DIALOG 0,0,1,1 BEGIN LTEXT \"\", A, 0,0,1,1 END");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.diagnostic.find("unknown identifier 'A'"), std::string::npos) << result.diagnostic;
}

TEST(BadScript, HostileNestingFailsInsteadOfOverflowing) {
    std::string deep = std::string(5000, '(') + "1" + std::string(5000, ')');
    rc::CompileResult result = rc_test::compile("1 DIALOG 0,0,1,1 BEGIN LTEXT \"\", " + deep + ", 0,0,1,1 END");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.diagnostic.find("nested too deeply"), std::string::npos) << result.diagnostic;

    std::string chain;
    for (int i = 0; i < 1000; ++i)
        chain += "#define M" + std::to_string(i) + " M" + std::to_string(i + 1) + "\n";
    result = rc_test::compile(chain + "1 DIALOG 0,0,1,1 BEGIN LTEXT \"\", M0, 0,0,1,1 END");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.diagnostic.find("nested too deeply"), std::string::npos) << result.diagnostic;
}

// The command-line tool itself: exit codes, the diagnostic on stderr and the output file.
class Tool : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ =
            TestOutputPath(std::string("rc-tool-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    int run(const std::string& script) {
        std::ofstream(dir_ / "in.rc") << script;
        std::string command = std::string(VANDRELL_RC_EXE) + " -o " + (dir_ / "out.cpp").string() + " " +
                              (dir_ / "in.rc").string() + " 2>" + (dir_ / "err.txt").string();
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string stderr_text() {
        std::ifstream in(dir_ / "err.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path dir_;
};

TEST_F(Tool, FailsWithExitCodeOneAndLeavesNoOutput) {
    std::ofstream(dir_ / "out.cpp") << "stale";
    EXPECT_EQ(run("1 DIALOG 0,0,1,1\nBEGIN\n  FROB\nEND\n"), 1);
    EXPECT_EQ(stderr_text(), (dir_ / "in.rc").string() + ":3: unknown keyword 'FROB'\n");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "out.cpp"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "out.cpp.tmp"));
}

TEST_F(Tool, WritesTheSourceOnSuccess) {
    EXPECT_EQ(run("1 DIALOG 0,0,1,1\nBEGIN\nEND\n"), 0);
    EXPECT_EQ(stderr_text(), "");
    std::ifstream in(dir_ / "out.cpp");
    std::string source(std::istreambuf_iterator<char>(in), {});
    EXPECT_NE(source.find("register_executable_resources"), std::string::npos);
}

}  // namespace
