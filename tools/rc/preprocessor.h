// Stage 2: runs the directives (#include, #define, #undef, #if and friends) and expands
// object-like macros, producing the token stream the parser reads.
//
// Included headers (.h, .c) contribute only their directives: everything else in them is C that a
// resource script has no use for, as with the native tool.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "lexer.h"
#include "token.h"

namespace rc {

// Reads a file by path; nullopt when there is none. Tests and fuzzers pass buffers this way.
using FileLoader = std::function<std::optional<std::string>(const std::string& path)>;

struct PreprocessorOptions {
    std::vector<std::string> include_dirs;
    FileLoader load;
};

class Preprocessor {
public:
    explicit Preprocessor(PreprocessorOptions options);

    // Preprocesses the main script, whose text is given. The result ends with an End token.
    std::vector<Token> run(const std::string& path, const std::string& text);

    // Finds a file the way #include "name" would from the given file (used for ICON files too).
    std::optional<std::string> resolve(const std::string& name, const std::string& from, bool quoted) const;

private:
    struct Macro {
        bool function_like = false;
        std::string body;  // lexed when used, so a header's exotic macros cost nothing unless used
        Location where;
    };
    struct Conditional {
        bool enclosing_active = true;
        bool active = false;
        bool taken = false;  // some branch was already chosen
        bool seen_else = false;
        Location where;
    };

    void process_file(const std::string& path, const std::string& text, bool directives_only);
    void directive(const std::string& text, const Location& where, bool directives_only);
    void do_include(const std::string& rest, const Location& where, bool directives_only);
    void do_define(const std::string& rest, const Location& where);
    void do_conditional(const std::string& name, const std::string& rest, const Location& where);
    bool evaluate_condition(const std::string& rest, const Location& where);
    bool active() const;
    void expand(const std::vector<Token>& in, std::vector<Token>& out, std::set<std::string>& busy);
    std::vector<Token> macro_body(const Macro& macro, const Location& use);

    PreprocessorOptions options_;
    std::map<std::string, Macro> macros_;
    std::vector<Conditional> conditionals_;
    std::vector<Token> out_;
    std::set<std::string> once_;
    int depth_ = 0;
};

}  // namespace rc
