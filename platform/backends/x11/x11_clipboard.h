// The selections: CLIPBOARD (copy and paste) and PRIMARY (what is selected; a middle click
// pastes it). The backend's hidden owner window owns a selection while the program's text is on
// it and answers other clients (TARGETS, UTF8_STRING, STRING); text owned by another client is
// asked for and waited for, a bounded time. Transfers too large for one request go in parts
// (INCR), both ways. The event loop hands every event to handle_event() first, errors included.
// An answer in parts ends when its requestor's window goes or when it takes no part for
// kStallLimitMs, its copy of the text with it: while one is under way the clipboard is one of
// the backend's wait sources, so that the wait wakes for the stall.
#pragma once

#include <xcb/xcb.h>

#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "backends/backend.h"
#include "backends/x11/x11_atoms.h"

namespace plat::x11 {

enum class Selection { Clipboard, Primary };

class Clipboard final : public WaitSource {
public:
    // Receives every event that is not the clipboard's own and arrives while a paste waits.
    using EventHandler = std::function<void(const xcb_generic_event_t*)>;
    using Clock = uint32_t (*)();  // milliseconds

    // `waits` (may be null) is the backend whose wait runs the stall limit; `clock` is the one
    // the limit is measured on (null: the monotonic clock).
    Clipboard(xcb_connection_t* c, const Atoms& atoms, xcb_window_t owner, Backend* waits = nullptr,
              Clock clock = nullptr);
    ~Clipboard() override;
    Clipboard(const Clipboard&) = delete;
    Clipboard& operator=(const Clipboard&) = delete;

    // How long a paste waits for the owner's next answer before it gives up with no text, and
    // how long it waits for all of a text in parts.
    static constexpr int kAnswerLimitMs = 1000;
    static constexpr int kPasteLimitMs = 5000;
    // Larger answers go in parts of this size.
    static constexpr size_t kIncrChunk = size_t{64} * 1024;
    // An answer in parts whose requestor takes no part for this long is dropped.
    static constexpr int kStallLimitMs = 10000;

    void on_other_event(EventHandler handler) { other_ = std::move(handler); }

    // The selection's text (UTF-8): the program's own while it owns the selection, else what its
    // owner answers; empty when there is none or the owner does not answer in time.
    std::string text(Selection which = Selection::Clipboard);
    // Puts the text on the selection; `time` is the server time of the user action behind it.
    void set_text(const std::string& utf8, xcb_timestamp_t time, Selection which = Selection::Clipboard);
    // True when the event was the clipboard's and is handled.
    bool handle_event(const xcb_generic_event_t* event);
    // Answers in parts under way.
    size_t transfers() const { return outgoing_.size(); }

    void prepare(std::vector<pollfd>& fds, int& timeout_ms) override;
    bool dispatch(std::span<const pollfd> fds) override;

private:
    struct Owned {
        std::string text;
        bool owned = false;  // until another client takes the selection
    };
    // An answer going out in parts: the next part goes when the requestor deletes the property.
    struct Outgoing {
        xcb_window_t requestor = XCB_WINDOW_NONE;
        xcb_atom_t property = XCB_ATOM_NONE;
        xcb_atom_t type = XCB_ATOM_NONE;
        std::string data;
        size_t sent = 0;
        uint32_t progress_ms = 0;  // when the requestor last took a part
    };

    xcb_atom_t atom_of(Selection which) const;
    Owned* owned_for(xcb_atom_t selection);
    void answer(const xcb_selection_request_event_t& request);
    bool convert(const xcb_selection_request_event_t& request, xcb_atom_t property);
    void start_incr(const xcb_selection_request_event_t& request, xcb_atom_t property, xcb_atom_t type,
                    std::string data);
    bool continue_incr(const xcb_property_notify_event_t& e);
    bool drop_transfers_to(xcb_window_t requestor);
    void stop_watching(xcb_window_t requestor);
    void update_wait();

    // Asking another owner.
    std::string request(xcb_atom_t selection, xcb_atom_t target, bool& refused);
    xcb_generic_event_t* wait_for(const std::function<bool(const xcb_generic_event_t*)>& wanted, int limit_ms);
    bool read_property(std::string& data, xcb_atom_t& type);
    std::string receive_incr(bool& complete, std::chrono::steady_clock::time_point started);

    xcb_connection_t* c_;
    const Atoms& atoms_;
    xcb_window_t owner_;
    std::array<Owned, 2> owned_{};  // CLIPBOARD, PRIMARY
    std::vector<Outgoing> outgoing_;
    EventHandler other_;
    Backend* waits_;
    Clock clock_;
    bool waiting_ = false;  // registered with waits_
};

// STRING is ISO 8859-1; text that it cannot hold becomes '?'.
std::string latin1_from_utf8(const std::string& utf8);
std::string utf8_from_latin1(const std::string& latin1);

}  // namespace plat::x11
