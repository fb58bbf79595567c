// The rest of a desktop around the program under test: a real window manager from Debian, and
// the command-line clients a person's other programs stand for (xclip, wmctrl, setxkbmap).
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace e2e {

// One of the managers the suite runs under ("openbox", "metacity"), started on a display and
// waited for until it has announced itself on the root window (_NET_SUPPORTING_WM_CHECK).
class WindowManager {
public:
    WindowManager() = default;
    ~WindowManager();  // stops it
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // False with `why` filled when the manager is not installed or does not take the display.
    bool start(const std::string& name, const std::string& display, const std::string& log_path, std::string& why);
    void stop();
    bool running() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
};

// Runs a command with DISPLAY set, waits for it and returns its exit code (-1 when it could not
// run); its standard output goes to `output` when given. `input` is fed to its standard input.
int run_client(const std::vector<std::string>& argv, const std::string& display, std::string* output = nullptr,
               const std::string& input = {});

// Gives the screen a new size as a person's display settings would, through xrandr: Xvfb offers
// only the mode it started with, so a mode of that size is made first. The screen cannot grow
// beyond the size Xvfb started with.
bool resize_screen(const std::string& display, int width, int height);

// Another client that takes the selection ("clipboard" or "primary") and then never answers a
// request for it, as a program that hangs does. It runs until `stop_silent_owner` (or the end of
// its server, which it does not notice). Returns its pid, or -1.
pid_t own_selection_silently(const std::string& display, const std::string& selection);
void stop_silent_owner(pid_t owner);

// Offers `text` as the selection ("clipboard" or "primary") from another client, as xclip does:
// it stays in the background serving it until another owner takes the selection or the server ends.
bool offer_selection(const std::string& display, const std::string& selection, const std::string& text);
// What the owner of the selection gives another client asking for UTF8_STRING, nullopt-like
// empty with ok false when nobody owns it or the owner does not answer.
std::string read_selection(const std::string& display, const std::string& selection, bool& ok);

}  // namespace e2e
