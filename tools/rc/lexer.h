// Stage 1: turns source text into logical lines (comments removed, continuations joined) and a
// logical line into tokens.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "token.h"

namespace rc {

struct SourceLine {
    std::string text;
    int line = 0;  // first physical line it came from
};

// Removes comments (keeping line breaks, and leaving string literals alone) and joins lines that
// end in a backslash.
std::vector<SourceLine> split_logical_lines(std::string_view source);

// Tokenizes one logical line. Throws CompileError for an unterminated string, a malformed number
// or a character that starts no token.
std::vector<Token> lex_line(std::string_view text, const Location& where);

}  // namespace rc
