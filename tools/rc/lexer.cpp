#include "lexer.h"

#include <cctype>

namespace rc {
namespace {

bool is_ident_start(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool is_ident_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Copies a string literal (opening quote at text[i]) unchanged, so comment markers inside it
// survive. Returns the index after it (or the end of the line when it is unterminated; the lexer
// reports that).
size_t copy_string(std::string_view text, size_t i, std::string& out) {
    out += text[i++];
    while (i < text.size() && text[i] != '\n') {
        char c = text[i];
        out += c;
        ++i;
        if (c == '\\' && i < text.size() && text[i] != '\n') {
            out += text[i++];
        } else if (c == '"') {
            return i;
        }
    }
    return i;
}

// Replaces comments by a space (block comments keep their line breaks).
std::string strip_comments(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '"') {
            i = copy_string(text, i, out);
        } else if (text.substr(i, 2) == "//") {
            while (i < text.size() && text[i] != '\n')
                ++i;
        } else if (text.substr(i, 2) == "/*") {
            size_t end = text.find("*/", i + 2);
            size_t stop = end == std::string_view::npos ? text.size() : end + 2;
            for (size_t k = i; k < stop; ++k)
                out += text[k] == '\n' ? '\n' : ' ';
            i = stop;
        } else {
            out += text[i++];
        }
    }
    return out;
}

char decode_escape(char c) {
    switch (c) {
        case 'n':
            return '\n';
        case 't':
            return '\t';
        case 'r':
            return '\r';
        case 'a':
            return '\a';
        case '0':
            return '\0';
        default:
            return c;
    }
}

// Reads a string literal whose opening quote is at text[i]. A doubled quote stands for one quote.
Token lex_string(std::string_view text, size_t& i, const Location& where) {
    Token token{TokenKind::String, "", 0, where};
    ++i;
    while (true) {
        if (i >= text.size()) throw CompileError(where, "unterminated string");
        char c = text[i++];
        if (c == '"') {
            if (i < text.size() && text[i] == '"') {
                token.text += '"';
                ++i;
                continue;
            }
            return token;
        }
        if (c == '\\' && i < text.size()) {
            token.text += decode_escape(text[i++]);
            continue;
        }
        token.text += c;
    }
}

int digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decimal or hex (0x) numbers, optionally followed by L and U suffixes in any order.
Token lex_number(std::string_view text, size_t& i, const Location& where) {
    size_t start = i;
    int base = 10;
    if (text.substr(i, 2) == "0x" || text.substr(i, 2) == "0X") {
        base = 16;
        i += 2;
    }
    uint32_t value = 0;
    size_t digits = 0;
    while (i < text.size() && digit_value(text[i]) >= 0 && digit_value(text[i]) < base) {
        value = value * static_cast<uint32_t>(base) + static_cast<uint32_t>(digit_value(text[i++]));
        ++digits;
    }
    while (i < text.size() && std::string_view("lLuU").find(text[i]) != std::string_view::npos)
        ++i;
    if (digits == 0 || (i < text.size() && is_ident_char(text[i]))) {
        while (i < text.size() && is_ident_char(text[i]))
            ++i;
        throw CompileError(where, "malformed number '" + std::string(text.substr(start, i - start)) + "'");
    }
    return Token{TokenKind::Number, std::string(text.substr(start, i - start)), value, where};
}

Token lex_punct(std::string_view text, size_t& i, const Location& where) {
    static const char* const kPairs[] = {"||", "&&", "==", "!=", "<=", ">=", "<<", ">>", "##"};
    for (const char* pair : kPairs) {
        if (text.substr(i, 2) == pair) {
            i += 2;
            return Token{TokenKind::Punct, pair, 0, where};
        }
    }
    char c = text[i];
    if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7E) {
        throw CompileError(where, "unexpected character");
    }
    ++i;
    return Token{TokenKind::Punct, std::string(1, c), 0, where};
}

}  // namespace

std::vector<SourceLine> split_logical_lines(std::string_view source) {
    std::string text = strip_comments(source);
    std::vector<SourceLine> lines;
    SourceLine current;
    int line = 1;
    current.line = 1;
    size_t i = 0;
    while (i <= text.size()) {
        if (i == text.size() || text[i] == '\n') {
            bool continued = !current.text.empty() && current.text.back() == '\\';
            if (continued && i < text.size()) {
                current.text.pop_back();
            } else {
                lines.push_back(std::move(current));
                current = SourceLine{};
                current.line = line + 1;
            }
            ++line;
            ++i;
            continue;
        }
        if (text[i] != '\r') current.text += text[i];
        ++i;
    }
    return lines;
}

std::vector<Token> lex_line(std::string_view text, const Location& where) {
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == ' ' || c == '\t' || c == '\f' || c == '\v') {
            ++i;
        } else if ((c == 'L' || c == 'l') && i + 1 < text.size() && text[i + 1] == '"') {
            ++i;  // wide strings are stored as UTF-16 anyway
        } else if (c == '"') {
            tokens.push_back(lex_string(text, i, where));
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            tokens.push_back(lex_number(text, i, where));
        } else if (is_ident_start(c)) {
            size_t start = i;
            while (i < text.size() && is_ident_char(text[i]))
                ++i;
            tokens.push_back(Token{TokenKind::Identifier, std::string(text.substr(start, i - start)), 0, where});
        } else {
            tokens.push_back(lex_punct(text, i, where));
        }
    }
    return tokens;
}

}  // namespace rc
