#include "compiler.h"

#include "parser.h"

namespace rc {
namespace {

std::vector<CompiledResource> encode(const Script& script, const FileLoader& load) {
    std::vector<CompiledResource> out;
    uint16_t next_icon_id = 1;
    for (const ScriptResource& resource : script.resources) {
        if (const auto* dialog = std::get_if<DialogResource>(&resource.body)) {
            out.push_back(CompiledResource{kTypeDialog, resource.name, resource.language, encode_dialog(*dialog)});
            continue;
        }
        const auto& icon = std::get<IconResource>(resource.body);
        std::optional<std::string> bytes = load(icon.path);
        if (!bytes) throw CompileError(resource.where, "cannot read icon file '" + icon.path + "'");
        for (CompiledResource& part :
             encode_icon_group(resource.name, resource.language, *bytes, next_icon_id, resource.where)) {
            out.push_back(std::move(part));
        }
    }
    return out;
}

std::string diagnostic(const CompileError& error) {
    return error.where().file + ":" + std::to_string(error.where().line) + ": " + error.what();
}

}  // namespace

CompileResult compile_script(const std::string& path, std::string_view text, const CompileOptions& options) {
    CompileResult result;
    try {
        Preprocessor preprocessor(PreprocessorOptions{options.include_dirs, options.load});
        std::vector<Token> tokens = preprocessor.run(path, std::string(text));
        Parser parser(tokens, [&](const std::string& name, const std::string& from) {
            return preprocessor.resolve(name, from, true);
        });
        result.resources = encode(parser.parse(), options.load);
        result.ok = true;
    } catch (const CompileError& error) {
        result.diagnostic = diagnostic(error);
    }
    return result;
}

}  // namespace rc
