#include "backends/x11/x11_keyboard.h"

#include <xkbcommon/xkbcommon-x11.h>
#include "backends/x11/x11_xkb.h"

#include <clocale>
#include <cstdlib>

namespace plat::x11 {
namespace {

// The XKB events share one response type; the kind is in the second byte.
struct XkbAnyEvent {
    uint8_t response_type;
    uint8_t xkb_type;
    uint16_t sequence;
    xcb_timestamp_t time;
    uint8_t device_id;
};

const char* compose_locale() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return "C";
}

bool is_compose_start(xkb_keysym_t sym) {
    return sym == XKB_KEY_Multi_key || (sym >= XKB_KEY_dead_grave && sym <= XKB_KEY_dead_greek);
}

}  // namespace

Keyboard::~Keyboard() {
    xkb_compose_state_unref(compose_state_);
    xkb_compose_table_unref(compose_table_);
    xkb_state_unref(state_);
    xkb_keymap_unref(keymap_);
    xkb_context_unref(context_);
}

// Nothing here waits for the server: the extension's presence came with the other start-up
// answers, and the keymap is read when the first key arrives.
bool Keyboard::open(xcb_connection_t* connection) {
    connection_ = connection;
    const xcb_query_extension_reply_t* xkb = xcb_get_extension_data(connection, &xcb_xkb_id);
    if (!xkb || !xkb->present) return false;
    event_base_ = xkb->first_event;
    xcb_discard_reply(connection,
                      xcb_xkb_use_extension(connection, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION).sequence);
    select_events();
    // Auto-repeat then comes as presses without releases between them.
    xcb_discard_reply(connection, xcb_xkb_per_client_flags(connection, XCB_XKB_ID_USE_CORE_KBD,
                                                           XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT,
                                                           XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT, 0, 0, 0)
                                      .sequence);
    return true;
}

// The keymap and the current modifier state, read from the server on first use.
bool Keyboard::ensure_keymap() {
    if (state_) return true;
    if (keymap_failed_) return false;
    if (!context_) context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    device_ = xkb_x11_get_core_keyboard_device_id(connection_);
    keymap_failed_ = !context_ || device_ < 0 || !load_keymap();
    return !keymap_failed_;
}

bool Keyboard::load_keymap() {
    xkb_keymap* keymap = xkb_x11_keymap_new_from_device(context_, connection_, device_, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap) return false;
    xkb_state* state = xkb_x11_state_new_from_device(keymap, connection_, device_);
    if (!state) {
        xkb_keymap_unref(keymap);
        return false;
    }
    xkb_state_unref(state_);
    xkb_keymap_unref(keymap_);
    keymap_ = keymap;
    state_ = state;
    return true;
}

void Keyboard::select_events() {
    const uint16_t events =
        XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY | XCB_XKB_EVENT_TYPE_STATE_NOTIFY;
    const uint16_t map_parts = XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS | XCB_XKB_MAP_PART_MODIFIER_MAP |
                               XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS | XCB_XKB_MAP_PART_KEY_ACTIONS |
                               XCB_XKB_MAP_PART_VIRTUAL_MODS | XCB_XKB_MAP_PART_VIRTUAL_MOD_MAP;
    xcb_xkb_select_events(connection_, XCB_XKB_ID_USE_CORE_KBD, events, 0, events, map_parts, map_parts, nullptr);
}

// Before the keymap is first read there is nothing to update: reading it takes the state as well.
void Keyboard::handle_xkb_event(const xcb_generic_event_t* event) {
    const auto* any = reinterpret_cast<const XkbAnyEvent*>(event);
    if (!state_ || any->device_id != device_) return;
    switch (any->xkb_type) {
        case XCB_XKB_NEW_KEYBOARD_NOTIFY:
        case XCB_XKB_MAP_NOTIFY:
            load_keymap();
            return;
        case XCB_XKB_STATE_NOTIFY: {
            const auto* s = reinterpret_cast<const xcb_xkb_state_notify_event_t*>(event);
            xkb_state_update_mask(state_, s->baseMods, s->latchedMods, s->lockedMods, s->baseGroup, s->latchedGroup,
                                  s->lockedGroup);
            return;
        }
        default:
            return;
    }
}

bool Keyboard::ensure_compose() {
    if (compose_state_) return true;
    if (compose_failed_) return false;
    compose_table_ = xkb_compose_table_new_from_locale(context_, compose_locale(), XKB_COMPOSE_COMPILE_NO_FLAGS);
    if (compose_table_) compose_state_ = xkb_compose_state_new(compose_table_, XKB_COMPOSE_STATE_NO_FLAGS);
    compose_failed_ = compose_state_ == nullptr;
    return !compose_failed_;
}

// Feeds the key to the Compose state once a sequence has ever started: while a sequence is
// being typed nothing is typed, and its end types the composed text.
std::string Keyboard::compose(xkb_keysym_t sym, std::string typed) {
    if (!compose_state_ && !(is_compose_start(sym) && ensure_compose())) return typed;
    if (xkb_compose_state_feed(compose_state_, sym) != XKB_COMPOSE_FEED_ACCEPTED) return typed;
    switch (xkb_compose_state_get_status(compose_state_)) {
        case XKB_COMPOSE_COMPOSING:
            return {};
        case XKB_COMPOSE_COMPOSED: {
            char buffer[64];
            const int n = xkb_compose_state_get_utf8(compose_state_, buffer, sizeof buffer);
            xkb_compose_state_reset(compose_state_);
            return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
        }
        case XKB_COMPOSE_CANCELLED:
            xkb_compose_state_reset(compose_state_);
            return {};
        default:
            return typed;
    }
}

Keyboard::Press Keyboard::press(uint32_t keycode) {
    Press p;
    if (!ensure_keymap() || keycode >= down_.size()) return p;
    p.key = xkb::identify_key(state_, keycode);
    p.repeat = down_[keycode];
    down_[keycode] = true;
    const std::string typed = xkb::typed_utf8(state_, keycode);
    const xkb_keysym_t sym = xkb_state_key_get_one_sym(state_, keycode);
    p.text = xkb::key_text(p.key.vk, xkb::active_modifiers(state_), p.repeat ? typed : compose(sym, typed));
    return p;
}

KeyIdentity Keyboard::release(uint32_t keycode) {
    if (!ensure_keymap() || keycode >= down_.size()) return {};
    down_[keycode] = false;
    return xkb::identify_key(state_, keycode);
}

std::vector<KeyIdentity> Keyboard::forget_released(const uint8_t* keys) {
    std::vector<KeyIdentity> released;
    if (!state_) return released;
    for (uint32_t keycode = 0; keycode < down_.size(); ++keycode) {
        if (!down_[keycode] || (keys[keycode / 8] >> (keycode % 8)) & 1) continue;
        down_[keycode] = false;
        released.push_back(xkb::identify_key(state_, keycode));
    }
    return released;
}

}  // namespace plat::x11
