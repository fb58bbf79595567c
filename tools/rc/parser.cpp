#include "parser.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>

namespace rc {
namespace {

// Style bits the statements imply; the native tool has them built in, so no header is needed.
constexpr uint32_t kChildVisible = 0x40000000u | 0x10000000u;  // WS_CHILD | WS_VISIBLE
constexpr uint32_t kTabStop = 0x00010000u;
constexpr uint32_t kGroup = 0x00020000u;
constexpr uint32_t kBorder = 0x00800000u;
constexpr uint32_t kCaption = 0x00C00000u;
constexpr uint32_t kDefaultDialogStyle = 0x80000000u | kBorder | 0x00080000u;  // POPUP | BORDER | SYSMENU
constexpr uint32_t kSetFont = 0x40u;

enum Atom : uint16_t { Button = 0x80, Edit = 0x81, Static = 0x82, ListBox = 0x83, ScrollBar = 0x84, ComboBox = 0x85 };

// One row per control statement. `replaces` means an explicit style stands instead of the default
// (the combo box's CBS_SIMPLE would otherwise turn CBS_DROPDOWN into CBS_DROPDOWNLIST).
struct ControlKind {
    const char* keyword;
    uint16_t atom;
    uint32_t default_style;
    bool has_text;
    bool replaces;
};

const ControlKind kControls[] = {
    {"LTEXT", Static, 0x0000 | kGroup, true, false},         // SS_LEFT
    {"CTEXT", Static, 0x0001 | kGroup, true, false},         // SS_CENTER
    {"RTEXT", Static, 0x0002 | kGroup, true, false},         // SS_RIGHT
    {"ICON", Static, 0x0003, true, false},                   // SS_ICON
    {"PUSHBUTTON", Button, 0x0000 | kTabStop, true, false},  // BS_PUSHBUTTON
    {"DEFPUSHBUTTON", Button, 0x0001 | kTabStop, true, false},
    {"CHECKBOX", Button, 0x0002 | kTabStop, true, false},
    {"AUTOCHECKBOX", Button, 0x0003 | kTabStop, true, false},
    {"RADIOBUTTON", Button, 0x0004 | kTabStop, true, false},
    {"GROUPBOX", Button, 0x0007, true, false},
    {"EDITTEXT", Edit, 0x0000 | kBorder | kTabStop, false, false},  // ES_LEFT
    {"COMBOBOX", ComboBox, 0x0001 | kTabStop, false, true},         // CBS_SIMPLE
    {"LISTBOX", ListBox, 0x0001 | kBorder, false, false},           // LBS_NOTIFY
    {"SCROLLBAR", ScrollBar, 0x0000, false, false},                 // SBS_HORZ
};

const std::pair<const char*, uint16_t> kClassAtoms[] = {
    {"BUTTON", Button},   {"EDIT", Edit},           {"STATIC", Static},
    {"LISTBOX", ListBox}, {"SCROLLBAR", ScrollBar}, {"COMBOBOX", ComboBox},
};

const char* const kMemoryOptions[] = {"DISCARDABLE", "MOVEABLE", "FIXED", "PURE", "IMPURE", "PRELOAD", "LOADONCALL"};

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

const ControlKind* find_control(const Token& token) {
    if (token.kind != TokenKind::Identifier) return nullptr;
    std::string keyword = upper(token.text);
    for (const ControlKind& kind : kControls) {
        if (keyword == kind.keyword) return &kind;
    }
    return nullptr;
}

NameOrId class_name(const std::string& text) {
    for (const auto& [name, atom] : kClassAtoms) {
        if (upper(text) == name) return NameOrId{true, atom, ""};
    }
    return NameOrId{false, 0, text};
}

std::string describe(const Token& token) {
    if (token.kind == TokenKind::End) return "end of file";
    if (token.kind == TokenKind::String) return "string \"" + token.text + "\"";
    return "'" + token.text + "'";
}

}  // namespace

Parser::Parser(const std::vector<Token>& tokens, FileResolver resolve)
    : tokens_(tokens), resolve_(std::move(resolve)) {}

void Parser::fail(const std::string& message) const {
    throw CompileError(peek().where, message);
}

bool Parser::at_keyword(const char* keyword) const {
    return peek().kind == TokenKind::Identifier && upper(peek().text) == keyword;
}

bool Parser::accept_punct(const char* punct) {
    if (peek().kind != TokenKind::Punct || peek().text != punct) return false;
    next();
    return true;
}

void Parser::expect_comma() {
    if (!accept_punct(",")) fail("expected ',' before " + describe(peek()));
}

int64_t Parser::read_value(ExpressionReader::Level level) {
    ExpressionReader reader(tokens_, pos_, [](const Token& token) -> int64_t {
        throw CompileError(token.where, "unknown identifier '" + token.text + "'");
    });
    return reader.read(level);
}

// A style is terms joined by `|`; `NOT term` clears the term's bits from what came before,
// starting from the statement's default style.
uint32_t Parser::read_style(uint32_t base) {
    uint32_t style = base;
    do {
        bool clear = at_keyword("NOT");
        if (clear) next();
        uint32_t term = static_cast<uint32_t>(read_value(ExpressionReader::BitXor));
        style = clear ? (style & ~term) : (style | term);
    } while (accept_punct("|"));
    return style;
}

bool Parser::comma_follows() const {
    return peek().kind == TokenKind::Punct && peek().text == ",";
}

std::string Parser::read_string(const char* what) {
    if (peek().kind != TokenKind::String) fail(std::string("expected ") + what + ", found " + describe(peek()));
    return next().text;
}

NameOrId Parser::read_name() {
    if (peek().kind == TokenKind::String || peek().kind == TokenKind::Identifier) {
        return NameOrId{false, 0, upper(next().text)};
    }
    return NameOrId{true, static_cast<uint16_t>(read_value()), ""};
}

NameOrId Parser::read_text_or_ordinal() {
    if (peek().kind == TokenKind::String) return NameOrId{false, 0, next().text};
    return NameOrId{true, static_cast<uint16_t>(read_value()), ""};
}

int16_t Parser::read_coordinate() {
    return static_cast<int16_t>(read_value());
}

void Parser::read_coordinates(int16_t& a, int16_t& b) {
    a = read_coordinate();
    expect_comma();
    b = read_coordinate();
}

Script Parser::parse() {
    Script script;
    while (peek().kind != TokenKind::End)
        read_statement(script);
    return script;
}

void Parser::read_statement(Script& script) {
    if (at_keyword("LANGUAGE")) {
        next();
        return read_language(language_);
    }
    Location where = peek().where;
    NameOrId name = read_name();
    if (at_keyword("ICON")) return script.resources.push_back(read_icon(name, where));
    if (at_keyword("DIALOG")) return script.resources.push_back(read_dialog(name, where));
    if (at_keyword("DIALOGEX")) fail("DIALOGEX is not supported; use DIALOG");
    if (peek().kind == TokenKind::Identifier) fail("unknown keyword '" + peek().text + "'");
    fail("expected a resource type, found " + describe(peek()));
}

// LANGUAGE primary, sub: the language id is MAKELANGID(primary, sub).
void Parser::read_language(uint16_t& language) {
    uint32_t primary = static_cast<uint32_t>(read_value());
    expect_comma();
    uint32_t sub = static_cast<uint32_t>(read_value());
    language = static_cast<uint16_t>(((sub & 0x3F) << 10) | (primary & 0x3FF));
}

void Parser::skip_memory_options() {
    while (std::any_of(std::begin(kMemoryOptions), std::end(kMemoryOptions),
                       [&](const char* option) { return at_keyword(option); })) {
        next();
    }
}

ScriptResource Parser::read_icon(NameOrId name, const Location& where) {
    next();
    skip_memory_options();
    Location file_where = peek().where;
    std::string file = read_string("an icon file name");
    std::optional<std::string> path = resolve_(file, file_where.file);
    if (!path) throw CompileError(file_where, "cannot find icon file '" + file + "'");
    return ScriptResource{std::move(name), language_, where, IconResource{*path}};
}

ScriptResource Parser::read_dialog(NameOrId name, const Location& where) {
    next();
    skip_memory_options();
    DialogResource dialog;
    dialog.window_class = NameOrId{true, 0, ""};
    read_coordinates(dialog.x, dialog.y);
    expect_comma();
    read_coordinates(dialog.cx, dialog.cy);
    uint16_t language = language_;
    bool has_style = false;
    uint32_t style = 0;
    while (!at_keyword("BEGIN") && !(peek().kind == TokenKind::Punct && peek().text == "{")) {
        read_dialog_option(dialog, language, has_style, style);
    }
    next();
    dialog.style = (has_style ? style : kDefaultDialogStyle) | (dialog.has_font ? kSetFont : 0);
    if (dialog.has_caption) dialog.style |= kCaption;
    read_controls(dialog);
    return ScriptResource{std::move(name), language, where, std::move(dialog)};
}

void Parser::read_dialog_option(DialogResource& dialog, uint16_t& language, bool& has_style, uint32_t& style) {
    if (peek().kind != TokenKind::Identifier) fail("expected BEGIN, found " + describe(peek()));
    std::string keyword = upper(next().text);
    if (keyword == "STYLE") {
        style = read_style(0);
        has_style = true;
    } else if (keyword == "EXSTYLE") {
        dialog.ex_style = read_style(0);
    } else if (keyword == "CAPTION") {
        dialog.caption = read_string("a caption string");
        dialog.has_caption = true;
    } else if (keyword == "FONT") {
        dialog.point_size = static_cast<uint16_t>(read_value());
        expect_comma();
        dialog.face = read_string("a font face name");
        dialog.has_font = true;
    } else if (keyword == "CLASS") {
        dialog.window_class = peek().kind == TokenKind::String
                                  ? NameOrId{false, 0, next().text}
                                  : NameOrId{true, static_cast<uint16_t>(read_value()), ""};
    } else if (keyword == "MENU") {
        throw CompileError(tokens_[pos_ - 1].where, "MENU is not supported in a dialog");
    } else if (keyword == "LANGUAGE") {
        read_language(language);
    } else if (keyword == "CHARACTERISTICS" || keyword == "VERSION") {
        read_value();
    } else {
        throw CompileError(tokens_[pos_ - 1].where, "unknown keyword '" + tokens_[pos_ - 1].text + "'");
    }
}

void Parser::read_controls(DialogResource& dialog) {
    while (!at_keyword("END") && !(peek().kind == TokenKind::Punct && peek().text == "}")) {
        if (peek().kind == TokenKind::End) fail("missing END of the dialog");
        dialog.items.push_back(read_control());
    }
    next();
}

DialogItem Parser::read_control() {
    Location where = peek().where;
    if (at_keyword("CONTROL")) {
        next();
        return read_generic_control(where);
    }
    const ControlKind* kind = find_control(peek());
    if (!kind) {
        if (peek().kind == TokenKind::Identifier) fail("unknown keyword '" + peek().text + "'");
        fail("expected a control statement, found " + describe(peek()));
    }
    next();
    DialogItem item;
    item.where = where;
    item.window_class = NameOrId{true, kind->atom, ""};
    item.title = NameOrId{false, 0, ""};
    if (kind->has_text) {
        item.title = read_text_or_ordinal();
        expect_comma();
    }
    item.id = static_cast<uint16_t>(read_value());
    expect_comma();
    read_coordinates(item.x, item.y);
    bool is_icon = std::string_view(kind->keyword) == "ICON";
    // An ICON control may leave out its size; the dialog then sizes it from the icon.
    if (is_icon && !comma_follows()) {
        item.style = kChildVisible | kind->default_style;
        return item;
    }
    expect_comma();
    read_coordinates(item.cx, item.cy);
    uint32_t base = kChildVisible | kind->default_style;
    item.style = base;
    if (accept_punct(",")) item.style = read_style(kind->replaces ? kChildVisible : base);
    if (accept_punct(",")) item.ex_style = read_style(0);
    return item;
}

// CONTROL text, id, class, style, x, y, cx, cy [, exstyle]
DialogItem Parser::read_generic_control(const Location& where) {
    DialogItem item;
    item.where = where;
    item.title = read_text_or_ordinal();
    expect_comma();
    item.id = static_cast<uint16_t>(read_value());
    expect_comma();
    if (peek().kind == TokenKind::String) {
        item.window_class = class_name(next().text);
    } else if (peek().kind == TokenKind::Identifier && class_name(peek().text).is_id) {
        item.window_class = class_name(next().text);
    } else {
        fail("expected a window class, found " + describe(peek()));
    }
    expect_comma();
    item.style = read_style(kChildVisible);
    expect_comma();
    read_coordinates(item.x, item.y);
    expect_comma();
    read_coordinates(item.cx, item.cy);
    if (accept_punct(",")) item.ex_style = read_style(0);
    return item;
}

}  // namespace rc
