// Compiling scripts from memory for the tests: a script and any files it names, by path.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "compiler.h"
#include "resources/dialog_template.h"

namespace rc_test {

using Files = std::map<std::string, std::string>;

inline rc::CompileResult compile(const std::string& script, const Files& files = {},
                                 std::vector<std::string> include_dirs = {"inc"}) {
    rc::CompileOptions options;
    options.include_dirs = std::move(include_dirs);
    options.load = [files](const std::string& path) -> std::optional<std::string> {
        auto found = files.find(path);
        if (found == files.end()) return std::nullopt;
        return found->second;
    };
    return rc::compile_script("test.rc", script, options);
}

// The first resource of a type, or nullptr.
inline const rc::CompiledResource* find(const rc::CompileResult& result, uint16_t type) {
    for (const rc::CompiledResource& r : result.resources) {
        if (r.type_id == type) return &r;
    }
    return nullptr;
}

// The only dialog of a script, read back through the platform's template reader.
inline std::optional<plat::resources::DialogTemplate> dialog_of(const rc::CompileResult& result) {
    const rc::CompiledResource* dialog = find(result, rc::kTypeDialog);
    if (!dialog) return std::nullopt;
    return plat::resources::parse_dialog_template(dialog->data.data(), dialog->data.size());
}

// A dialog script holding the given control lines.
inline std::string dialog_script(const std::string& body, const std::string& options = "") {
    return "1 DIALOG 0, 0, 100, 50\n" + options + "BEGIN\n" + body + "\nEND\n";
}

}  // namespace rc_test
