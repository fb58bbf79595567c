// The clipboard through wl_data_device: copying offers our text to every client, pasting reads
// the current selection's text from whichever client owns it (ourselves included). Neither way
// can hang the program: the text goes out from the event loop's wait (see PipeWriter), and a
// paste waits for the owner a bounded time.
#pragma once

#include <wayland-client.h>

#include <memory>
#include <string>
#include <vector>

#include "backends/wayland/wl_connection.h"
#include "backends/wayland/wl_pipe_writer.h"

namespace plat::wl {

class Clipboard {
public:
    // `waits`: the backend whose event loop sends the text to the clients that paste it.
    Clipboard(Connection& connection, Backend& waits) : c_(connection), writer_(connection.clock, &waits) {}
    ~Clipboard();
    Clipboard(const Clipboard&) = delete;
    Clipboard& operator=(const Clipboard&) = delete;

    void attach();  // once the seat and the data device manager are bound
    std::string text();
    void set_text(const std::string& utf8);

private:
    friend struct ClipboardEvents;
    struct Offer {
        wl_data_offer* offer = nullptr;
        std::vector<std::string> types;
    };

    void on_data_offer(wl_data_offer* offer);
    void on_offer_type(wl_data_offer* offer, const char* type);
    void on_selection(wl_data_offer* offer);
    void on_send(const char* type, int fd);
    void on_cancelled(wl_data_source* source);
    Offer* find(wl_data_offer* offer);
    void drop(wl_data_offer* offer);
    std::string read_offer(const Offer& offer);
    std::string read_all(int fd);

    Connection& c_;
    wl_data_device* device_ = nullptr;
    std::vector<Offer> offers_;                    // introduced by the compositor, not yet a selection or gone
    wl_data_offer* selection_ = nullptr;           // the clipboard's current content, null when empty
    wl_data_source* source_ = nullptr;             // our own content while we own the clipboard
    std::shared_ptr<const std::string> own_text_;  // shared with the sends still under way
    PipeWriter writer_;
};

}  // namespace plat::wl
