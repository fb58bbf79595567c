// The fuzz targets' entry functions and their seed inputs. The entry functions are what the
// libFuzzer executables call; the test suite calls them too, over the seeds and mutations of
// them, so the targets are exercised without clang.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

// A resource script, optionally followed by a zero byte and the bytes that stand for every icon
// file the script names. Returns 0; a fault shows as a crash or a sanitizer report.
int rc_compile_one(const uint8_t* data, size_t size);
// The compiler's diagnostic for such an input, empty when it compiles.
std::string rc_compile_diagnostic(const uint8_t* data, size_t size);

// The bytes of one dialog template resource.
int dialog_template_one(const uint8_t* data, size_t size);

// Seeds made from the program's resource script and its compiled dialog template.
std::vector<std::string> rc_seeds();
std::vector<std::string> dialog_template_seeds();

// A file's bytes, for the seeds and the targets' fixed inputs; empty when it cannot be read.
std::string read_whole(const std::string& path);

}  // namespace fuzz
