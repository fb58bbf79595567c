// The keyboard through xkbcommon: the keymap comes from the server when the first key arrives
// (and again whenever it changes), the modifier state from the server's XKB state events, and the
// Compose table only once the first dead or compose key is pressed.
#pragma once

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

#include <bitset>
#include <string>
#include <vector>

#include "backends/xkb_keys.h"

namespace plat::x11 {

using xkb::KeyIdentity;

class Keyboard {
public:
    Keyboard() = default;
    ~Keyboard();
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    // Sets up XKB on the connection (the extension must have been prefetched). False when the
    // server has no XKB.
    bool open(xcb_connection_t* connection);
    uint8_t event_base() const { return event_base_; }
    // An event of the XKB extension (the response type is event_base()).
    void handle_xkb_event(const xcb_generic_event_t* event);

    struct Press {
        KeyIdentity key;
        std::string text;  // UTF-8 the press types, empty when none
        bool repeat = false;
    };
    Press press(uint32_t keycode);
    KeyIdentity release(uint32_t keycode);
    // The keys held here that `keys` (the server's bitmap of pressed keycodes, 32 bytes) says are
    // up: they were let go while another client had the keyboard. They count as up from now on.
    std::vector<KeyIdentity> forget_released(const uint8_t* keys);

private:
    bool load_keymap();
    bool ensure_keymap();
    void select_events();
    std::string compose(xkb_keysym_t sym, std::string typed);
    bool ensure_compose();

    xcb_connection_t* connection_ = nullptr;
    uint8_t event_base_ = 0;
    int32_t device_ = -1;
    xkb_context* context_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* state_ = nullptr;
    xkb_compose_table* compose_table_ = nullptr;  // loaded on the first dead or compose key
    xkb_compose_state* compose_state_ = nullptr;
    bool compose_failed_ = false;
    bool keymap_failed_ = false;
    std::bitset<256> down_;  // keycodes held, to tell auto-repeat from a new press
};

}  // namespace plat::x11
