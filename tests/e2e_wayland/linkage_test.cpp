// The program draws through shared memory on both backends: nothing it loads may bring SDL or GL.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace e2e {
namespace {

std::string loaded_libraries() {
    FILE* pipe = popen((std::string("ldd '") + VANDRELL_EXE + "' 2>&1").c_str(), "r");
    if (!pipe) return {};
    std::string out;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    pclose(pipe);
    return out;
}

TEST(LinkageTest, NoLibraryBringsSdlOrGl) {
    const std::string libraries = loaded_libraries();
    ASSERT_NE(libraries.find("libwayland-client"), std::string::npos) << libraries;
    for (const char* unwanted : {"libSDL", "libGL", "libEGL", "libwayland-egl", "libgbm"})
        EXPECT_EQ(libraries.find(unwanted), std::string::npos) << unwanted << " in:\n" << libraries;
}

}  // namespace
}  // namespace e2e
