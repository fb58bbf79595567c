// How a scenario's run must end, as GoogleTest assertions that say how it did end when it did not.
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "testing/platform_testing.h"

namespace plat::testing {
inline void PrintTo(const RunResult& result, std::ostream* out) {
    *out << result.describe();
}
}  // namespace plat::testing

// Every step ran, the program's own loop took WM_QUIT with `code` and WinMain returned it.
inline ::testing::AssertionResult QuitWith(const plat::testing::RunResult& result, int code) {
    if (result.quit_with(code)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected every step to run and the program to quit with " << code << "; "
                                         << result.describe();
}

// Every step ran and the program was still waiting for input when the harness ended it.
inline ::testing::AssertionResult StepsRanOut(const plat::testing::RunResult& result) {
    if (result.steps_ran_out()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected every step to run with the program still going; "
                                         << result.describe();
}

// WinMain gave up by itself, before its message loop took a WM_QUIT, and returned `code`.
inline ::testing::AssertionResult ReturnedEarlyWith(const plat::testing::RunResult& result, int code) {
    if (result.end == plat::testing::RunEnd::ReturnedEarly && result.exit_code == code)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected WinMain to return " << code << " early; " << result.describe();
}
