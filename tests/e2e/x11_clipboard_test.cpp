// The X11 backend's selections against another client on an X server of the test's own: what
// the program owns goes out in every target and in parts when it is large, what another client
// owns comes in (also in parts, also as STRING only), and an owner that never answers costs a
// bounded wait during which other events are still handled. A transfer in parts to a requestor
// that goes away or stops taking parts is dropped; one from an owner that never finishes ends
// the paste empty.
#include <poll.h>
#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "backends/x11/x11_atoms.h"
#include "backends/x11/x11_clipboard.h"
#include "driver/xcb_reply.h"
#include "driver/xvfb_server.h"

namespace {

using plat::x11::Clipboard;
using plat::x11::Selection;

using e2e::EventPtr;
using e2e::FreeDeleter;
using e2e::intern;

std::string atom_name(xcb_connection_t* c, xcb_atom_t atom) {
    std::unique_ptr<xcb_get_atom_name_reply_t, FreeDeleter> reply(
        xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atom), nullptr));
    return reply ? std::string(xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get())) : "";
}

xcb_window_t make_window(xcb_connection_t* c) {
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t w = xcb_generate_id(c);
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    return w;
}

// The next event within `ms`, or null.
EventPtr next_event(xcb_connection_t* c, int ms) {
    for (int waited = 0;; waited += 10) {
        if (xcb_generic_event_t* e = xcb_poll_for_event(c)) return EventPtr(e);
        if (waited >= ms) return nullptr;
        pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
        poll(&fd, 1, 10);
    }
}

std::string read_property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t& type) {
    std::unique_ptr<xcb_get_property_reply_t, FreeDeleter> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 1, w, property, XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4), nullptr));
    type = reply ? reply->type : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    if (!reply) return {};
    if (reply->format == 32) {  // atoms: their names, one a line
        std::string names;
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        for (int i = 0; i < xcb_get_property_value_length(reply.get()) / 4; ++i)
            names += atom_name(c, atoms[i]) + "\n";
        return names;
    }
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       static_cast<size_t>(xcb_get_property_value_length(reply.get())));
}

// Another program on the same display, on a connection and a thread of its own.
class Peer {
public:
    enum class Answer { Utf8, StringOnly, Incr, Never, Trickle };
    // Where a requestor leaves a transfer: its window destroyed at once after asking, after the
    // answer said INCR, after the first part; or its window kept and no part taken.
    enum class Leave { OnAsking, OnIncrStart, AfterFirstPart, Stalling };

    explicit Peer(const std::string& display) : c_(xcb_connect(display.c_str(), nullptr)) {
        window_ = make_window(c_);
        clipboard_ = intern(c_, "CLIPBOARD");
        utf8_ = intern(c_, "UTF8_STRING");
        incr_ = intern(c_, "INCR");
        property_ = intern(c_, "PEER_SELECTION");
    }
    ~Peer() {
        stop();
        xcb_disconnect(c_);
    }

    xcb_atom_t atom(Selection s) const {
        return s == Selection::Primary ? static_cast<xcb_atom_t>(XCB_ATOM_PRIMARY) : clipboard_;
    }
    xcb_atom_t utf8() const { return utf8_; }
    xcb_connection_t* connection() const { return c_; }

    // Takes the selection and answers requests for it on the peer's thread until stop().
    void own(Selection s, const std::string& text, Answer how) {
        xcb_set_selection_owner(c_, window_, atom(s), XCB_CURRENT_TIME);
        // A round trip: the server has made this client the owner before the clipboard asks.
        free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
        serving_ = true;
        thread_ = std::thread([this, text, how] {
            while (serving_)
                if (EventPtr e = next_event(c_, 20)) serve(*e, text, how);
        });
    }
    void stop() {
        serving_ = false;
        if (thread_.joinable()) thread_.join();
    }

    // Asks for the selection as `target` and collects the answer, INCR parts included. `parts`
    // counts the properties read after an INCR start.
    std::string request(Selection s, xcb_atom_t target, xcb_atom_t& type, int& parts) {
        parts = 0;
        xcb_convert_selection(c_, window_, atom(s), target, property_, XCB_CURRENT_TIME);
        xcb_flush(c_);
        for (EventPtr e; (e = next_event(c_, 5000));) {
            if ((e->response_type & 0x7F) != XCB_SELECTION_NOTIFY) continue;
            if (reinterpret_cast<xcb_selection_notify_event_t*>(e.get())->property == XCB_ATOM_NONE) return "refused";
            std::string data = read_property(c_, window_, property_, type);
            if (type != incr_) return data;
            std::string whole;
            for (EventPtr p; (p = next_event(c_, 5000));) {
                const auto* n = reinterpret_cast<xcb_property_notify_event_t*>(p.get());
                if ((p->response_type & 0x7F) != XCB_PROPERTY_NOTIFY || n->state != XCB_PROPERTY_NEW_VALUE) continue;
                const std::string part = read_property(c_, window_, property_, type);
                if (part.empty()) return whole;
                whole += part;
                ++parts;
            }
            return "INCR transfer stalled";
        }
        return "no answer";
    }

    // Asks for the selection in a window of its own and leaves the transfer as `when` says.
    void abandon(Selection s, xcb_atom_t target, Leave when) {
        const xcb_window_t w = make_window(c_);
        xcb_convert_selection(c_, w, atom(s), target, property_, XCB_CURRENT_TIME);
        if (when != Leave::OnAsking && wait_for_event(XCB_SELECTION_NOTIFY, w) && when == Leave::AfterFirstPart) {
            xcb_delete_property(c_, w, property_);  // asks for the first part
            xcb_flush(c_);
            wait_for_event(XCB_PROPERTY_NOTIFY, w, XCB_PROPERTY_NEW_VALUE);
        }
        if (when != Leave::Stalling) xcb_destroy_window(c_, w);
        free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    }

    // Sends a client message to `window`, as a window manager would.
    void poke(xcb_window_t window) {
        xcb_client_message_event_t m{};
        m.response_type = XCB_CLIENT_MESSAGE;
        m.format = 32;
        m.window = window;
        m.type = property_;
        xcb_send_event(c_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&m));
        xcb_flush(c_);
    }

private:
    // Waits for an event of `type` about `window` (a PropertyNotify of the peer's property in
    // `state`).
    bool wait_for_event(uint8_t type, xcb_window_t window, int state = -1) {
        xcb_flush(c_);
        for (EventPtr e; (e = next_event(c_, 5000));) {
            if ((e->response_type & 0x7F) != type) continue;
            if (type == XCB_SELECTION_NOTIFY &&
                reinterpret_cast<xcb_selection_notify_event_t*>(e.get())->requestor == window)
                return true;
            const auto* n = reinterpret_cast<xcb_property_notify_event_t*>(e.get());
            if (type == XCB_PROPERTY_NOTIFY && n->window == window && n->atom == property_ && n->state == state)
                return true;
        }
        return false;
    }

    void serve(const xcb_generic_event_t& e, const std::string& text, Answer how) {
        if ((e.response_type & 0x7F) != XCB_SELECTION_REQUEST || how == Answer::Never) return;
        const auto& r = reinterpret_cast<const xcb_selection_request_event_t&>(e);
        const bool ok = r.target == (how == Answer::StringOnly ? static_cast<xcb_atom_t>(XCB_ATOM_STRING) : utf8_);
        const bool in_parts = how == Answer::Incr || how == Answer::Trickle;
        if (ok && in_parts) {
            send_in_parts(r, text);
        } else if (ok) {
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, r.requestor, r.property, r.target, 8,
                                static_cast<uint32_t>(text.size()), text.data());
        }
        xcb_selection_notify_event_t n{};
        n.response_type = XCB_SELECTION_NOTIFY;
        n.requestor = r.requestor;
        n.selection = r.selection;
        n.target = r.target;
        n.property = ok ? r.property : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
        n.time = r.time;
        xcb_send_event(c_, 0, r.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&n));
        xcb_flush(c_);
        if (ok && how == Answer::Incr) continue_parts(r, text);
        if (ok && how == Answer::Trickle) trickle(r);
    }

    void send_in_parts(const xcb_selection_request_event_t& r, const std::string& text) {
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(c_, r.requestor, XCB_CW_EVENT_MASK, &mask);
        const auto size = static_cast<uint32_t>(text.size());
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, r.requestor, r.property, incr_, 32, 1, &size);
    }

    // Each deletion of the property by the requestor asks for the next part; an empty one ends.
    void continue_parts(const xcb_selection_request_event_t& r, const std::string& text) {
        constexpr size_t kPart = 4096;
        for (size_t sent = 0;;) {
            EventPtr e = next_event(c_, 5000);
            if (!e) return;
            const auto* n = reinterpret_cast<xcb_property_notify_event_t*>(e.get());
            if ((e->response_type & 0x7F) != XCB_PROPERTY_NOTIFY || n->window != r.requestor || n->atom != r.property ||
                n->state != XCB_PROPERTY_DELETE)
                continue;
            const size_t part = std::min(kPart, text.size() - sent);
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, r.requestor, r.property, r.target, 8,
                                static_cast<uint32_t>(part), text.data() + sent);
            xcb_flush(c_);
            sent += part;
            if (part == 0) return;
        }
    }

    // A part of one byte every 50 ms, until the peer stops.
    void trickle(const xcb_selection_request_event_t& r) {
        while (serving_) {
            EventPtr e = next_event(c_, 50);
            const auto* n = reinterpret_cast<xcb_property_notify_event_t*>(e.get());
            if (!e || (e->response_type & 0x7F) != XCB_PROPERTY_NOTIFY || n->window != r.requestor ||
                n->atom != r.property || n->state != XCB_PROPERTY_DELETE)
                continue;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, r.requestor, r.property, r.target, 8, 1, "7");
            xcb_flush(c_);
        }
    }

    xcb_connection_t* c_;
    xcb_window_t window_ = 0;
    xcb_atom_t clipboard_ = 0, utf8_ = 0, incr_ = 0, property_ = 0;
    std::atomic<bool> serving_{false};
    std::thread thread_;
};

class ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "." + test->name();
        std::replace(name.begin(), name.end(), '/', '.');
        ASSERT_TRUE(server_.start(std::string(E2E_ARTIFACTS_DIR) + "/" + name, why)) << why;
        c_ = xcb_connect(server_.display().c_str(), nullptr);
        ASSERT_FALSE(xcb_connection_has_error(c_));
        atoms_ = plat::x11::intern_atoms(c_);
        owner_ = make_window(c_);
        clipboard_ = std::make_unique<Clipboard>(c_, atoms_, owner_, nullptr, test_clock);
        clipboard_->on_other_event(
            [this](const xcb_generic_event_t* e) { other_events_.push_back(e->response_type & 0x7F); });
        peer_ = std::make_unique<Peer>(server_.display());
    }
    void TearDown() override {
        peer_.reset();
        clipboard_.reset();
        if (c_) xcb_disconnect(c_);
        server_.stop();
    }

    // Runs the peer's request on a thread while this one hands the program's events to the
    // clipboard, as the backend's event loop does.
    std::string peer_request(Selection s, xcb_atom_t target, xcb_atom_t* type = nullptr, int* parts = nullptr) {
        // The server takes requests from its clients in any order: a round trip makes sure it
        // has made this connection the owner before the peer asks the owner.
        free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
        std::atomic<bool> done{false};
        std::string answer;
        xcb_atom_t t = 0;
        int p = 0;
        std::thread asker([&] {
            answer = peer_->request(s, target, t, p);
            done = true;
        });
        while (!done)
            if (EventPtr e = next_event(c_, 10)) clipboard_->handle_event(e.get());
        asker.join();
        if (type) *type = t;
        if (parts) *parts = p;
        return answer;
    }

    // Hands the program's events to the clipboard until `done` or 5 s have passed; true if done.
    bool pump_until(const std::function<bool()>& done) {
        for (int waited = 0; waited < 5000 && !done(); waited += 10)
            if (EventPtr e = next_event(c_, 10)) clipboard_->handle_event(e.get());
        return done();
    }

    static uint32_t test_clock() { return now_; }

    static inline uint32_t now_ = 1000;  // the clipboard's clock, moved by the tests
    plat::x11::Atoms atoms_;
    e2e::XvfbServer server_;
    xcb_connection_t* c_ = nullptr;
    xcb_window_t owner_ = 0;
    std::unique_ptr<Clipboard> clipboard_;
    std::unique_ptr<Peer> peer_;
    std::vector<uint8_t> other_events_;
};

std::string big_text() {
    std::string big(3 * Clipboard::kIncrChunk + 123, 'x');
    for (size_t i = 0; i < big.size(); i += 997)
        big[i] = static_cast<char>('a' + i % 26);  // a misplaced part shows
    return big;
}

TEST_F(ClipboardTest, OwnTextGoesToOtherClientsInEveryTarget) {
    clipboard_->set_text("caf\xC3\xA9 \xE2\x98\x83", XCB_CURRENT_TIME);
    EXPECT_EQ(peer_request(Selection::Clipboard, atoms_.UTF8_STRING), "caf\xC3\xA9 \xE2\x98\x83");
    EXPECT_EQ(peer_request(Selection::Clipboard, XCB_ATOM_STRING), "caf\xE9 ?") << "Latin-1, the snowman replaced";
    EXPECT_EQ(peer_request(Selection::Clipboard, atoms_.TARGETS), "TARGETS\nUTF8_STRING\nSTRING\n");
    EXPECT_EQ(peer_request(Selection::Clipboard, atoms_.INCR), "refused") << "a target it cannot give";
    EXPECT_EQ(peer_request(Selection::Primary, atoms_.UTF8_STRING), "refused") << "nobody owns PRIMARY";
}

TEST_F(ClipboardTest, PrimaryAndClipboardHoldTheirOwnTexts) {
    clipboard_->set_text("selected", XCB_CURRENT_TIME, Selection::Primary);
    clipboard_->set_text("copied", XCB_CURRENT_TIME, Selection::Clipboard);
    EXPECT_EQ(peer_request(Selection::Primary, atoms_.UTF8_STRING), "selected");
    EXPECT_EQ(peer_request(Selection::Clipboard, atoms_.UTF8_STRING), "copied");
    EXPECT_EQ(clipboard_->text(Selection::Primary), "selected");
    EXPECT_EQ(clipboard_->text(Selection::Clipboard), "copied");
}

TEST_F(ClipboardTest, LargeOwnTextGoesOutInPartsAndArrivesWhole) {
    const std::string big = big_text();
    clipboard_->set_text(big, XCB_CURRENT_TIME);
    xcb_atom_t type = 0;
    int parts = 0;
    const std::string received = peer_request(Selection::Clipboard, atoms_.UTF8_STRING, &type, &parts);
    EXPECT_EQ(received.size(), big.size());
    EXPECT_TRUE(received == big);
    EXPECT_EQ(parts, 4);
}

struct Abandoned {
    const char* name;
    Peer::Leave when;
};

void PrintTo(const Abandoned& c, std::ostream* out) {
    *out << c.name;
}

class ClipboardAbandonedTest : public ClipboardTest, public ::testing::WithParamInterface<Abandoned> {};

// The requestor's window goes in the middle of a transfer in parts: the transfer and its copy of
// the text go too (BadWindow answers to what was sent to it included), and the next one works.
TEST_P(ClipboardAbandonedTest, TransferToAVanishedRequestorIsDropped) {
    const std::string big = big_text();
    clipboard_->set_text(big, XCB_CURRENT_TIME);
    free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    std::atomic<bool> left{false};
    std::thread requestor([&] {
        peer_->abandon(Selection::Clipboard, atoms_.UTF8_STRING, GetParam().when);
        left = true;
    });
    size_t most = 0;
    const bool dropped = pump_until([&] {
        most = std::max(most, clipboard_->transfers());
        return left && most > 0 && clipboard_->transfers() == 0;
    });
    requestor.join();
    EXPECT_TRUE(dropped) << clipboard_->transfers() << " transfers stay after " << most;
    EXPECT_TRUE(peer_request(Selection::Clipboard, atoms_.UTF8_STRING) == big) << "the next transfer failed";
    EXPECT_EQ(clipboard_->transfers(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Requestors, ClipboardAbandonedTest,
                         ::testing::Values(Abandoned{"GoneOnAsking", Peer::Leave::OnAsking},
                                           Abandoned{"GoneOnTheIncrStart", Peer::Leave::OnIncrStart},
                                           Abandoned{"GoneAfterTheFirstPart", Peer::Leave::AfterFirstPart}),
                         [](const auto& p) { return std::string(p.param.name); });

// A requestor that keeps its window but takes no part: the wait wakes by the stall limit and the
// transfer is dropped then, not before.
TEST_F(ClipboardTest, TransferThatStallsIsDroppedAfterTheLimit) {
    clipboard_->set_text(big_text(), XCB_CURRENT_TIME);
    free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    std::thread requestor([&] { peer_->abandon(Selection::Clipboard, atoms_.UTF8_STRING, Peer::Leave::Stalling); });
    const bool started = pump_until([&] { return clipboard_->transfers() == 1; });
    requestor.join();
    ASSERT_TRUE(started);
    now_ += 1000;
    std::vector<pollfd> fds;
    int timeout = -1;
    clipboard_->prepare(fds, timeout);
    EXPECT_EQ(timeout, Clipboard::kStallLimitMs - 1000);
    clipboard_->dispatch(fds);
    EXPECT_EQ(clipboard_->transfers(), 1u) << "dropped before its time";
    now_ += Clipboard::kStallLimitMs;
    clipboard_->dispatch(fds);
    EXPECT_EQ(clipboard_->transfers(), 0u);
}

struct Incoming {
    const char* name;
    Peer::Answer how;
    std::string offered, expected;
};

void PrintTo(const Incoming& c, std::ostream* out) {
    *out << c.name;
}

class ClipboardIncomingTest : public ClipboardTest, public ::testing::WithParamInterface<Incoming> {};

TEST_P(ClipboardIncomingTest, TextOfAnotherOwnerArrives) {
    peer_->own(Selection::Clipboard, GetParam().offered, GetParam().how);
    const std::string text = clipboard_->text(Selection::Clipboard);
    EXPECT_EQ(text.size(), GetParam().expected.size());
    EXPECT_TRUE(text == GetParam().expected) << text.substr(0, 40);
}

INSTANTIATE_TEST_SUITE_P(
    Owners, ClipboardIncomingTest,
    ::testing::Values(Incoming{"Utf8", Peer::Answer::Utf8, "gr\xC3\xBC\xC3\x9F", "gr\xC3\xBC\xC3\x9F"},
                      Incoming{"StringOnly", Peer::Answer::StringOnly, "gr\xFC\xDF", "gr\xC3\xBC\xC3\x9F"},
                      Incoming{"InParts", Peer::Answer::Incr, std::string(100000, 'q'), std::string(100000, 'q')},
                      Incoming{"EmptyInParts", Peer::Answer::Incr, "", ""}),
    [](const auto& p) { return std::string(p.param.name); });

// The owner takes the request and never answers: the paste ends empty, and an event that came
// meanwhile was handled rather than lost.
TEST_F(ClipboardTest, SilentOwnerEndsThePasteEmptyWhileOtherEventsGoOn) {
    peer_->own(Selection::Clipboard, "never sent", Peer::Answer::Never);
    peer_->poke(owner_);
    EXPECT_EQ(clipboard_->text(Selection::Clipboard), "");
    EXPECT_EQ(std::count(other_events_.begin(), other_events_.end(), XCB_CLIENT_MESSAGE), 1);
}

// The owner sends part after part and never the closing empty one: the paste ends empty by its
// limit rather than with what came, or never.
TEST_F(ClipboardTest, OwnerThatNeverFinishesEndsThePasteEmpty) {
    peer_->own(Selection::Clipboard, "", Peer::Answer::Trickle);
    EXPECT_EQ(clipboard_->text(Selection::Clipboard), "");
}

TEST_F(ClipboardTest, OwnTextStaysUntilAnotherClientTakesTheSelection) {
    clipboard_->set_text("ours", XCB_CURRENT_TIME);
    EXPECT_EQ(clipboard_->text(), "ours");
    // Our claim must reach the server before the other client's, as it would in the program,
    // whose wait flushes: a round trip makes sure it has.
    free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    peer_->own(Selection::Clipboard, "theirs", Peer::Answer::Utf8);
    // The SelectionClear that tells us reaches the clipboard through the event loop. Wait for it
    // rather than for a quiet moment: on a loaded machine the server may take a while.
    bool cleared = false;
    for (EventPtr e; !cleared && (e = next_event(c_, 5000));) {
        cleared = (e->response_type & 0x7F) == XCB_SELECTION_CLEAR;
        clipboard_->handle_event(e.get());
    }
    ASSERT_TRUE(cleared) << "the server never told us the selection was taken";
    EXPECT_EQ(clipboard_->text(), "theirs");
}

}  // namespace
