// The key tables. One row per key position (an evdev code) with its virtual key and PC scan
// code, one row per keysym that names a key by function, and the keypad's two faces.
#include "backends/x11/x11_keys.h"

#include <xkbcommon/xkbcommon-keysyms.h>

namespace plat::x11 {
namespace {

constexpr UINT kVkOem102 = 0xE2;  // the extra key between left Shift and Z on ISO keyboards
constexpr uint32_t kEvdevOffset = 8;

struct PositionRow {
    uint32_t evdev;
    UINT vk;
    UINT scan;
    bool extended;
};

// Positions whose virtual key does not depend on the layout's letters: the digit row, the
// punctuation keys (named after the US layout, as the native platform names them), and the rest.
constexpr PositionRow kPositions[] = {
    {1, VK_ESCAPE, 0x01, false},     {2, '1', 0x02, false},
    {3, '2', 0x03, false},           {4, '3', 0x04, false},
    {5, '4', 0x05, false},           {6, '5', 0x06, false},
    {7, '6', 0x07, false},           {8, '7', 0x08, false},
    {9, '8', 0x09, false},           {10, '9', 0x0A, false},
    {11, '0', 0x0B, false},          {12, VK_OEM_MINUS, 0x0C, false},
    {13, VK_OEM_PLUS, 0x0D, false},  {14, VK_BACK, 0x0E, false},
    {15, VK_TAB, 0x0F, false},       {16, 'Q', 0x10, false},
    {17, 'W', 0x11, false},          {18, 'E', 0x12, false},
    {19, 'R', 0x13, false},          {20, 'T', 0x14, false},
    {21, 'Y', 0x15, false},          {22, 'U', 0x16, false},
    {23, 'I', 0x17, false},          {24, 'O', 0x18, false},
    {25, 'P', 0x19, false},          {26, VK_OEM_4, 0x1A, false},
    {27, VK_OEM_6, 0x1B, false},     {28, VK_RETURN, 0x1C, false},
    {29, VK_CONTROL, 0x1D, false},   {30, 'A', 0x1E, false},
    {31, 'S', 0x1F, false},          {32, 'D', 0x20, false},
    {33, 'F', 0x21, false},          {34, 'G', 0x22, false},
    {35, 'H', 0x23, false},          {36, 'J', 0x24, false},
    {37, 'K', 0x25, false},          {38, 'L', 0x26, false},
    {39, VK_OEM_1, 0x27, false},     {40, VK_OEM_7, 0x28, false},
    {41, VK_OEM_3, 0x29, false},     {42, VK_SHIFT, 0x2A, false},
    {43, VK_OEM_5, 0x2B, false},     {44, 'Z', 0x2C, false},
    {45, 'X', 0x2D, false},          {46, 'C', 0x2E, false},
    {47, 'V', 0x2F, false},          {48, 'B', 0x30, false},
    {49, 'N', 0x31, false},          {50, 'M', 0x32, false},
    {51, VK_OEM_COMMA, 0x33, false}, {52, VK_OEM_PERIOD, 0x34, false},
    {53, VK_OEM_2, 0x35, false},     {54, VK_SHIFT, 0x36, false},
    {55, VK_MULTIPLY, 0x37, false},  {56, VK_MENU, 0x38, false},
    {57, VK_SPACE, 0x39, false},     {58, VK_CAPITAL, 0x3A, false},
    {59, VK_F1, 0x3B, false},        {60, VK_F2, 0x3C, false},
    {61, VK_F3, 0x3D, false},        {62, VK_F4, 0x3E, false},
    {63, VK_F5, 0x3F, false},        {64, VK_F6, 0x40, false},
    {65, VK_F7, 0x41, false},        {66, VK_F8, 0x42, false},
    {67, VK_F9, 0x43, false},        {68, VK_F10, 0x44, false},
    {69, VK_NUMLOCK, 0x45, true},    {70, VK_SCROLL, 0x46, false},
    {71, VK_NUMPAD7, 0x47, false},   {72, VK_NUMPAD8, 0x48, false},
    {73, VK_NUMPAD9, 0x49, false},   {74, VK_SUBTRACT, 0x4A, false},
    {75, VK_NUMPAD4, 0x4B, false},   {76, VK_NUMPAD5, 0x4C, false},
    {77, VK_NUMPAD6, 0x4D, false},   {78, VK_ADD, 0x4E, false},
    {79, VK_NUMPAD1, 0x4F, false},   {80, VK_NUMPAD2, 0x50, false},
    {81, VK_NUMPAD3, 0x51, false},   {82, VK_NUMPAD0, 0x52, false},
    {83, VK_DECIMAL, 0x53, false},   {86, kVkOem102, 0x56, false},
    {87, VK_F11, 0x57, false},       {88, VK_F12, 0x58, false},
    {96, VK_RETURN, 0x1C, true},     {97, VK_CONTROL, 0x1D, true},
    {98, VK_DIVIDE, 0x35, true},     {99, VK_SNAPSHOT, 0x37, true},
    {100, VK_MENU, 0x38, true},      {102, VK_HOME, 0x47, true},
    {103, VK_UP, 0x48, true},        {104, VK_PRIOR, 0x49, true},
    {105, VK_LEFT, 0x4B, true},      {106, VK_RIGHT, 0x4D, true},
    {107, VK_END, 0x4F, true},       {108, VK_DOWN, 0x50, true},
    {109, VK_NEXT, 0x51, true},      {110, VK_INSERT, 0x52, true},
    {111, VK_DELETE, 0x53, true},    {119, VK_PAUSE, 0x45, false},
    {125, VK_LWIN, 0x5B, true},      {126, VK_RWIN, 0x5C, true},
    {127, VK_APPS, 0x5D, true},
};

struct SymRow {
    uint32_t sym;
    UINT vk;
};

// The keypad's keys while Num Lock is off act as the navigation keys printed on them.
constexpr SymRow kKeypadSyms[] = {
    {XKB_KEY_KP_0, VK_NUMPAD0},     {XKB_KEY_KP_1, VK_NUMPAD1},       {XKB_KEY_KP_2, VK_NUMPAD2},
    {XKB_KEY_KP_3, VK_NUMPAD3},     {XKB_KEY_KP_4, VK_NUMPAD4},       {XKB_KEY_KP_5, VK_NUMPAD5},
    {XKB_KEY_KP_6, VK_NUMPAD6},     {XKB_KEY_KP_7, VK_NUMPAD7},       {XKB_KEY_KP_8, VK_NUMPAD8},
    {XKB_KEY_KP_9, VK_NUMPAD9},     {XKB_KEY_KP_Decimal, VK_DECIMAL}, {XKB_KEY_KP_Separator, VK_DECIMAL},
    {XKB_KEY_KP_Insert, VK_INSERT}, {XKB_KEY_KP_End, VK_END},         {XKB_KEY_KP_Down, VK_DOWN},
    {XKB_KEY_KP_Next, VK_NEXT},     {XKB_KEY_KP_Left, VK_LEFT},       {XKB_KEY_KP_Begin, VK_CLEAR},
    {XKB_KEY_KP_Right, VK_RIGHT},   {XKB_KEY_KP_Home, VK_HOME},       {XKB_KEY_KP_Up, VK_UP},
    {XKB_KEY_KP_Prior, VK_PRIOR},   {XKB_KEY_KP_Delete, VK_DELETE},
};

// Keys known by their function wherever the layout or a remapping put them.
constexpr SymRow kFunctionSyms[] = {
    {XKB_KEY_Return, VK_RETURN},
    {XKB_KEY_Escape, VK_ESCAPE},
    {XKB_KEY_BackSpace, VK_BACK},
    {XKB_KEY_Tab, VK_TAB},
    {XKB_KEY_ISO_Left_Tab, VK_TAB},
    {XKB_KEY_space, VK_SPACE},
    {XKB_KEY_Home, VK_HOME},
    {XKB_KEY_End, VK_END},
    {XKB_KEY_Left, VK_LEFT},
    {XKB_KEY_Right, VK_RIGHT},
    {XKB_KEY_Up, VK_UP},
    {XKB_KEY_Down, VK_DOWN},
    {XKB_KEY_Prior, VK_PRIOR},
    {XKB_KEY_Next, VK_NEXT},
    {XKB_KEY_Insert, VK_INSERT},
    {XKB_KEY_Delete, VK_DELETE},
    {XKB_KEY_Shift_L, VK_SHIFT},
    {XKB_KEY_Shift_R, VK_SHIFT},
    {XKB_KEY_Control_L, VK_CONTROL},
    {XKB_KEY_Control_R, VK_CONTROL},
    {XKB_KEY_Alt_L, VK_MENU},
    {XKB_KEY_Alt_R, VK_MENU},
    {XKB_KEY_ISO_Level3_Shift, VK_MENU},
    {XKB_KEY_F1, VK_F1},
    {XKB_KEY_F2, VK_F2},
    {XKB_KEY_F3, VK_F3},
    {XKB_KEY_F4, VK_F4},
    {XKB_KEY_F5, VK_F5},
    {XKB_KEY_F6, VK_F6},
    {XKB_KEY_F7, VK_F7},
    {XKB_KEY_F8, VK_F8},
    {XKB_KEY_F9, VK_F9},
    {XKB_KEY_F10, VK_F10},
    {XKB_KEY_F11, VK_F11},
    {XKB_KEY_F12, VK_F12},
    {XKB_KEY_Menu, VK_APPS},
};

// Punctuation a layout puts on a US letter position (AZERTY's comma where US has M).
constexpr SymRow kPunctuationSyms[] = {
    {XKB_KEY_comma, VK_OEM_COMMA}, {XKB_KEY_period, VK_OEM_PERIOD}, {XKB_KEY_minus, VK_OEM_MINUS},
    {XKB_KEY_equal, VK_OEM_PLUS},  {XKB_KEY_semicolon, VK_OEM_1},   {XKB_KEY_slash, VK_OEM_2},
};

const PositionRow* find_position(uint32_t keycode) {
    if (keycode < kEvdevOffset) return nullptr;
    for (const PositionRow& row : kPositions) {
        if (row.evdev == keycode - kEvdevOffset) return &row;
    }
    return nullptr;
}

UINT find_sym(const SymRow* rows, size_t count, uint32_t sym) {
    for (size_t i = 0; i < count; ++i) {
        if (rows[i].sym == sym) return rows[i].vk;
    }
    return 0;
}

UINT letter_vk(uint32_t sym) {
    if (sym >= XKB_KEY_a && sym <= XKB_KEY_z) return 'A' + (sym - XKB_KEY_a);
    if (sym >= XKB_KEY_A && sym <= XKB_KEY_Z) return 'A' + (sym - XKB_KEY_A);
    return 0;
}

bool is_letter_vk(UINT vk) {
    return vk >= 'A' && vk <= 'Z';
}

// A key the position table does not know (a spare keycode a tool remapped) still has a function.
KeyIdentity identity_by_sym(uint32_t sym) {
    if (UINT vk = letter_vk(sym)) return KeyIdentity{vk, 0, false};
    if (sym >= XKB_KEY_0 && sym <= XKB_KEY_9) return KeyIdentity{static_cast<UINT>('0' + (sym - XKB_KEY_0)), 0, false};
    return KeyIdentity{find_sym(kFunctionSyms, std::size(kFunctionSyms), sym), 0, false};
}

struct ControlRow {
    UINT vk;
    char plain;      // typed without Ctrl
    char with_ctrl;  // typed with Ctrl; 0 for nothing
};

constexpr ControlRow kControlKeys[] = {
    {VK_RETURN, '\r', '\n'},
    {VK_BACK, '\b', 0x7F},
    {VK_TAB, '\t', 0},
    {VK_ESCAPE, 0x1B, 0x1B},
};

bool is_printable(const std::string& utf8) {
    if (utf8.empty()) return false;
    const auto first = static_cast<unsigned char>(utf8[0]);
    return first >= 0x20 && first != 0x7F;
}

}  // namespace

KeyIdentity translate_key(uint32_t keycode, uint32_t base_sym, uint32_t sym) {
    const PositionRow* row = find_position(keycode);
    if (!row) return identity_by_sym(sym);
    KeyIdentity key{row->vk, row->scan, row->extended};
    if (UINT keypad = find_sym(kKeypadSyms, std::size(kKeypadSyms), sym)) key.vk = keypad;
    const UINT letter = letter_vk(base_sym);
    // A layout moves letters between letter positions (QWERTZ's Z sits where QWERTY has Y), and
    // may put one where US has punctuation (AZERTY's M).
    if (letter) key.vk = letter;
    if (!letter && is_letter_vk(row->vk)) {
        if (UINT punctuation = find_sym(kPunctuationSyms, std::size(kPunctuationSyms), base_sym)) key.vk = punctuation;
    }
    return key;
}

std::string key_text(UINT vk, Modifiers mods, const std::string& typed) {
    // Ctrl with Alt is AltGr on many layouts, which types ordinary characters.
    if (mods.ctrl && mods.alt) return is_printable(typed) ? typed : std::string();
    if (mods.ctrl && is_letter_vk(vk)) return std::string(1, static_cast<char>(vk - 'A' + 1));
    for (const ControlRow& row : kControlKeys) {
        if (row.vk != vk) continue;
        const char c = mods.ctrl ? row.with_ctrl : row.plain;
        return c ? std::string(1, c) : std::string();
    }
    if (mods.ctrl) return {};
    return is_printable(typed) ? typed : std::string();
}

MouseButton translate_button(uint8_t detail) {
    switch (detail) {
        case 1:
            return MouseButton::Left;
        case 2:
            return MouseButton::Middle;
        case 3:
            return MouseButton::Right;
        default:
            return MouseButton::None;
    }
}

int wheel_notches(uint8_t detail) {
    if (detail == 4) return 1;
    if (detail == 5) return -1;
    return 0;
}

}  // namespace plat::x11
