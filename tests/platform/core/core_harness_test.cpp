// The scenario harness: WinMain runs on a fresh headless platform and the steps run each time
// the program waits, nested loops included.
#include "core_fixture.h"
#include "core_winmain.h"
#include "scenario_checks.h"

namespace core_test {
namespace {

class HarnessTest : public CoreTest {
protected:
    void TearDown() override {
        test_program() = nullptr;
        CoreTest::TearDown();
    }
};

int nesting = 0;  // how deep the test program's loops are

void RegisterRecording(HINSTANCE instance) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = RecordingProc;
    wc.hInstance = instance;
    wc.lpszClassName = kRecordingClass;
    RegisterClassExA(&wc);
}

int RunLoop() {
    ++nesting;
    MSG msg;
    BOOL got;
    while ((got = GetMessageA(&msg, nullptr, 0, 0)) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    --nesting;
    return got == FALSE ? static_cast<int>(msg.wParam) : -2;
}

// A program with a main window whose WM_USER opens a nested loop, as a modal dialog would.
int NestingProgram(HINSTANCE instance, int cmdShow) {
    RegisterRecording(instance);
    HWND main = CreateWindowExA(0, kRecordingClass, "Main", WS_OVERLAPPEDWINDOW, 10, 10, 200, 150, nullptr, nullptr,
                                instance, nullptr);
    override_hook() = [](HWND, UINT msg, WPARAM, LPARAM, LRESULT& result) {
        if (msg == WM_USER) {
            int code = RunLoop();
            PostQuitMessage(code);  // the nested loop ate the quit: pass it on, as modal loops do
        }
        if (msg == WM_DESTROY) PostQuitMessage(0);
        return false;
    };
    ShowWindow(main, cmdShow);
    UpdateWindow(main);
    return RunLoop();
}

TEST_F(HarnessTest, StepsRunInsideNestedLoops) {
    test_program() = NestingProgram;
    std::vector<int> depth_seen;
    HWND main = nullptr;
    std::vector<plat::testing::Step> steps = {
        [&](plat::testing::Screen& s) {
            depth_seen.push_back(nesting);
            main = s.find_window("Main");
            PostMessageA(main, WM_USER, 0, 0);
        },
        [&](plat::testing::Screen&) { depth_seen.push_back(nesting); },
        [&](plat::testing::Screen&) {
            depth_seen.push_back(nesting);
            DestroyWindow(main);
        },
    };
    plat::testing::RunResult result = plat::testing::run_winmain(steps);
    EXPECT_EQ(depth_seen, (std::vector<int>{1, 2, 2}));
    EXPECT_TRUE(QuitWith(result, 0)) << "the program ended by itself";
    EXPECT_EQ(result.steps_run, 3u);
    EXPECT_NE(main, nullptr);
}

TEST_F(HarnessTest, RunningOutOfStepsEndsTheRunWithMinusOne) {
    test_program() = NestingProgram;
    int ran = 0;
    plat::testing::RunResult result =
        plat::testing::run_winmain({[&](plat::testing::Screen&) { ++ran; }, [&](plat::testing::Screen&) { ++ran; }});
    EXPECT_EQ(ran, 2);
    EXPECT_TRUE(StepsRanOut(result));
    EXPECT_EQ(result.steps_run, 2u);
    EXPECT_EQ(result.exit_code, -1);
}

TEST_F(HarnessTest, StepsSeeWhatWasPainted) {
    test_program() = [](HINSTANCE instance, int cmdShow) {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = instance;
        wc.hbrBackground = CreateSolidBrush(RGB(10, 200, 30));
        wc.lpszClassName = "Painted Main";
        RegisterClassExA(&wc);
        HWND main = CreateWindowExA(0, "Painted Main", "Painted", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, instance,
                                    nullptr);
        ShowWindow(main, cmdShow);
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0))
            DispatchMessageA(&msg);
        DestroyWindow(main);
        DeleteObject(wc.hbrBackground);
        return static_cast<int>(msg.wParam);
    };
    COLORREF seen = 0;
    plat::testing::RunResult result =
        plat::testing::run_winmain({[&](plat::testing::Screen& s) { seen = s.pixel(50, 50); }});
    EXPECT_EQ(seen, RGB(10, 200, 30)) << "the class brush erased the background before the step ran";
    EXPECT_TRUE(StepsRanOut(result));
    EXPECT_EQ(result.steps_run, 1u);
}

TEST_F(HarnessTest, ProgramWithoutStepsEndsWhenNothingIsLeft) {
    test_program() = NestingProgram;
    plat::testing::RunResult result = plat::testing::run_winmain({});
    EXPECT_EQ(result.steps_run, 0u);
    EXPECT_TRUE(StepsRanOut(result));
}

}  // namespace
}  // namespace core_test
