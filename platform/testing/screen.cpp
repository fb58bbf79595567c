// The test screen: input given as a person gives it (each key press with the text it types,
// modifiers held across a chord), and the pixels and windows a person sees.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "backends/headless/headless_backend.h"
#include "core/core_internal.h"
#include "core/window_manager.h"
#include "testing/platform_testing.h"
#include "testing/screen_state.h"

namespace plat::testing {
namespace {

std::set<UINT> g_held_keys;  // virtual keys down now

HeadlessBackend& headless() {
    ensure_platform_started();
    HeadlessBackend* h = headless_backend();
    if (!h) {
        reset_platform();
        h = headless_backend();
    }
    return *h;
}

bool held(UINT vk) {
    return g_held_keys.count(vk) != 0;
}
bool shift_held() {
    return held(VK_SHIFT) || held(VK_LSHIFT) || held(VK_RSHIFT);
}
bool command_held() {
    return held(VK_CONTROL) || held(VK_LCONTROL) || held(VK_RCONTROL) || held(VK_MENU) || held(VK_LMENU) ||
           held(VK_RMENU);
}

bool is_extended(UINT vk) {
    switch (vk) {
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
        case VK_HOME:
        case VK_END:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_INSERT:
        case VK_DELETE:
        case VK_RCONTROL:
        case VK_RMENU:
        case VK_DIVIDE:
            return true;
        default:
            return false;
    }
}

struct Punctuation {
    char plain;
    char shifted;
    UINT vk;
};

// The US layout's punctuation keys.
constexpr Punctuation kPunctuation[] = {
    {';', ':', VK_OEM_1},      {'=', '+', VK_OEM_PLUS}, {',', '<', VK_OEM_COMMA}, {'-', '_', VK_OEM_MINUS},
    {'.', '>', VK_OEM_PERIOD}, {'/', '?', VK_OEM_2},    {'`', '~', VK_OEM_3},     {'[', '{', VK_OEM_4},
    {'\\', '|', VK_OEM_5},     {']', '}', VK_OEM_6},    {'\'', '"', VK_OEM_7},
};
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

// The text a key types with the modifiers held now.
std::string default_text(UINT vk) {
    if (command_held()) return {};
    bool shift = shift_held();
    if (vk >= 'A' && vk <= 'Z') return std::string(1, static_cast<char>(shift ? vk : vk - 'A' + 'a'));
    if (vk >= '0' && vk <= '9') return std::string(1, shift ? kShiftedDigits[vk - '0'] : static_cast<char>(vk));
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return std::string(1, static_cast<char>('0' + vk - VK_NUMPAD0));
    if (vk == VK_SPACE) return " ";
    for (const Punctuation& p : kPunctuation) {
        if (p.vk == vk) return std::string(1, shift ? p.shifted : p.plain);
    }
    return {};
}

struct KeyForChar {
    UINT vk;
    bool shift;
};

KeyForChar key_for_char(char32_t c) {
    if (c >= 'a' && c <= 'z') return {static_cast<UINT>(c - 'a' + 'A'), false};
    if (c >= 'A' && c <= 'Z') return {static_cast<UINT>(c), true};
    if (c >= '0' && c <= '9') return {static_cast<UINT>(c), false};
    if (c == ' ') return {VK_SPACE, false};
    if (c == '\n' || c == '\r') return {VK_RETURN, false};
    if (c == '\t') return {VK_TAB, false};
    for (int d = 0; d < 10; ++d) {
        if (c == static_cast<char32_t>(kShiftedDigits[d])) return {static_cast<UINT>('0' + d), true};
    }
    for (const Punctuation& p : kPunctuation) {
        if (c == static_cast<char32_t>(p.plain)) return {p.vk, false};
        if (c == static_cast<char32_t>(p.shifted)) return {p.vk, true};
    }
    return {VK_PACKET, false};
}

// Splits UTF-8 into characters, each with its bytes.
std::vector<std::pair<char32_t, std::string>> characters(const char* utf8) {
    std::vector<std::pair<char32_t, std::string>> out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8); *p;) {
        int length = *p < 0x80 ? 1 : (*p >> 5) == 0x6 ? 2 : (*p >> 4) == 0xE ? 3 : 4;
        char32_t c = length == 1 ? *p : (*p & (0x7F >> length));
        std::string bytes(1, static_cast<char>(*p++));
        for (int i = 1; i < length && *p; ++i, ++p) {
            c = (c << 6) | (*p & 0x3F);
            bytes.push_back(static_cast<char>(*p));
        }
        out.emplace_back(c, bytes);
    }
    return out;
}

void send_key(EventType type, UINT vk, std::string text) {
    Event e;
    e.type = type;
    e.vk = vk;
    e.extended = is_extended(vk);
    e.repeat = type == EventType::KeyDown && held(vk);
    e.text = std::move(text);
    headless().inject(e);
}

void send_pointer(EventType type, int button, int wheel = 0) {
    Event e;
    e.type = type;
    POINT p = headless().pointer_position();
    e.x = p.x;
    e.y = p.y;
    e.button = static_cast<MouseButton>(button);
    e.wheel = wheel;
    headless().inject(e);
}

}  // namespace

void reset_screen_state() {
    g_held_keys.clear();
}

void Screen::move_mouse(int x, int y) {
    Event e;
    e.type = EventType::MouseMove;
    e.x = x;
    e.y = y;
    headless().inject(e);
}

void Screen::press(int button) {
    send_pointer(EventType::MouseDown, button);
}
void Screen::release(int button) {
    send_pointer(EventType::MouseUp, button);
}

void Screen::click(int x, int y, int button) {
    move_mouse(x, y);
    press(button);
    release(button);
}

void Screen::double_click(int x, int y) {
    click(x, y);
    click(x, y);
}

void Screen::wheel(int notches) {
    send_pointer(EventType::MouseWheel, 0, notches);
}

void Screen::key_down(UINT vk, const char* text) {
    send_key(EventType::KeyDown, vk, text ? std::string(text) : default_text(vk));
    g_held_keys.insert(vk);
}

void Screen::key_up(UINT vk) {
    send_key(EventType::KeyUp, vk, {});
    g_held_keys.erase(vk);
}

void Screen::key_lost(UINT vk) {
    send_key(EventType::KeyLost, vk, {});
    g_held_keys.erase(vk);
}

void Screen::key(UINT vk, const char* text) {
    key_down(vk, text);
    key_up(vk);
}

void Screen::type(const char* utf8) {
    for (const auto& [c, bytes] : characters(utf8 ? utf8 : "")) {
        KeyForChar k = key_for_char(c);
        bool add_shift = k.shift && !shift_held();
        if (add_shift) key_down(VK_SHIFT);
        bool control = k.vk == VK_RETURN || k.vk == VK_TAB;
        key(k.vk, control ? "" : bytes.c_str());
        if (add_shift) key_up(VK_SHIFT);
    }
}

void Screen::chord(std::initializer_list<UINT> keys) {
    for (UINT vk : keys)
        key_down(vk);
    for (auto it = std::rbegin(keys); it != std::rend(keys); ++it)
        key_up(*it);
}

void Screen::end_session() {
    Event event;
    event.type = EventType::Quit;
    headless().inject(event);
}

void Screen::advance_time(uint32_t ms) {
    headless().advance_clock(ms);
}

COLORREF Screen::pixel(int x, int y) const {
    return headless().pixel(x, y);
}
POINT Screen::mouse() const {
    return headless().pointer_position();
}
SIZE Screen::size() const {
    return headless().screen_size();
}

size_t Screen::bells() const {
    return headless().bells();
}

HWND Screen::find_window(const char* title) const {
    for (Window* w : top_level_windows()) {
        if (w->visible() && title && w->text == title) return w->handle;
    }
    return nullptr;
}

RECT Screen::window_rect(HWND hwnd) const {
    RECT r{0, 0, 0, 0};
    GetWindowRect(hwnd, &r);
    return r;
}

void Screen::change_scale(double scale) {
    headless().change_scale(scale);
}

std::vector<COLORREF> Screen::pixels() const {
    std::vector<uint32_t> composed = headless().compose();
    std::vector<COLORREF> out(composed.size());
    std::transform(composed.begin(), composed.end(), out.begin(), colorref_from_pixel);
    return out;
}

RECT Screen::device_rect(HWND hwnd) const {
    Window* w = window_from_handle(hwnd);
    if (!w || w->parent || !w->surface_id) return RECT{0, 0, 0, 0};
    return headless().rect_of(w->surface_id);
}

bool Screen::save_png(const std::string& path) const {
    SIZE s = headless().screen_size();
    return save_png(path, RECT{0, 0, s.cx, s.cy});
}

bool Screen::save_png(const std::string& path, const RECT& area) const {
    HeadlessBackend& h = headless();
    SIZE s = h.screen_size();
    RECT clipped{std::max(area.left, LONG{0}), std::max(area.top, LONG{0}), std::min(area.right, s.cx),
                 std::min(area.bottom, s.cy)};
    if (clipped.right <= clipped.left || clipped.bottom <= clipped.top) return false;
    std::vector<uint32_t> screen_pixels = h.compose();
    int width = clipped.right - clipped.left;
    int height = clipped.bottom - clipped.top;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const uint32_t* source = screen_pixels.data() + static_cast<size_t>(clipped.top + y) * s.cx + clipped.left;
        // 0x00RRGGBB little-endian is B, G, R, 0 in memory; make the unused byte opaque alpha.
        for (int x = 0; x < width; ++x)
            pixels[static_cast<size_t>(y) * width + x] = source[x] | 0xFF000000u;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_BGRA;
    return png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr) != 0;
}

Screen& screen() {
    static Screen instance;
    return instance;
}

}  // namespace plat::testing
