// The clipboard: the backend's hidden owner window owns CLIPBOARD while the program's text is
// on it, and answers other clients' requests for it (TARGETS, UTF8_STRING, STRING). The event
// loop hands every selection event to handle_event().
#pragma once

#include <xcb/xcb.h>

#include <string>

#include "backends/x11/x11_atoms.h"

namespace plat::x11 {

class Clipboard {
public:
    Clipboard(xcb_connection_t* c, const Atoms& atoms, xcb_window_t owner) : c_(c), atoms_(atoms), owner_(owner) {}

    // The clipboard's text (UTF-8): the program's own while it owns the clipboard.
    std::string text() const;
    // Puts the text on the clipboard; `time` is the server time of the user action behind it.
    void set_text(const std::string& utf8, xcb_timestamp_t time);
    // True when the event was a selection event and is handled.
    bool handle_event(const xcb_generic_event_t* event);

private:
    void answer(const xcb_selection_request_event_t& request);
    bool convert(const xcb_selection_request_event_t& request, xcb_atom_t property);

    xcb_connection_t* c_;
    const Atoms& atoms_;
    xcb_window_t owner_;
    std::string text_;    // the program's text, UTF-8
    bool owned_ = false;  // until another client takes the clipboard
};

}  // namespace plat::x11
