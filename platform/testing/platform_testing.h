// What tests see of the platform: a fresh headless platform per test, input injected as a person
// would give it, the screen as a person would see it, and the counts of live objects.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "resources/resource_table.h"

namespace plat::testing {

struct LiveObjects {
    size_t windows = 0;
    size_t dcs = 0;
    size_t brushes = 0;
    size_t fonts = 0;
    size_t icons = 0;
    size_t cursors = 0;
    size_t menus = 0;
    size_t timers = 0;
    size_t surfaces = 0;  // top-level windows known to the backend
    // Not an object: how many DeleteObject calls got a handle whose object was already deleted.
    size_t stale_deletes = 0;
};
LiveObjects live_objects();

struct PlatformOptions {
    int screen_width = 1024;  // logical pixels; the headless screen has scale times as many
    int screen_height = 768;
    double scale = 1.0;  // device pixels per logical pixel
};

// Throws away every window, class, object and queued message, and starts a new headless
// platform on an empty screen. The executable's registered resources stay.
void reset_platform(const PlatformOptions& options = {});

// Handles everything queued: input, posted messages, timers that are due, paints; then presents.
// Never waits.
void pump();

// The headless screen and its input, as a person at the machine has them. Coordinates are screen
// pixels: device pixels, which are logical ones at a scale of 1. Injected input is queued; it is handled when the
// program next reads its messages.
class Screen {
public:
    void move_mouse(int x, int y);
    void press(int button = 1);  // 1 left, 2 right, 3 middle
    void release(int button = 1);
    void click(int x, int y, int button = 1);  // move, press, release
    void double_click(int x, int y);
    void wheel(int notches);
    void key_down(UINT vk, const char* text = nullptr);  // text: the characters the key types
    void key_up(UINT vk);
    void key_lost(UINT vk);                         // let go while another client held the keyboard
    void key(UINT vk, const char* text = nullptr);  // down and up
    void type(const char* utf8);                    // each character as a key press with its text
    void chord(std::initializer_list<UINT> keys);   // all down in order, then up in reverse
    void advance_time(uint32_t ms);                 // the headless clock moves on (timers become due)
    // The desktop's scale changes (a settings change, another monitor): the screen keeps its
    // device pixels, the windows are drawn again at the new scale.
    void change_scale(double scale);
    void end_session();  // the session ends, as when the program is sent SIGTERM

    COLORREF pixel(int x, int y) const;    // what the screen shows, as presented
    std::vector<COLORREF> pixels() const;  // all of it, row by row
    POINT mouse() const;
    HWND find_window(const char* title) const;  // a visible top-level window by its title
    RECT window_rect(HWND hwnd) const;          // logical, as GetWindowRect gives it
    // Where a top-level window shows on the screen, in device pixels (its window rectangle
    // scaled); empty for windows without a surface.
    RECT device_rect(HWND hwnd) const;
    bool save_png(const std::string& path) const;
    bool save_png(const std::string& path, const RECT& area) const;  // a part of the screen
    SIZE size() const;
    size_t bells() const;  // how often the display's bell rang, as a person hears it
};
Screen& screen();

// Runs the program's WinMain on a fresh headless platform. Each step runs when the program next
// waits for input, after everything queued has been handled, painted and presented, so steps also
// run inside modal loops. When the steps are used up and the program waits again, the harness
// posts WM_QUIT with code -1 and the run ends as StepsRanOut.
struct RunOptions {
    PlatformOptions platform;
    int cmd_show = SW_SHOWDEFAULT;
    HINSTANCE module = nullptr;  // the instance WinMain gets; null: the executable's own module
    // Runs on the fresh platform just before WinMain, to put something there first: another
    // program's window, or a class under a name the program means to register.
    std::function<void()> before_winmain;
};

// How a run ended. A scenario that closes the program expects Quit; one that only looks expects
// StepsRanOut; anything else is ReturnedEarly, which no scenario gets by accident.
enum class RunEnd {
    Quit,           // every step ran, the program's own loop took a WM_QUIT and WinMain returned
    StepsRanOut,    // every step ran and the program waited again; the harness's WM_QUIT ended it
    ReturnedEarly,  // WinMain returned with steps left, or without its loop taking a WM_QUIT
};
const char* run_end_name(RunEnd end);

struct [[nodiscard]] RunResult {
    RunEnd end = RunEnd::ReturnedEarly;
    int exit_code = 0;  // what WinMain returned
    int quit_code = 0;  // the code of the last WM_QUIT the program took (Quit only)
    size_t steps_run = 0;
    size_t steps_total = 0;
    // The program's loop took WM_QUIT, WinMain returned that WM_QUIT's code and it is `code`.
    bool quit_with(int code) const { return end == RunEnd::Quit && exit_code == quit_code && exit_code == code; }
    bool steps_ran_out() const { return end == RunEnd::StepsRanOut; }
    std::string describe() const;  // for failure messages: how it ended, the codes, the steps
};
using Step = std::function<void(Screen&)>;
[[nodiscard]] RunResult run_winmain(const std::vector<Step>& steps, const RunOptions& options = {});
// The same with steps that have no fixed end: `next` runs one step, or returns false when there is
// none left. Steps cannot be left over, so the run is Quit whenever the program's loop took a
// WM_QUIT and WinMain returned after it; steps_total counts the steps that ran.
using StepSource = std::function<bool(Screen&)>;
[[nodiscard]] RunResult run_winmain_stream(const StepSource& next, const RunOptions& options = {});

// Where text and icons were drawn on the screen since recording started, in device pixels.
// Everything else at a scale of 2 is the 1x picture enlarged; text and icons are drawn afresh.
void start_ink_recording();
std::vector<RECT> recorded_ink();

// A module holding the given resources, to test what happens when one is missing.
HINSTANCE make_module(const ResourceTable* table);

}  // namespace plat::testing
