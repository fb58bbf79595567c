// In-process figures of the program on the headless platform: start-up to the first idle, one
// tracked divider move, the color dialog opened and closed, and a full re-layout and repaint.
// Each is also given as a multiple of one FillRect of the whole client area, measured in the
// same run, so the figures mean something on any machine; a summary with the goals ends the run.
#include <windows.h>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "core/window_manager.h"
#include "testing/platform_testing.h"

namespace {

using Clock = std::chrono::steady_clock;
using plat::testing::Screen;

constexpr int kGapY = 300;  // between the panes, on the main window's own surface

// Runs WinMain until it first waits for input, then leaves it there, windows open.
void RunToFirstIdle() {
    plat::set_idle_hook([] {
        plat::set_idle_hook({});
        PostQuitMessage(-1);
    });
    char command_line[] = "";
    WinMain(GetModuleHandleA(nullptr), nullptr, command_line, SW_SHOWDEFAULT);
}

plat::testing::PlatformOptions AtScale(double scale) {
    plat::testing::PlatformOptions options;
    options.scale = scale;
    return options;
}

// A fresh platform with the program started, for the benchmarks that act on its windows.
void StartProgram(double scale = 1) {
    plat::testing::reset_platform(AtScale(scale));
    RunToFirstIdle();
}

void BM_FillRectClient(benchmark::State& state) {
    StartProgram();
    HDC dc = GetDC(g_hMainWnd);
    RECT client;
    GetClientRect(g_hMainWnd, &client);
    HBRUSH brush = CreateSolidBrush(RGB(236, 233, 216));
    for ([[maybe_unused]] auto _ : state) {
        FillRect(dc, &client, brush);
        benchmark::ClobberMemory();
    }
    DeleteObject(brush);
    ReleaseDC(g_hMainWnd, dc);
}
BENCHMARK(BM_FillRectClient)->Unit(benchmark::kMicrosecond);

// The platform is reset outside the timed part: only WinMain's own work is counted. The memory
// the last run freed goes back to the kernel first, as a process starts with none: otherwise a
// surface that fits the heap (800 x 600 at scale 1) would find its pages already faulted in and
// written, while a larger one (scale 2) gets a mapping of its own, fresh each run.
void StartUp(benchmark::State& state, double scale) {
    for ([[maybe_unused]] auto _ : state) {
        plat::testing::reset_platform(AtScale(scale));
        malloc_trim(0);
        Clock::time_point start = Clock::now();
        RunToFirstIdle();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}

void BM_StartUpToFirstFrame(benchmark::State& state) {
    StartUp(state, 1);
}
BENCHMARK(BM_StartUpToFirstFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same on a screen of twice the density: four times the pixels, text at twice the size.
void BM_StartUpToFirstFrameAtScale2(benchmark::State& state) {
    StartUp(state, 2);
}
BENCHMARK(BM_StartUpToFirstFrameAtScale2)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Alternates between two far-apart positions, so each move erases and draws two separate
// tracking rectangles: the dearest case. Input is given in device pixels.
void TrackDivider(benchmark::State& state, double scale) {
    StartProgram(scale);
    Screen& screen = plat::testing::screen();
    auto move = [&](int x, int y) {
        POINT point{x, y};
        ClientToScreen(g_hMainWnd, &point);
        screen.move_mouse(static_cast<int>(point.x * scale), static_cast<int>(point.y * scale));
    };
    move(g_dividerX, kGapY);
    screen.press(1);
    plat::testing::pump();
    bool right = true;
    for ([[maybe_unused]] auto _ : state) {
        move(right ? 350 : 250, kGapY);
        plat::testing::pump();
        right = !right;
    }
    if (!g_dragging) state.SkipWithError("the press did not start a drag");
    screen.release(1);
    plat::testing::pump();
}

void BM_TrackedDividerMove(benchmark::State& state) {
    TrackDivider(state, 1);
}
BENCHMARK(BM_TrackedDividerMove)->Unit(benchmark::kMicrosecond);

void BM_TrackedDividerMoveAtScale2(benchmark::State& state) {
    TrackDivider(state, 2);
}
BENCHMARK(BM_TrackedDividerMoveAtScale2)->Unit(benchmark::kMicrosecond);

// The dialog's modal loop first waits once everything is painted and presented: the close is
// posted right there, as a person's click on the close box would be.
int g_dialogsSeen = 0;  // first idles of a dialog's modal loop, to check the dialog really opened

void CloseDialogAtFirstIdle() {
    HWND dialog = GetParent(g_hComboBoxes[0]);
    if (!dialog) return;
    ++g_dialogsSeen;
    PostMessageA(dialog, WM_CLOSE, 0, 0);
}

void BM_DialogOpenAndClose(benchmark::State& state) {
    StartProgram();
    g_dialogsSeen = 0;
    plat::set_idle_hook(CloseDialogAtFirstIdle);
    for ([[maybe_unused]] auto _ : state) {
        SendMessageA(g_hMainWnd, WM_COMMAND, 0, reinterpret_cast<LPARAM>(g_hColorButton));
        plat::testing::pump();  // what the closed dialog uncovered
    }
    plat::set_idle_hook({});
    if (g_dialogsSeen < static_cast<int>(state.iterations())) state.SkipWithError("the dialog did not open each time");
}
BENCHMARK(BM_DialogOpenAndClose)->Unit(benchmark::kMicrosecond);

// What the size message posted at the end of every drag costs: the children moved, the whole
// 792 x 566 client area and every child painted again and presented.
void BM_RelayoutAndRepaint(benchmark::State& state) {
    StartProgram();
    for ([[maybe_unused]] auto _ : state) {
        SendMessageA(g_hMainWnd, WM_SIZE, SIZE_RESTORED, 0);
        plat::testing::pump();
    }
}
BENCHMARK(BM_RelayoutAndRepaint)->Unit(benchmark::kMicrosecond);

struct Goal {
    const char* benchmark;
    const char* what;
    double goal_us;
};

const Goal kGoals[] = {
    {"BM_StartUpToFirstFrame", "start-up to the first complete frame", 3000},
    {"BM_TrackedDividerMove", "one tracked divider move", 20},
    {"BM_DialogOpenAndClose", "color dialog opened and closed", 2000},
    {"BM_RelayoutAndRepaint", "full re-layout and repaint", 500},
};

// Keeps each benchmark's real time per iteration (the median when repeated) for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            std::string name = run.run_name.function_name;
            if (!median && has_median_[name]) continue;
            micros_[name] = run.GetAdjustedRealTime() * 1e6 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            has_median_[name] = median;
        }
    }

    void PrintSummary() const {
        auto floor = micros_.find("BM_FillRectClient");
        if (floor == micros_.end()) return;
        std::printf("\nagainst one FillRect of the whole client area: %.2f us\n", floor->second);
        std::printf("%-38s %12s %10s %12s %6s\n", "", "ours us", "goal us", "x FillRect", "met");
        for (const Goal& goal : kGoals)
            print_row(goal, floor->second);
        std::printf("\nat scale 2 against scale 1 in this run:\n");
        std::printf("%-38s %12s %12s %8s %6s %6s\n", "", "1x us", "2x us", "ratio", "goal", "met");
        for (const ScaleGoal& goal : kScaleGoals)
            print_scale_row(goal);
    }

private:
    struct ScaleGoal {
        const char* benchmark;
        const char* what;
        double goal_ratio;
    };
    static constexpr ScaleGoal kScaleGoals[] = {
        {"BM_StartUpToFirstFrame", "start-up to the first complete frame", 1.5},
        {"BM_TrackedDividerMove", "one tracked divider move", 2.0},
    };

    void print_scale_row(const ScaleGoal& goal) const {
        auto one = micros_.find(goal.benchmark);
        auto two = micros_.find(std::string(goal.benchmark) + "AtScale2");
        if (one == micros_.end() || two == micros_.end()) return;
        double ratio = two->second / one->second;
        std::printf("%-38s %12.2f %12.2f %7.2fx %5.1fx %6s\n", goal.what, one->second, two->second, ratio,
                    goal.goal_ratio, ratio <= goal.goal_ratio ? "yes" : "NO");
    }

    void print_row(const Goal& goal, double floor_us) const {
        auto found = micros_.find(goal.benchmark);
        if (found == micros_.end()) return;
        double us = found->second;
        std::printf("%-38s %12.2f %10.0f %11.1fx %6s\n", goal.what, us, goal.goal_us, us / floor_us,
                    us <= goal.goal_us ? "yes" : "NO");
    }

    std::map<std::string, double> micros_;
    std::map<std::string, bool> has_median_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary();
    benchmark::Shutdown();
    return 0;
}
