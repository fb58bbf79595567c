// Where tests write files: a folder in the build tree, never the shared temporary folder or the
// working directory.
#pragma once

#include <sys/stat.h>

#include <string>

// The path of `name` in the build tree's test output folder, which is made when missing.
inline std::string TestOutputPath(const std::string& name) {
    mkdir(VANDRELL_TEST_OUTPUT_DIR, 0755);
    return std::string(VANDRELL_TEST_OUTPUT_DIR) + "/" + name;
}
