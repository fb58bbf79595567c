// Fuzz target: the resource compiler, from script text to compiled resources, and each compiled
// dialog read back by the platform's template reader.
#include <cassert>
#include <map>
#include <sstream>
#include <string_view>

#include "compiler.h"
#include "fuzz_targets.h"
#include "resources/dialog_template.h"

namespace fuzz {
namespace {

// The families of constants a dialog script uses.
bool script_constant(std::string_view name) {
    for (std::string_view prefix :
         {"WS_", "DS_", "CBS_", "SS_", "BS_", "ES_", "LBS_", "SBS_", "LANG_", "SUBLANG_", "ID"})
        if (name.starts_with(prefix)) return true;
    return false;
}

// The platform header cut to the one-line definitions of the constants a script uses, at a
// small part of the preprocessing cost per run (the fuzzer's own scripts reach the other
// directives).
std::string constants_only(const std::string& header) {
    std::istringstream in(header);
    std::string line, out;
    bool continued = false;
    while (std::getline(in, line)) {
        bool continues = !line.empty() && line.back() == '\\';
        if (!continued && !continues && line.starts_with("#define ")) {
            size_t name_end = line.find_first_of(" (", 8);
            if (name_end != std::string::npos && line[name_end] == ' ' &&
                script_constant(std::string_view(line).substr(8, name_end - 8)))
                out += line + '\n';
        }
        continued = continues;
    }
    return out;
}

// The headers the program's script includes, read once: every run sees the same files.
const std::map<std::string, std::string>& headers() {
    static const std::map<std::string, std::string> files = {
        {"inc/windows.h", constants_only(read_whole(VANDRELL_FUZZ_INCLUDE_DIR "/windows.h"))},
        {"inc/resource.h", read_whole(VANDRELL_FUZZ_RES_DIR "/resource.h")},
    };
    return files;
}

// Headers by path; any other name is an icon file, served from the input's tail.
rc::CompileOptions options_for(std::string_view icon) {
    rc::CompileOptions options;
    options.include_dirs = {"inc"};
    options.load = [icon](const std::string& path) -> std::optional<std::string> {
        auto found = headers().find(path);
        if (found != headers().end()) return found->second;
        if (path.ends_with(".h")) return std::nullopt;
        return std::string(icon);
    };
    return options;
}

rc::CompileResult compile_input(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t split = input.find('\0');
    std::string_view script = input.substr(0, split);
    std::string_view icon = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
    return rc::compile_script("fuzz.rc", script, options_for(icon));
}

}  // namespace

std::string rc_compile_diagnostic(const uint8_t* data, size_t size) {
    return compile_input(data, size).diagnostic;
}

int rc_compile_one(const uint8_t* data, size_t size) {
    rc::CompileResult result = compile_input(data, size);
    if (!result.ok) {
        assert(!result.diagnostic.empty());
        return 0;
    }
    for (const rc::CompiledResource& resource : result.resources) {
        if (resource.type_id == rc::kTypeDialog) {
            // What the compiler writes, the reader must take back.
            auto dialog = plat::resources::parse_dialog_template(resource.data.data(), resource.data.size());
            assert(dialog.has_value());
            (void)dialog;
        }
    }
    (void)rc::emit_cpp(result.resources, "fuzz.rc");
    return 0;
}

}  // namespace fuzz
