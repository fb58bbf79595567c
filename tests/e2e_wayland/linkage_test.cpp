// The program draws through shared memory on both backends: nothing it loads may bring SDL or GL.
// Accessibility's libraries come with its module, which only a session with a bus loads, and the
// X libraries with the X11 backend's.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace e2e {
namespace {

std::string loaded_libraries(const std::string& file = VANDRELL_EXE) {
    FILE* pipe = popen(("ldd '" + file + "' 2>&1").c_str(), "r");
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

// Each module's libraries are mapped only by a run that loads it.
struct ModuleLibraries {
    const char* module;
    std::vector<const char*> libraries;
};

TEST(LinkageTest, ModuleLibrariesComeOnlyWithTheirModule) {
    const std::vector<ModuleLibraries> modules = {
        {"vandrell-accessibility.so",
         {"libatk-1.0", "libatk-bridge-2.0", "libglib-2.0", "libgobject-2.0", "libdbus-1"}},
        {"vandrell-x11.so",
         {"libxcb.so", "libxcb-shm", "libxcb-randr", "libxcb-xkb", "libxkbcommon-x11", "libXcursor", "libX11"}},
    };
    const std::string program = loaded_libraries();
    const std::string exe = VANDRELL_EXE;
    for (const ModuleLibraries& m : modules) {
        const std::string module = loaded_libraries(exe.substr(0, exe.rfind('/') + 1) + m.module);
        for (const char* library : m.libraries) {
            EXPECT_EQ(program.find(library), std::string::npos) << library << " in:\n" << program;
            EXPECT_NE(module.find(library), std::string::npos) << library << " not in " << m.module << ":\n" << module;
        }
    }
}

}  // namespace
}  // namespace e2e
