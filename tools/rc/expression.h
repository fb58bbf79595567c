// Constant expressions over tokens, with C precedence. Used by #if and by the script parser.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "token.h"

namespace rc {

// Gives the value of an identifier that is left after macro expansion (or throws).
using IdentifierValue = std::function<int64_t(const Token&)>;

class ExpressionReader {
public:
    // Levels from loosest to tightest; a reader can stop above a level (the parser reads style
    // terms below `|` so that it can handle NOT between them).
    enum Level {
        LogicalOr,
        LogicalAnd,
        BitOr,
        BitXor,
        BitAnd,
        Equality,
        Relational,
        Shift,
        Additive,
        Multiplicative,
        Unary
    };

    ExpressionReader(const std::vector<Token>& tokens, size_t& pos, IdentifierValue identifier)
        : tokens_(tokens), pos_(pos), identifier_(std::move(identifier)) {}

    int64_t read(Level level = LogicalOr);

private:
    const Token& peek() const;
    bool accept(const char* punct);
    int64_t read_unary();
    int64_t read_primary();
    int64_t apply(Level level, const Token& op, int64_t lhs, int64_t rhs);

    const std::vector<Token>& tokens_;
    size_t& pos_;
    IdentifierValue identifier_;
    int depth_ = 0;
};

}  // namespace rc
