// Stage 3: reads the preprocessed tokens into a Script, applying the default styles each
// statement implies.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "expression.h"
#include "script.h"
#include "token.h"

namespace rc {

// Finds a file named by the script (an ICON's .ico) relative to the file that names it.
using FileResolver = std::function<std::optional<std::string>(const std::string& name, const std::string& from)>;

class Parser {
public:
    Parser(const std::vector<Token>& tokens, FileResolver resolve);
    Script parse();

private:
    struct StyleTerms;

    const Token& peek() const { return tokens_[pos_]; }
    const Token& next() { return tokens_[pos_ < tokens_.size() - 1 ? pos_++ : pos_]; }
    bool at_keyword(const char* keyword) const;
    bool accept_punct(const char* punct);
    void expect_comma();
    [[noreturn]] void fail(const std::string& message) const;

    int64_t read_value(ExpressionReader::Level level = ExpressionReader::LogicalOr);
    uint32_t read_style(uint32_t base);
    bool comma_follows() const;
    std::string read_string(const char* what);
    NameOrId read_name();
    NameOrId read_text_or_ordinal();
    int16_t read_coordinate();
    // "a, b": two coordinates, a position or a size.
    void read_coordinates(int16_t& a, int16_t& b);

    void read_statement(Script& script);
    void read_language(uint16_t& language);
    void skip_memory_options();
    ScriptResource read_icon(NameOrId name, const Location& where);
    ScriptResource read_dialog(NameOrId name, const Location& where);
    void read_dialog_option(DialogResource& dialog, uint16_t& language, bool& has_style, uint32_t& style);
    void read_controls(DialogResource& dialog);
    DialogItem read_control();
    DialogItem read_generic_control(const Location& where);

    const std::vector<Token>& tokens_;
    FileResolver resolve_;
    size_t pos_ = 0;
    uint16_t language_ = 0x0409;
};

}  // namespace rc
