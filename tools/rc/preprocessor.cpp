#include "preprocessor.h"

#include <cctype>

#include "expression.h"

namespace rc {
namespace {

constexpr int kMaxIncludeDepth = 32;
constexpr size_t kMaxTokens = 1u << 20;  // stops runaway macro expansion on hostile input
constexpr size_t kMaxMacroDepth = 200;

std::string trim(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return "";
    size_t end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

// Splits "name rest" at the end of the leading identifier.
std::pair<std::string, std::string> split_word(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_'))
        ++i;
    return {text.substr(0, i), trim(text.substr(i))};
}

std::string directory_of(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

std::string join_path(const std::string& dir, const std::string& name) {
    if (dir.empty() || name.starts_with('/')) return name;
    return dir + "/" + name;
}

bool is_header(const std::string& path) {
    return path.ends_with(".h") || path.ends_with(".H") || path.ends_with(".c") || path.ends_with(".C");
}

}  // namespace

Preprocessor::Preprocessor(PreprocessorOptions options) : options_(std::move(options)) {
    // What the native tool knows without any header.
    const std::pair<const char*, const char*> predefined[] = {
        {"RC_INVOKED", "1"},         {"LANG_NEUTRAL", "0x00"},    {"LANG_ENGLISH", "0x09"},
        {"SUBLANG_NEUTRAL", "0x00"}, {"SUBLANG_DEFAULT", "0x01"}, {"SUBLANG_ENGLISH_US", "0x01"},
    };
    for (const auto& [name, body] : predefined)
        macros_[name] = Macro{false, body, {"<built-in>", 0}};
}

std::optional<std::string> Preprocessor::resolve(const std::string& name, const std::string& from, bool quoted) const {
    std::vector<std::string> candidates;
    if (quoted) candidates.push_back(join_path(directory_of(from), name));
    for (const std::string& dir : options_.include_dirs)
        candidates.push_back(join_path(dir, name));
    for (const std::string& path : candidates) {
        if (options_.load(path)) return path;
    }
    return std::nullopt;
}

std::vector<Token> Preprocessor::run(const std::string& path, const std::string& text) {
    out_.clear();
    process_file(path, text, false);
    Location end_where = out_.empty() ? Location{path, 1} : out_.back().where;
    out_.push_back(Token{TokenKind::End, "", 0, end_where});
    return std::move(out_);
}

bool Preprocessor::active() const {
    return conditionals_.empty() || conditionals_.back().active;
}

void Preprocessor::process_file(const std::string& path, const std::string& text, bool directives_only) {
    size_t open_conditionals = conditionals_.size();
    for (const SourceLine& line : split_logical_lines(text)) {
        Location where{path, line.line};
        std::string content = trim(line.text);
        if (content.starts_with('#')) {
            directive(trim(content.substr(1)), where, directives_only);
            continue;
        }
        if (directives_only || !active() || content.empty()) continue;
        std::set<std::string> busy;
        expand(lex_line(content, where), out_, busy);
    }
    if (conditionals_.size() > open_conditionals) {
        throw CompileError(conditionals_.back().where, "#if without #endif");
    }
}

void Preprocessor::directive(const std::string& text, const Location& where, bool directives_only) {
    auto [name, rest] = split_word(text);
    if (name == "if" || name == "ifdef" || name == "ifndef" || name == "elif" || name == "else" || name == "endif") {
        do_conditional(name, rest, where);
        return;
    }
    if (!active() || name.empty()) return;
    if (name == "include") return do_include(rest, where, directives_only);
    if (name == "define") return do_define(rest, where);
    if (name == "undef") {
        macros_.erase(split_word(rest).first);
        return;
    }
    if (name == "pragma") {
        if (split_word(rest).first == "once") once_.insert(where.file);
        return;
    }
    if (name == "error") throw CompileError(where, "#error " + rest);
    if (name == "line" || name == "warning") return;
    throw CompileError(where, "unknown directive '#" + name + "'");
}

void Preprocessor::do_include(const std::string& rest, const Location& where, bool directives_only) {
    if (rest.size() < 2) throw CompileError(where, "#include needs a file name");
    char open = rest[0];
    char close = open == '"' ? '"' : open == '<' ? '>' : '\0';
    size_t end = close ? rest.find(close, 1) : std::string::npos;
    if (end == std::string::npos) throw CompileError(where, "malformed #include");
    std::string name = rest.substr(1, end - 1);
    std::optional<std::string> path = resolve(name, where.file, open == '"');
    if (!path) {
        // The C headers a platform header pulls in (<stddef.h>, ...) define nothing a script uses.
        if (directives_only && open == '<') return;
        throw CompileError(where, "cannot open include file '" + name + "'");
    }
    if (once_.count(*path)) return;
    if (depth_ >= kMaxIncludeDepth) throw CompileError(where, "#include nested too deeply");
    ++depth_;
    process_file(*path, *options_.load(*path), directives_only || is_header(*path));
    --depth_;
}

void Preprocessor::do_define(const std::string& rest, const Location& where) {
    auto [name, body] = split_word(rest);
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) {
        throw CompileError(where, "#define needs a macro name");
    }
    // A parenthesis right after the name makes a function-like macro.
    size_t after = rest.find(name) + name.size();
    bool function_like = after < rest.size() && rest[after] == '(';
    macros_[name] = Macro{function_like, body, where};
}

void Preprocessor::do_conditional(const std::string& name, const std::string& rest, const Location& where) {
    if (name == "if" || name == "ifdef" || name == "ifndef") {
        Conditional c{active(), false, false, false, where};
        if (c.enclosing_active) {
            bool value = name == "if" ? evaluate_condition(rest, where)
                                      : (macros_.count(split_word(rest).first) > 0) == (name == "ifdef");
            c.active = c.taken = value;
        }
        conditionals_.push_back(c);
        return;
    }
    if (conditionals_.empty()) throw CompileError(where, "#" + name + " without #if");
    Conditional& c = conditionals_.back();
    if (name == "endif") {
        conditionals_.pop_back();
        return;
    }
    if (c.seen_else) throw CompileError(where, "#" + name + " after #else");
    bool value = name == "else" || (c.enclosing_active && !c.taken && evaluate_condition(rest, where));
    c.seen_else = name == "else";
    c.active = c.enclosing_active && !c.taken && value;
    c.taken = c.taken || c.active;
}

bool Preprocessor::evaluate_condition(const std::string& rest, const Location& where) {
    std::vector<Token> raw = lex_line(rest, where);
    if (raw.empty()) throw CompileError(where, "expected a value after #if");
    std::vector<Token> resolved;
    // `defined NAME` and `defined(NAME)` are answered before macros are expanded.
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i].kind != TokenKind::Identifier || raw[i].text != "defined") {
            resolved.push_back(raw[i]);
            continue;
        }
        bool paren = i + 1 < raw.size() && raw[i + 1].text == "(";
        size_t name_at = i + (paren ? 2 : 1);
        if (name_at >= raw.size() || raw[name_at].kind != TokenKind::Identifier ||
            (paren && (name_at + 1 >= raw.size() || raw[name_at + 1].text != ")"))) {
            throw CompileError(where, "malformed 'defined'");
        }
        resolved.push_back(Token{TokenKind::Number, "", macros_.count(raw[name_at].text) ? 1u : 0u, where});
        i = name_at + (paren ? 1 : 0);
    }
    std::vector<Token> expanded;
    std::set<std::string> busy;
    expand(resolved, expanded, busy);
    size_t pos = 0;
    ExpressionReader reader(expanded, pos, [](const Token&) { return int64_t{0}; });
    int64_t value = reader.read();
    if (pos != expanded.size()) throw CompileError(where, "unexpected '" + expanded[pos].text + "' in #if");
    return value != 0;
}

std::vector<Token> Preprocessor::macro_body(const Macro& macro, const Location& use) {
    std::vector<Token> tokens = lex_line(macro.body, use);
    for (Token& token : tokens)
        token.where = use;  // errors point at the use, where the author looks
    return tokens;
}

void Preprocessor::expand(const std::vector<Token>& in, std::vector<Token>& out, std::set<std::string>& busy) {
    for (size_t i = 0; i < in.size(); ++i) {
        const Token& token = in[i];
        auto found = token.kind == TokenKind::Identifier ? macros_.find(token.text) : macros_.end();
        if (found == macros_.end() || busy.count(token.text)) {
            if (out.size() >= kMaxTokens) throw CompileError(token.where, "macro expansion too large");
            out.push_back(token);
            continue;
        }
        if (found->second.function_like) {
            throw CompileError(token.where, "function-like macro '" + token.text + "' is not supported");
        }
        if (busy.size() >= kMaxMacroDepth) throw CompileError(token.where, "macros nested too deeply");
        busy.insert(token.text);
        expand(macro_body(found->second, token.where), out, busy);
        busy.erase(token.text);
    }
}

}  // namespace rc
