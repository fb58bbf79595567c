// The test executable's WinMain: each harness test sets the program it wants run.
#include <windows.h>

#include <functional>

#include "core_winmain.h"

namespace core_test {

std::function<int(HINSTANCE, int)>& test_program() {
    static std::function<int(HINSTANCE, int)> program;
    return program;
}

}  // namespace core_test

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int cmdShow) {
    auto& program = core_test::test_program();
    return program ? program(instance, cmdShow) : 0;
}
