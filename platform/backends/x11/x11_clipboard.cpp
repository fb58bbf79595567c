#include "backends/x11/x11_clipboard.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace plat::x11 {
namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

uint8_t type_of(const xcb_generic_event_t* event) {
    return event->response_type & 0x7F;
}

int ms_since(std::chrono::steady_clock::time_point start) {
    using namespace std::chrono;
    return static_cast<int>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

uint32_t monotonic_ms() {
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void notify(xcb_connection_t* c, const xcb_selection_request_event_t& r, xcb_atom_t property) {
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = r.time;
    notify.requestor = r.requestor;
    notify.selection = r.selection;
    notify.target = r.target;
    notify.property = property;
    char buffer[32]{};
    std::memcpy(buffer, &notify, sizeof notify);
    xcb_send_event(c, 0, r.requestor, XCB_EVENT_MASK_NO_EVENT, buffer);
}

}  // namespace

std::string latin1_from_utf8(const std::string& utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const size_t length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
        if (length == 2 && i + 1 < utf8.size()) {
            const unsigned code = ((b & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F);
            out += code < 0x100 ? static_cast<char>(code) : '?';
        } else {
            out += length == 1 && b < 0x80 ? static_cast<char>(b) : '?';
        }
        i += length;
    }
    return out;
}

std::string utf8_from_latin1(const std::string& latin1) {
    std::string out;
    for (char ch : latin1) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            out += ch;
        } else {
            out += static_cast<char>(0xC0 | (b >> 6));
            out += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return out;
}

Clipboard::Clipboard(xcb_connection_t* c, const Atoms& atoms, xcb_window_t owner, Backend* waits, Clock clock)
    : c_(c), atoms_(atoms), owner_(owner), waits_(waits), clock_(clock ? clock : monotonic_ms) {}

Clipboard::~Clipboard() {
    outgoing_.clear();
    update_wait();
}

xcb_atom_t Clipboard::atom_of(Selection which) const {
    return which == Selection::Primary ? static_cast<xcb_atom_t>(XCB_ATOM_PRIMARY) : atoms_.CLIPBOARD;
}

Clipboard::Owned* Clipboard::owned_for(xcb_atom_t selection) {
    if (selection == XCB_ATOM_PRIMARY) return &owned_[1];
    if (selection == atoms_.CLIPBOARD && selection != XCB_ATOM_NONE) return &owned_[0];
    return nullptr;
}

void Clipboard::set_text(const std::string& utf8, xcb_timestamp_t time, Selection which) {
    Owned* own = owned_for(atom_of(which));
    if (!own) return;  // the server refused the atom
    own->text = utf8;
    own->owned = true;
    xcb_set_selection_owner(c_, owner_, atom_of(which), time);
    xcb_flush(c_);
}

std::string Clipboard::text(Selection which) {
    const xcb_atom_t selection = atom_of(which);
    const Owned* own = owned_for(selection);
    if (!own) return {};
    if (own->owned) return own->text;
    // UTF8_STRING first; an owner that refuses it may still have STRING.
    bool refused = false;
    std::string text = request(selection, atoms_.UTF8_STRING, refused);
    if (refused) text = utf8_from_latin1(request(selection, XCB_ATOM_STRING, refused));
    return text;
}

bool Clipboard::handle_event(const xcb_generic_event_t* event) {
    switch (type_of(event)) {
        case 0: {  // an error: a requestor whose window went before its answer did
            const auto* e = reinterpret_cast<const xcb_generic_error_t*>(event);
            return e->error_code == XCB_WINDOW && drop_transfers_to(e->resource_id);
        }
        case XCB_DESTROY_NOTIFY:
            return drop_transfers_to(reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window);
        case XCB_SELECTION_REQUEST:
            answer(*reinterpret_cast<const xcb_selection_request_event_t*>(event));
            return true;
        case XCB_SELECTION_CLEAR: {
            const auto* e = reinterpret_cast<const xcb_selection_clear_event_t*>(event);
            if (Owned* own = owned_for(e->selection)) own->owned = false;
            return true;
        }
        case XCB_SELECTION_NOTIFY:  // an answer that came after its paste gave up
            return true;
        case XCB_PROPERTY_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (e->window == owner_ && e->atom == atoms_.PLAT_SELECTION) return true;  // a late part
            return continue_incr(*e);
        }
        default:
            return false;
    }
}

// --- Answering other clients ------------------------------------------------------------------

// Old clients name no property; the answer then goes into the one named like the target.
void Clipboard::answer(const xcb_selection_request_event_t& r) {
    const xcb_atom_t property = r.property == XCB_ATOM_NONE ? r.target : r.property;
    notify(c_, r, convert(r, property) ? property : static_cast<xcb_atom_t>(XCB_ATOM_NONE));
    xcb_flush(c_);
}

bool Clipboard::convert(const xcb_selection_request_event_t& r, xcb_atom_t property) {
    const Owned* own = owned_for(r.selection);
    if (!own || !own->owned) return false;
    if (r.target == atoms_.TARGETS) {
        const xcb_atom_t targets[] = {atoms_.TARGETS, atoms_.UTF8_STRING, XCB_ATOM_STRING};
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, r.requestor, property, XCB_ATOM_ATOM, 32, 3, targets);
        return true;
    }
    if (r.target != atoms_.UTF8_STRING && r.target != XCB_ATOM_STRING) return false;
    std::string data = r.target == XCB_ATOM_STRING ? latin1_from_utf8(own->text) : own->text;
    if (data.size() > kIncrChunk) {
        start_incr(r, property, r.target, std::move(data));
        return true;
    }
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, r.requestor, property, r.target, 8,
                        static_cast<uint32_t>(data.size()), data.data());
    return true;
}

// The INCR property holds a lower bound of the size; the parts follow as the requestor deletes
// each one, and an empty part ends the transfer. The requestor's window is watched for its
// deletions and for its end (ICCCM: PropertyChange and StructureNotify).
void Clipboard::start_incr(const xcb_selection_request_event_t& r, xcb_atom_t property, xcb_atom_t type,
                           std::string data) {
    std::erase_if(outgoing_, [&](const Outgoing& o) { return o.requestor == r.requestor && o.property == property; });
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(c_, r.requestor, XCB_CW_EVENT_MASK, &mask);
    const auto size = static_cast<uint32_t>(data.size());
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, r.requestor, property, atoms_.INCR, 32, 1, &size);
    outgoing_.push_back(Outgoing{r.requestor, property, type, std::move(data), 0, clock_()});
    update_wait();
}

bool Clipboard::continue_incr(const xcb_property_notify_event_t& e) {
    if (e.state != XCB_PROPERTY_DELETE) return false;
    auto it = std::find_if(outgoing_.begin(), outgoing_.end(),
                           [&](const Outgoing& o) { return o.requestor == e.window && o.property == e.atom; });
    if (it == outgoing_.end()) return false;
    const size_t part = std::min(kIncrChunk, it->data.size() - it->sent);
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, it->requestor, it->property, it->type, 8,
                        static_cast<uint32_t>(part), it->data.data() + it->sent);
    it->sent += part;
    it->progress_ms = clock_();
    if (part == 0) {
        const xcb_window_t requestor = it->requestor;
        outgoing_.erase(it);
        stop_watching(requestor);
        update_wait();
    }
    xcb_flush(c_);
    return true;
}

// The requestor's window went (or never was there for our requests): nothing more can go to it.
bool Clipboard::drop_transfers_to(xcb_window_t requestor) {
    if (std::erase_if(outgoing_, [&](const Outgoing& o) { return o.requestor == requestor; }) == 0) return false;
    update_wait();
    return true;
}

// Nothing more is wanted from the requestor's window once no transfer to it is left.
void Clipboard::stop_watching(xcb_window_t requestor) {
    if (std::any_of(outgoing_.begin(), outgoing_.end(), [&](const Outgoing& o) { return o.requestor == requestor; }))
        return;
    const uint32_t none = XCB_EVENT_MASK_NO_EVENT;
    xcb_change_window_attributes(c_, requestor, XCB_CW_EVENT_MASK, &none);
}

void Clipboard::update_wait() {
    const bool wanted = !outgoing_.empty();
    if (!waits_ || wanted == waiting_) return;
    waiting_ = wanted;
    if (wanted) {
        waits_->add_wait_source(this);
    } else {
        waits_->remove_wait_source(this);
    }
}

// The wait ends in time for the first stall.
void Clipboard::prepare(std::vector<pollfd>&, int& timeout_ms) {
    const uint32_t now = clock_();
    for (const Outgoing& o : outgoing_) {
        const int left = std::max(0, kStallLimitMs - static_cast<int>(now - o.progress_ms));
        if (timeout_ms < 0 || left < timeout_ms) timeout_ms = left;
    }
}

bool Clipboard::dispatch(std::span<const pollfd>) {
    const uint32_t now = clock_();
    std::vector<xcb_window_t> stalled;
    for (const Outgoing& o : outgoing_) {
        if (static_cast<int>(now - o.progress_ms) >= kStallLimitMs) stalled.push_back(o.requestor);
    }
    std::erase_if(outgoing_, [&](const Outgoing& o) { return static_cast<int>(now - o.progress_ms) >= kStallLimitMs; });
    for (xcb_window_t requestor : stalled)
        stop_watching(requestor);
    update_wait();
    if (!stalled.empty()) xcb_flush(c_);
    return false;  // nothing for the program to look at
}

// --- Asking another owner ---------------------------------------------------------------------

// Waits for the first event `wanted` picks, at most limit_ms; every other event is handled as
// the event loop would have, so the program's windows stay current meanwhile. Null when the
// time runs out or the connection breaks.
xcb_generic_event_t* Clipboard::wait_for(const std::function<bool(const xcb_generic_event_t*)>& wanted, int limit_ms) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
            if (wanted(event)) return event;
            if (!handle_event(event) && other_) other_(event);
            std::free(event);
        }
        const int left = limit_ms - ms_since(start);
        if (left <= 0 || xcb_connection_has_error(c_)) return nullptr;
        pollfd fd{xcb_get_file_descriptor(c_), POLLIN, 0};
        poll(&fd, 1, left);
    }
}

// Reads and deletes the answer property on the owner window.
bool Clipboard::read_property(std::string& data, xcb_atom_t& type) {
    const auto cookie =
        xcb_get_property(c_, 1, owner_, atoms_.PLAT_SELECTION, XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4);
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c_, cookie, nullptr));
    if (!reply) return false;
    type = reply->type;
    data.assign(static_cast<const char*>(xcb_get_property_value(reply.get())),
                static_cast<size_t>(xcb_get_property_value_length(reply.get())));
    return true;
}

// Each part comes within kAnswerLimitMs and all of them within kPasteLimitMs of the paste's
// start, or the paste ends incomplete: an owner that sends parts slowly for ever holds it no
// longer than one that stops.
std::string Clipboard::receive_incr(bool& complete, std::chrono::steady_clock::time_point started) {
    std::string text;
    complete = false;
    for (;;) {
        const int left = std::min(kAnswerLimitMs, kPasteLimitMs - ms_since(started));
        if (left <= 0) return text;
        Reply<xcb_generic_event_t> part(wait_for(
            [&](const xcb_generic_event_t* event) {
                if (type_of(event) != XCB_PROPERTY_NOTIFY) return false;
                const auto* e = reinterpret_cast<const xcb_property_notify_event_t*>(event);
                return e->window == owner_ && e->atom == atoms_.PLAT_SELECTION && e->state == XCB_PROPERTY_NEW_VALUE;
            },
            left));
        if (!part) return text;
        std::string data;
        xcb_atom_t type = XCB_ATOM_NONE;
        if (!read_property(data, type)) return text;
        if (data.empty()) {
            complete = true;
            return text;
        }
        text += data;
    }
}

// `refused`: the owner answered that it has no such target (or nobody owns the selection).
std::string Clipboard::request(xcb_atom_t selection, xcb_atom_t target, bool& refused) {
    refused = false;
    const auto started = std::chrono::steady_clock::now();
    xcb_delete_property(c_, owner_, atoms_.PLAT_SELECTION);
    xcb_convert_selection(c_, owner_, selection, target, atoms_.PLAT_SELECTION, XCB_CURRENT_TIME);
    xcb_flush(c_);
    Reply<xcb_generic_event_t> answer(wait_for(
        [&](const xcb_generic_event_t* event) {
            if (type_of(event) != XCB_SELECTION_NOTIFY) return false;
            const auto* e = reinterpret_cast<const xcb_selection_notify_event_t*>(event);
            return e->requestor == owner_ && e->selection == selection && e->target == target;
        },
        kAnswerLimitMs));
    if (!answer) return {};
    if (reinterpret_cast<const xcb_selection_notify_event_t*>(answer.get())->property == XCB_ATOM_NONE) {
        refused = true;
        return {};
    }
    std::string data;
    xcb_atom_t type = XCB_ATOM_NONE;
    if (!read_property(data, type)) return {};
    if (type != atoms_.INCR) return data;
    bool complete = false;
    std::string text = receive_incr(complete, started);  // deleting the INCR property above started it
    return complete ? text : std::string();
}

}  // namespace plat::x11
