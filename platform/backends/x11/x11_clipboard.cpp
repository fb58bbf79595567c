#include "backends/x11/x11_clipboard.h"

#include <cstring>

namespace plat::x11 {

std::string Clipboard::text() const {
    return owned_ ? text_ : std::string();
}

void Clipboard::set_text(const std::string& utf8, xcb_timestamp_t time) {
    text_ = utf8;
    owned_ = true;
    xcb_set_selection_owner(c_, owner_, atoms_.CLIPBOARD, time);
    xcb_flush(c_);
}

bool Clipboard::handle_event(const xcb_generic_event_t* event) {
    switch (event->response_type & 0x7F) {
        case XCB_SELECTION_REQUEST:
            answer(*reinterpret_cast<const xcb_selection_request_event_t*>(event));
            return true;
        case XCB_SELECTION_CLEAR: {
            const auto* e = reinterpret_cast<const xcb_selection_clear_event_t*>(event);
            if (e->selection == atoms_.CLIPBOARD) owned_ = false;
            return true;
        }
        case XCB_SELECTION_NOTIFY:
            return true;
        default:
            return false;
    }
}

bool Clipboard::convert(const xcb_selection_request_event_t& r, xcb_atom_t property) {
    if (r.selection != atoms_.CLIPBOARD || !owned_) return false;
    if (r.target == atoms_.TARGETS) {
        const xcb_atom_t targets[] = {atoms_.TARGETS, atoms_.UTF8_STRING, XCB_ATOM_STRING};
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, r.requestor, property, XCB_ATOM_ATOM, 32, 3, targets);
        return true;
    }
    if (r.target != atoms_.UTF8_STRING && r.target != XCB_ATOM_STRING) return false;
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, r.requestor, property, r.target, 8,
                        static_cast<uint32_t>(text_.size()), text_.data());
    return true;
}

// Old clients name no property; the answer then goes into the one named like the target.
void Clipboard::answer(const xcb_selection_request_event_t& r) {
    const xcb_atom_t property = r.property == XCB_ATOM_NONE ? r.target : r.property;
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = r.time;
    notify.requestor = r.requestor;
    notify.selection = r.selection;
    notify.target = r.target;
    notify.property = convert(r, property) ? property : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    char buffer[32];
    std::memcpy(buffer, &notify, sizeof notify);
    xcb_send_event(c_, 0, r.requestor, XCB_EVENT_MASK_NO_EVENT, buffer);
    xcb_flush(c_);
}

}  // namespace plat::x11
