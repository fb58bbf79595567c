#include "expression.h"

#include <string>

namespace rc {
namespace {

constexpr int kMaxNesting = 200;

struct Operator {
    const char* text;
    ExpressionReader::Level level;
};

const Operator kBinary[] = {
    {"||", ExpressionReader::LogicalOr},     {"&&", ExpressionReader::LogicalAnd},
    {"|", ExpressionReader::BitOr},          {"^", ExpressionReader::BitXor},
    {"&", ExpressionReader::BitAnd},         {"==", ExpressionReader::Equality},
    {"!=", ExpressionReader::Equality},      {"<", ExpressionReader::Relational},
    {">", ExpressionReader::Relational},     {"<=", ExpressionReader::Relational},
    {">=", ExpressionReader::Relational},    {"<<", ExpressionReader::Shift},
    {">>", ExpressionReader::Shift},         {"+", ExpressionReader::Additive},
    {"-", ExpressionReader::Additive},       {"*", ExpressionReader::Multiplicative},
    {"/", ExpressionReader::Multiplicative}, {"%", ExpressionReader::Multiplicative},
};

bool is_operator_at(const Token& token, ExpressionReader::Level level) {
    if (token.kind != TokenKind::Punct) return false;
    for (const Operator& op : kBinary) {
        if (op.level == level && token.text == op.text) return true;
    }
    return false;
}

// Values are 32-bit as in the compiled resources; arithmetic wraps.
int64_t wrap(int64_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

}  // namespace

const Token& ExpressionReader::peek() const {
    static const Token kEnd{};
    return pos_ < tokens_.size() ? tokens_[pos_] : kEnd;
}

bool ExpressionReader::accept(const char* punct) {
    if (peek().kind != TokenKind::Punct || peek().text != punct) return false;
    ++pos_;
    return true;
}

int64_t ExpressionReader::read(Level level) {
    if (level == Unary) return read_unary();
    int64_t value = read(static_cast<Level>(level + 1));
    while (is_operator_at(peek(), level)) {
        Token op = tokens_[pos_++];
        value = apply(level, op, value, read(static_cast<Level>(level + 1)));
    }
    return value;
}

int64_t ExpressionReader::apply(Level level, const Token& op, int64_t lhs, int64_t rhs) {
    const std::string& t = op.text;
    if (t == "||") return lhs || rhs;
    if (t == "&&") return lhs && rhs;
    if (t == "|") return wrap(lhs | rhs);
    if (t == "^") return wrap(lhs ^ rhs);
    if (t == "&") return wrap(lhs & rhs);
    if (t == "==") return lhs == rhs;
    if (t == "!=") return lhs != rhs;
    if (t == "<") return lhs < rhs;
    if (t == ">") return lhs > rhs;
    if (t == "<=") return lhs <= rhs;
    if (t == ">=") return lhs >= rhs;
    // Shifts work on the 32-bit pattern, as the compiled values are 32-bit.
    if (t == "<<") return wrap(static_cast<uint32_t>(lhs) << (rhs & 31));
    if (t == ">>") return wrap(static_cast<uint32_t>(lhs) >> (rhs & 31));
    if (t == "+") return wrap(lhs + rhs);
    if (t == "-") return wrap(lhs - rhs);
    if (t == "*") return wrap(lhs * rhs);
    if (rhs == 0) throw CompileError(op.where, "division by zero");
    return t == "/" ? wrap(lhs / rhs) : wrap(lhs % rhs);
}

int64_t ExpressionReader::read_unary() {
    // Hostile input can nest without end; real scripts never come near this.
    struct DepthGuard {
        int& depth;
        explicit DepthGuard(int& d) : depth(++d) {}
        ~DepthGuard() { --depth; }
    } guard(depth_);
    if (depth_ > kMaxNesting) throw CompileError(peek().where, "expression nested too deeply");
    if (accept("-")) return wrap(-read_unary());
    if (accept("+")) return read_unary();
    if (accept("~")) return wrap(~read_unary());
    if (accept("!")) return !read_unary();
    return read_primary();
}

int64_t ExpressionReader::read_primary() {
    const Token& token = peek();
    if (token.kind == TokenKind::Number) {
        ++pos_;
        return wrap(token.value);
    }
    if (token.kind == TokenKind::Identifier) {
        ++pos_;
        return identifier_(token);
    }
    if (accept("(")) {
        int64_t value = read();
        if (!accept(")")) throw CompileError(peek().where.line ? peek().where : token.where, "expected ')'");
        return value;
    }
    Location where = token.kind == TokenKind::End && pos_ > 0 ? tokens_[pos_ - 1].where : token.where;
    std::string found = token.kind == TokenKind::End ? "end of line" : "'" + token.text + "'";
    throw CompileError(where, "expected a value, found " + found);
}

}  // namespace rc
