// Window classes: registration rules, case-insensitive lookup, atoms, unregistering.
#include "core_fixture.h"

namespace core_test {
namespace {

LRESULT CALLBACK PlainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

WNDCLASSEXA make_class(const char* name) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = PlainProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = name;
    return wc;
}

class ClassTest : public CoreTest {};

struct BadClass {
    const char* what;
    std::function<void(WNDCLASSEXA&)> spoil;
};

TEST_F(ClassTest, RegisterRejectsBadRequests) {
    const BadClass cases[] = {
        {"null name", [](WNDCLASSEXA& wc) { wc.lpszClassName = nullptr; }},
        {"empty name", [](WNDCLASSEXA& wc) { wc.lpszClassName = ""; }},
        {"small cbSize", [](WNDCLASSEXA& wc) { wc.cbSize = sizeof(wc) - 4; }},
        {"zero cbSize", [](WNDCLASSEXA& wc) { wc.cbSize = 0; }},
        {"same name, same instance", [](WNDCLASSEXA& wc) { wc.lpszClassName = kRecordingClass; }},
        {"same name in other case", [](WNDCLASSEXA& wc) { wc.lpszClassName = "RECORDING window"; }},
        {"negative extra bytes", [](WNDCLASSEXA& wc) { wc.cbWndExtra = -1; }},
    };
    for (const BadClass& c : cases) {
        WNDCLASSEXA wc = make_class("Fresh");
        c.spoil(wc);
        EXPECT_EQ(RegisterClassExA(&wc), 0) << c.what;
    }
    EXPECT_EQ(RegisterClassExA(nullptr), 0);
}

TEST_F(ClassTest, SameNameInAnotherInstanceIsAllowed) {
    WNDCLASSEXA wc = make_class(kRecordingClass);
    wc.hInstance = reinterpret_cast<HINSTANCE>(0x7000'1234);
    EXPECT_NE(RegisterClassExA(&wc), 0);
}

TEST_F(ClassTest, LookupIgnoresCaseAndAcceptsAtoms) {
    WNDCLASSEXA wc = make_class("Left Window");
    ATOM atom = RegisterClassExA(&wc);
    ASSERT_NE(atom, 0);
    const char* names[] = {"Left Window", "left window", "LEFT WINDOW", MAKEINTATOM(atom)};
    for (const char* name : names) {
        HWND hwnd = CreateWindowExA(0, name, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
        EXPECT_NE(hwnd, nullptr);
        char buffer[32] = {};
        EXPECT_EQ(GetClassNameA(hwnd, buffer, sizeof buffer), 11);
        EXPECT_STREQ(buffer, "Left Window");
        DestroyWindow(hwnd);
    }
}

TEST_F(ClassTest, GetClassInfoReportsWhatWasRegistered) {
    WNDCLASSEXA wc = make_class("Info Class");
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.cbWndExtra = 24;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    ATOM atom = RegisterClassExA(&wc);
    WNDCLASSEXA info{};
    info.cbSize = sizeof(info);
    EXPECT_EQ(GetClassInfoExA(wc.hInstance, "info class", &info), atom);
    EXPECT_EQ(info.style, wc.style);
    EXPECT_EQ(info.lpfnWndProc, PlainProc);
    EXPECT_EQ(info.cbWndExtra, 24);
    EXPECT_EQ(info.hbrBackground, wc.hbrBackground);
    EXPECT_FALSE(GetClassInfoExA(wc.hInstance, "No Such Class", &info));
}

TEST_F(ClassTest, UnregisterRefusesWhileWindowsExist) {
    WNDCLASSEXA wc = make_class("Short Lived");
    ASSERT_NE(RegisterClassExA(&wc), 0);
    HWND hwnd = CreateWindowExA(0, "Short Lived", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
    EXPECT_FALSE(UnregisterClassA("Short Lived", wc.hInstance));
    DestroyWindow(hwnd);
    EXPECT_TRUE(UnregisterClassA("SHORT LIVED", wc.hInstance));
    EXPECT_FALSE(UnregisterClassA("Short Lived", wc.hInstance));
    EXPECT_NE(RegisterClassExA(&wc), 0) << "the name is free again";
}

TEST_F(ClassTest, GetClassNameTruncatesAndFailsOnBadWindows) {
    HWND hwnd = plain();
    char buffer[5] = {};
    EXPECT_EQ(GetClassNameA(hwnd, buffer, sizeof buffer), 4);
    EXPECT_STREQ(buffer, "Reco");
    EXPECT_EQ(GetClassNameA(nullptr, buffer, sizeof buffer), 0);
    DestroyWindow(hwnd);
    EXPECT_EQ(GetClassNameA(hwnd, buffer, sizeof buffer), 0);
}

}  // namespace
}  // namespace core_test
