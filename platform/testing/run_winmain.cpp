// Runs the program's WinMain on a fresh headless platform with steps that run each time the
// program waits for input, so they also run inside modal loops.
#include "core/window_manager.h"
#include "testing/platform_testing.h"

namespace plat::testing {

RunResult run_winmain(const std::vector<Step>& steps, const RunOptions& options) {
    reset_platform(options.platform);
    RunResult result;
    bool steps_out = false;
    set_idle_hook([&] {
        if (result.steps_run < steps.size()) {
            steps[result.steps_run++](screen());
            return;
        }
        steps_out = true;
        PostQuitMessage(-1);
    });
    HINSTANCE module = options.module ? options.module : GetModuleHandleA(nullptr);
    char command_line[] = "";
    result.exit_code = WinMain(module, nullptr, command_line, options.cmd_show);
    result.finished = !steps_out;
    set_idle_hook({});
    // Whatever the program left open goes now, as when its thread ends natively.
    destroy_all_windows();
    MSG leftover;
    while (PeekMessageA(&leftover, nullptr, 0, 0, PM_REMOVE)) {
    }
    return result;
}

}  // namespace plat::testing
