// Runs the program's WinMain on a fresh headless platform with steps that run each time the
// program waits for input, so they also run inside modal loops, and tells how the run ended.
#include <string>

#include "core/window_manager.h"
#include "testing/platform_testing.h"

namespace plat::testing {
namespace {

// Quit only when the outermost loop took the quit: a modal loop that takes one posts it again,
// so a quit still pending means WinMain left without seeing it.
RunEnd end_of(bool steps_out, bool steps_left, const QuitRecord& quits) {
    if (steps_out) return RunEnd::StepsRanOut;
    if (steps_left || quits.taken == 0 || quits.pending) return RunEnd::ReturnedEarly;
    return RunEnd::Quit;
}

void clean_up_after_run() {
    set_idle_hook({});
    // Whatever the program left open goes now, as when its thread ends natively.
    destroy_all_windows();
    MSG leftover;
    while (PeekMessageA(&leftover, nullptr, 0, 0, PM_REMOVE)) {
    }
}

// `next` runs a step and returns false when there is none; `steps_left` asks, once WinMain has
// returned, whether some were never reached.
RunResult run(const StepSource& next, const std::function<bool()>& steps_left, const RunOptions& options) {
    reset_platform(options.platform);
    if (options.before_winmain) options.before_winmain();
    RunResult result;
    bool steps_out = false;
    set_idle_hook([&] {
        if (!steps_out && next(screen())) {
            ++result.steps_run;
            return;
        }
        steps_out = true;
        PostQuitMessage(-1);
    });
    HINSTANCE module = options.module ? options.module : GetModuleHandleA(nullptr);
    char command_line[] = "";
    result.exit_code = WinMain(module, nullptr, command_line, options.cmd_show);
    QuitRecord quits = quit_record();
    result.end = end_of(steps_out, !steps_out && steps_left(), quits);
    result.quit_code = quits.last_code;
    clean_up_after_run();
    return result;
}

}  // namespace

const char* run_end_name(RunEnd end) {
    switch (end) {
        case RunEnd::Quit:
            return "the program's loop took WM_QUIT";
        case RunEnd::StepsRanOut:
            return "the steps ran out and the harness ended the run";
        case RunEnd::ReturnedEarly:
            return "WinMain returned early";
    }
    return "?";
}

std::string RunResult::describe() const {
    std::string text = run_end_name(end);
    text += "; WinMain returned " + std::to_string(exit_code);
    if (end == RunEnd::Quit) text += ", the WM_QUIT carried " + std::to_string(quit_code);
    text += "; " + std::to_string(steps_run) + " of " + std::to_string(steps_total) + " steps ran";
    return text;
}

RunResult run_winmain(const std::vector<Step>& steps, const RunOptions& options) {
    size_t index = 0;
    StepSource next = [&](Screen& s) {
        if (index == steps.size()) return false;
        steps[index++](s);
        return true;
    };
    RunResult result = run(
        next, [&] { return index < steps.size(); }, options);
    result.steps_total = steps.size();
    return result;
}

RunResult run_winmain_stream(const StepSource& next, const RunOptions& options) {
    RunResult result = run(
        next, [] { return false; }, options);
    result.steps_total = result.steps_run;
    return result;
}

}  // namespace plat::testing
