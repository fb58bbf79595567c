// Another program that takes a selection (CLIPBOARD or PRIMARY) and answers for it the way copy
// tools do, until its time is up, another client takes the selection, or, to leave a paste
// without its owner, after a given number of parts of a transfer in parts (INCR).
//
//   e2e_selection_owner DISPLAY SELECTION SIZE CONTENT LIFETIME_MS PARTS
//     SELECTION  CLIPBOARD or PRIMARY
//     SIZE       bytes of text
//     CONTENT    digits (ASCII digits), utf8 (valid text outside ASCII), or invalid (malformed
//                UTF-8 mixed with NUL bytes, line breaks and digits)
//     PARTS      0: every transfer completes; N: exits abruptly once N parts have gone
//
// It exits 0 in every case; 2 when the arguments or the display are wrong.
#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "driver/xcb_reply.h"

namespace {

constexpr size_t kChunk = size_t{64} * 1024;  // larger answers go in parts of this size

using e2e::EventPtr;
using e2e::intern;

// The pieces repeat until the text has `size` bytes; a piece may be cut at the end, which leaves
// a truncated sequence there too.
std::string make_text(size_t size, const std::string& content) {
    std::vector<std::string> pieces;
    if (content == "digits") pieces = {"1", "23", "456", "7", "89", "0"};
    if (content == "utf8") pieces = {"\xC3\xA9", "\xE2\x82\xAC", "7", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80", "\xC3\x9F"};
    if (content == "invalid")
        pieces = {"\xC0\x80",           "4",        "\xFF", "\x80",     "\xED\xA0\x80",
                  std::string(1, '\0'), "\xE2\x82", "\r\n", "\xF8\x88", "9"};
    std::string text;
    for (size_t i = 0; !pieces.empty() && text.size() < size; ++i)
        text += pieces[i % pieces.size()];
    text.resize(std::min(text.size(), size));
    return text;
}

struct Transfer {
    xcb_window_t requestor;
    xcb_atom_t property, type;
    size_t sent = 0;
};

class Owner {
public:
    Owner(xcb_connection_t* c, xcb_atom_t selection, std::string text, int parts_before_exit)
        : c_(c), selection_(selection), text_(std::move(text)), parts_left_(parts_before_exit) {
        targets_ = intern(c, "TARGETS");
        utf8_ = intern(c, "UTF8_STRING");
        text_atom_ = intern(c, "TEXT");
        incr_ = intern(c, "INCR");
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        window_ = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_set_selection_owner(c, window_, selection, XCB_CURRENT_TIME);
        xcb_flush(c);
    }

    // False once the owner is done: the selection went to another client, or the parts ran out.
    bool handle(const xcb_generic_event_t& event) {
        switch (event.response_type & 0x7F) {
            case XCB_SELECTION_CLEAR:
                return false;
            case XCB_SELECTION_REQUEST:
                answer(reinterpret_cast<const xcb_selection_request_event_t&>(event));
                return true;
            case XCB_PROPERTY_NOTIFY:
                return next_part(reinterpret_cast<const xcb_property_notify_event_t&>(event));
            default:
                return true;
        }
    }

private:
    void answer(const xcb_selection_request_event_t& r) {
        const xcb_atom_t property = r.property == XCB_ATOM_NONE ? r.target : r.property;
        bool ok = true;
        if (r.target == targets_) {
            const xcb_atom_t targets[] = {targets_, utf8_, XCB_ATOM_STRING, text_atom_};
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, r.requestor, property, XCB_ATOM_ATOM, 32, 4, targets);
        } else if (r.target == utf8_ || r.target == XCB_ATOM_STRING || r.target == text_atom_) {
            const xcb_atom_t type = r.target == text_atom_ ? utf8_ : r.target;
            if (text_.size() > kChunk) {
                const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
                xcb_change_window_attributes(c_, r.requestor, XCB_CW_EVENT_MASK, &mask);
                const auto size = static_cast<uint32_t>(text_.size());
                xcb_change_property(c_, XCB_PROP_MODE_REPLACE, r.requestor, property, incr_, 32, 1, &size);
                transfers_.push_back(Transfer{r.requestor, property, type});
            } else {
                xcb_change_property(c_, XCB_PROP_MODE_REPLACE, r.requestor, property, type, 8,
                                    static_cast<uint32_t>(text_.size()), text_.data());
            }
        } else {
            ok = false;
        }
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = r.time;
        notify.requestor = r.requestor;
        notify.selection = r.selection;
        notify.target = r.target;
        notify.property = ok ? property : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
        char buffer[32]{};
        std::memcpy(buffer, &notify, sizeof notify);
        xcb_send_event(c_, 0, r.requestor, XCB_EVENT_MASK_NO_EVENT, buffer);
        xcb_flush(c_);
    }

    // The requestor deleted the last part: the next goes, and an empty one ends the transfer.
    bool next_part(const xcb_property_notify_event_t& e) {
        if (e.state != XCB_PROPERTY_DELETE) return true;
        for (auto it = transfers_.begin(); it != transfers_.end(); ++it) {
            if (it->requestor != e.window || it->property != e.atom) continue;
            if (parts_left_ > 0 && --parts_left_ == 0) return false;  // gone in the middle
            const size_t part = std::min(kChunk, text_.size() - it->sent);
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, it->requestor, it->property, it->type, 8,
                                static_cast<uint32_t>(part), text_.data() + it->sent);
            it->sent += part;
            if (part == 0) transfers_.erase(it);
            xcb_flush(c_);
            return true;
        }
        return true;
    }

    xcb_connection_t* c_;
    xcb_atom_t selection_, targets_ = 0, utf8_ = 0, text_atom_ = 0, incr_ = 0;
    xcb_window_t window_ = 0;
    std::string text_;
    int parts_left_;
    std::vector<Transfer> transfers_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7) return 2;
    xcb_connection_t* c = xcb_connect(argv[1], nullptr);
    if (xcb_connection_has_error(c)) return 2;
    const xcb_atom_t selection =
        std::strcmp(argv[2], "PRIMARY") == 0 ? static_cast<xcb_atom_t>(XCB_ATOM_PRIMARY) : intern(c, "CLIPBOARD");
    Owner owner(c, selection, make_text(std::strtoul(argv[3], nullptr, 10), argv[4]), std::atoi(argv[6]));
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::atoi(argv[5]));
    for (;;) {
        while (EventPtr e{xcb_poll_for_event(c)}) {
            // Gone without a word, as a program that crashes or is killed would be.
            if (!owner.handle(*e)) _exit(0);
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
        if (left <= 0 || xcb_connection_has_error(c)) _exit(0);
        pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(left));
    }
}
