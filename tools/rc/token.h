// Tokens shared by the stages of the resource compiler. Every token remembers where it was read,
// so any stage can report `file:line: message`.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace rc {

struct Location {
    std::string file;
    int line = 0;
};

enum class TokenKind { Identifier, Number, String, Punct, End };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;    // identifier name, punctuator, or the decoded string contents
    uint32_t value = 0;  // numbers only
    Location where;
};

// Thrown by every stage; the driver turns it into one diagnostic line and exit code 1.
class CompileError : public std::runtime_error {
public:
    CompileError(Location where, const std::string& message) : std::runtime_error(message), where_(std::move(where)) {}
    const Location& where() const { return where_; }

private:
    Location where_;
};

}  // namespace rc
