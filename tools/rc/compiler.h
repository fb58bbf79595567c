// The resource compiler as a function: script text in, resources (or one diagnostic) out.
// Taking buffers and a loader keeps it usable from tests and fuzzers without touching disk.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "binary.h"
#include "preprocessor.h"

namespace rc {

struct CompileOptions {
    std::vector<std::string> include_dirs;
    FileLoader load;  // reads included headers and icon files
};

struct CompileResult {
    bool ok = false;
    std::string diagnostic;  // "file:line: message" when !ok
    std::vector<CompiledResource> resources;
};

CompileResult compile_script(const std::string& path, std::string_view text, const CompileOptions& options);

// Stage 4b: the C++ source that defines the resource table and registers it for the executable.
std::string emit_cpp(const std::vector<CompiledResource>& resources, const std::string& source_name);

}  // namespace rc
