#include "backends/wayland/wl_clipboard.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace plat::wl {
namespace {

// A paste waits at most this long for the owner's next bytes, and this long for all of them: an
// owner that never answers, or that sends slowly for ever, costs it no more.
constexpr int kAnswerLimitMs = 1000;
constexpr int kPasteLimitMs = 5000;
// The text types we offer and accept, best first.
constexpr const char* kTextTypes[] = {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain", "STRING", "TEXT"};

}  // namespace

struct ClipboardEvents {
    static Clipboard* in(void* data) { return static_cast<Clipboard*>(data); }
    static void data_offer(void* d, wl_data_device*, wl_data_offer* offer) { in(d)->on_data_offer(offer); }
    // Drag and drop is not taken: its offers are dropped as soon as they leave.
    static void enter(void*, wl_data_device*, uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t, wl_data_offer*) {}
    static void leave(void*, wl_data_device*) {}
    static void motion(void*, wl_data_device*, uint32_t, wl_fixed_t, wl_fixed_t) {}
    static void drop(void*, wl_data_device*) {}
    static void selection(void* d, wl_data_device*, wl_data_offer* offer) { in(d)->on_selection(offer); }

    static void offer_type(void* d, wl_data_offer* offer, const char* type) { in(d)->on_offer_type(offer, type); }
    static void source_actions(void*, wl_data_offer*, uint32_t) {}
    static void action(void*, wl_data_offer*, uint32_t) {}

    static void target(void*, wl_data_source*, const char*) {}
    static void send(void* d, wl_data_source*, const char* type, int32_t fd) { in(d)->on_send(type, fd); }
    static void cancelled(void* d, wl_data_source* source) { in(d)->on_cancelled(source); }
    static void dnd_drop_performed(void*, wl_data_source*) {}
    static void dnd_finished(void*, wl_data_source*) {}
    static void source_action(void*, wl_data_source*, uint32_t) {}
};

namespace {

const wl_data_device_listener kDeviceListener = {
    ClipboardEvents::data_offer, ClipboardEvents::enter, ClipboardEvents::leave,
    ClipboardEvents::motion,     ClipboardEvents::drop,  ClipboardEvents::selection,
};
const wl_data_offer_listener kOfferListener = {ClipboardEvents::offer_type, ClipboardEvents::source_actions,
                                               ClipboardEvents::action};
const wl_data_source_listener kSourceListener = {
    ClipboardEvents::target,       ClipboardEvents::send,
    ClipboardEvents::cancelled,    ClipboardEvents::dnd_drop_performed,
    ClipboardEvents::dnd_finished, ClipboardEvents::source_action,
};

}  // namespace

Clipboard::~Clipboard() {
    for (Offer& o : offers_)
        wl_data_offer_destroy(o.offer);
    if (source_) wl_data_source_destroy(source_);
    if (device_) wl_data_device_release(device_);
}

void Clipboard::attach() {
    if (!c_.globals.data_device_manager || !c_.globals.seat) return;
    device_ = wl_data_device_manager_get_data_device(c_.globals.data_device_manager, c_.globals.seat);
    wl_data_device_add_listener(device_, &kDeviceListener, this);
}

Clipboard::Offer* Clipboard::find(wl_data_offer* offer) {
    for (Offer& o : offers_) {
        if (o.offer == offer) return &o;
    }
    return nullptr;
}

void Clipboard::drop(wl_data_offer* offer) {
    if (!offer) return;
    std::erase_if(offers_, [offer](const Offer& o) { return o.offer == offer; });
    wl_data_offer_destroy(offer);
}

void Clipboard::on_data_offer(wl_data_offer* offer) {
    offers_.push_back(Offer{offer, {}});
    wl_data_offer_add_listener(offer, &kOfferListener, this);
}

void Clipboard::on_offer_type(wl_data_offer* offer, const char* type) {
    if (Offer* o = find(offer)) o->types.emplace_back(type);
}

// A new selection replaces the old one; offers that were never made the selection (drags) go too.
void Clipboard::on_selection(wl_data_offer* offer) {
    std::vector<wl_data_offer*> stale;
    for (const Offer& o : offers_) {
        if (o.offer != offer) stale.push_back(o.offer);
    }
    for (wl_data_offer* o : stale)
        drop(o);
    selection_ = offer;
}

void Clipboard::on_send(const char*, int fd) {
    if (!own_text_) {
        close(fd);
        return;
    }
    writer_.send(fd, own_text_);
}

// Another client took the clipboard: our copy is needed only by the sends still under way.
void Clipboard::on_cancelled(wl_data_source* source) {
    wl_data_source_destroy(source);
    if (source != source_) return;
    source_ = nullptr;
    own_text_.reset();
}

void Clipboard::set_text(const std::string& utf8) {
    if (!device_) return;
    own_text_ = std::make_shared<const std::string>(utf8);
    if (source_) wl_data_source_destroy(source_);
    source_ = wl_data_device_manager_create_data_source(c_.globals.data_device_manager);
    wl_data_source_add_listener(source_, &kSourceListener, this);
    for (const char* type : kTextTypes)
        wl_data_source_offer(source_, type);
    wl_data_device_set_selection(device_, source_, c_.last_input_serial);
    wl_display_flush(c_.globals.display);
}

std::string Clipboard::read_offer(const Offer& offer) {
    const char* type = nullptr;
    for (const char* wanted : kTextTypes) {
        if (!type && std::find(offer.types.begin(), offer.types.end(), wanted) != offer.types.end()) type = wanted;
    }
    int fds[2];
    if (!type || pipe2(fds, O_CLOEXEC) != 0) return {};
    wl_data_offer_receive(offer.offer, type, fds[1]);
    close(fds[1]);
    wl_display_flush(c_.globals.display);
    std::string text = read_all(fds[0]);
    close(fds[0]);
    return text;
}

// The whole text once its owner has closed the pipe. Nothing when the owner keeps it waiting
// too long or the read fails: the part that came is not what was copied.
std::string Clipboard::read_all(int fd) {
    using namespace std::chrono;
    std::string text;
    const auto deadline = steady_clock::now() + milliseconds(kPasteLimitMs);
    for (;;) {
        const auto left =
            std::min(milliseconds(kAnswerLimitMs), duration_cast<milliseconds>(deadline - steady_clock::now()));
        if (left.count() <= 0) return {};
        // The display is watched for its end alone: a compositor that dies while another client
        // is still writing ends the program now, not when the text is in.
        pollfd p[2] = {{fd, POLLIN, 0}, {wl_display_get_fd(c_.globals.display), 0, 0}};
        const int ready = poll(p, 2, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return {};
        if (p[1].revents & (POLLHUP | POLLERR)) {
            close(fd);
            connection_lost();
        }
        char chunk[64 * 1024];
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return {};
        if (n == 0) return text;
        text.append(chunk, static_cast<size_t>(n));
    }
}

std::string Clipboard::text() {
    // Our own selection is read without a trip through the compositor, which would deadlock:
    // we would be waiting for ourselves to write.
    if (source_) return own_text_ ? *own_text_ : std::string();
    const Offer* offer = selection_ ? find(selection_) : nullptr;
    return offer ? read_offer(*offer) : std::string();
}

}  // namespace plat::wl
