#pragma once

#include <windows.h>

#include <functional>

namespace core_test {

// What WinMain runs in this executable.
std::function<int(HINSTANCE, int)>& test_program();

}  // namespace core_test
