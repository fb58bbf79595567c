// A long seeded stream of random input into the real program: mouse anywhere (weighted toward
// the parts a person aims at), keys of every kind, typed text outside ASCII, and the window
// commands. Nothing may crash, the program's invariants must hold after every batch, and the
// live objects must stay bounded. When the program ends (Close, Return on Close, Alt+F4) it is
// started again until the budget is spent; the last run is closed and must return 0.
//
// VANDRELL_RANDOM_SEED picks the stream (the seed is printed first, so a failure can be
// replayed); VANDRELL_RANDOM_EVENTS sets how many input actions are given. A run that ends without
// a clean close, or takes no input, fails at once; so does a program that stops asking for input
// (a watchdog ends the process with the seed). A full-length stream must also have reached the
// parts it aims at: the dialog, a dropped list, a divider drag and the system menu.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <mutex>
#include <random>
#include <thread>

#include "app/app_state.h"
#include "program_fixture.h"
#include "reliability_support.h"
#include "testing/platform_testing.h"

namespace {

using plat::testing::live_objects;
using plat::testing::LiveObjects;

constexpr uint64_t kDefaultSeed = 20261222;
constexpr uint64_t kDefaultEvents = 100000;
constexpr uint64_t kCheckEvery = 2000;                  // live objects are counted this often
constexpr int kClosingSteps = 100;                      // closing that takes longer than this has failed
constexpr auto kStallLimit = std::chrono::seconds(30);  // no step for this long: the program hangs
// A stream this long must reach each part it aims at at least kMinReached times; shorter streams
// (replays of a failure) only report what they reached.
constexpr uint64_t kCoverageEvents = 20000;
constexpr uint64_t kMinReached = 5;
const char kDialogTitle[] = "RGB Values";

// Slack over the counts seen when a run starts: the dialog with its nine boxes, an open list,
// a menu, the caret and a scroll repeat fit well inside it; a leak per event does not.
constexpr size_t kWindowSlack = 80;
constexpr size_t kGdiSlack = 8;
constexpr size_t kTimerSlack = 4;

const char* const kTexts[] = {"0",  "7",   "12", "255",      "300",          "-1",       "+",
                              " ",  "abc", "x",  "\xC3\xA9", "\xE2\x82\xAC", "\xC3\xA4", "9\xC3\xA4\xE2\x82\xAC",
                              "1e3"};
const UINT kKeys[] = {VK_TAB,   VK_RETURN, VK_ESCAPE,  VK_F4,     VK_LEFT, VK_RIGHT,  VK_UP,    VK_DOWN,
                      VK_HOME,  VK_END,    VK_PRIOR,   VK_NEXT,   VK_BACK, VK_DELETE, VK_SPACE, VK_F10,
                      VK_SHIFT, VK_MENU,   VK_CONTROL, VK_INSERT, VK_APPS, 'A',       '5'};
struct Chord {
    UINT held, key;
};
const Chord kChords[] = {{VK_MENU, VK_SPACE}, {VK_SHIFT, VK_TAB}, {VK_MENU, VK_DOWN},  {VK_MENU, VK_UP},
                         {VK_CONTROL, 'A'},   {VK_SHIFT, VK_END}, {VK_SHIFT, VK_HOME}, {VK_MENU, VK_ESCAPE}};
const int kButtonKeys[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
const WPARAM kSysCommands[] = {SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE, SC_KEYMENU, SC_MOUSEMENU};

RECT EmptyRect() {
    return RECT{0, 0, 0, 0};
}

RECT RectOf(HWND hwnd) {
    RECT rect = EmptyRect();
    if (hwnd) GetWindowRect(hwnd, &rect);
    return rect;
}

HWND DialogWindow() {
    return FindWindowA(NULL, kDialogTitle);
}

// A popup that is neither the main window nor the dialog: a dropped list or a menu.
HWND SomePopup(std::mt19937_64& rng) {
    std::vector<HWND> popups;
    for (HWND w : reliability::top_levels())
        if (w != g_hMainWnd && w != DialogWindow() && IsWindowVisible(w)) popups.push_back(w);
    if (popups.empty()) return NULL;
    return popups[std::uniform_int_distribution<size_t>(0, popups.size() - 1)(rng)];
}

class RandomInput {
public:
    RandomInput(uint64_t seed, uint64_t events) : rng_(seed), budget_(events) {}

    bool Step(Screen& s);  // false once closing has taken too many steps
    void StartRun() {
        run_base_set_ = false;
        closing_steps_ = 0;
        had_dialog_ = had_list_ = had_menu_ = was_dragging_ = false;
    }
    uint64_t events_run() const { return events_run_; }
    bool failed() const { return failed_; }
    std::string reached() const;
    LiveObjects first() const { return first_; }
    LiveObjects last() const { return last_; }
    struct Reached {
        uint64_t dialogs = 0, lists = 0, drags = 0, system_menus = 0;  // how often each began or ended
    };
    Reached reached_counts() const { return reached_; }

private:
    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    bool Chance(int percent) { return Uniform(0, 99) < percent; }
    POINT PointIn(const RECT& rect);
    POINT Target(Screen& s);
    RECT CaptionRect();
    RECT CaptionBoxes();
    RECT DividerZone();
    void Act(Screen& s);
    void MouseAction(Screen& s);
    void Drag(Screen& s);
    void KeyAction(Screen& s);
    void WindowCommand();
    bool Close(Screen& s);
    void CheckInvariants();
    void CheckLiveObjects();
    void CountReached();
    void Fail(const std::string& what);

    std::mt19937_64 rng_;
    uint64_t budget_;
    uint64_t events_run_ = 0;
    uint64_t next_check_ = kCheckEvery;
    bool failed_ = false;
    bool run_base_set_ = false;
    int closing_steps_ = 0;
    LiveObjects run_base_, first_, last_;
    // How many batches found the program in each state, to show the stream reaches them.
    uint64_t in_dialog_ = 0, dragging_ = 0, minimised_ = 0, maximised_ = 0, popup_ = 0;
    // What the last batch found, to count each dialog, list, drag and menu once.
    bool had_dialog_ = false, had_list_ = false, had_menu_ = false, was_dragging_ = false;
    Reached reached_;
};

std::string RandomInput::reached() const {
    return "dialogs opened " + std::to_string(reached_.dialogs) + ", lists dropped " + std::to_string(reached_.lists) +
           ", drags done " + std::to_string(reached_.drags) + ", system menus opened " +
           std::to_string(reached_.system_menus) + "; batches with the dialog open " + std::to_string(in_dialog_) +
           ", dragging " + std::to_string(dragging_) + ", minimised " + std::to_string(minimised_) + ", maximised " +
           std::to_string(maximised_) + ", a list or menu open " + std::to_string(popup_);
}

// Whether a visible top-level window of the class is up: "ComboLBox" a dropped list, "#32768"
// a popup menu (the program's only menu is the system menu).
bool ShowsPopupOfClass(const char* class_name) {
    for (HWND w : reliability::top_levels()) {
        char name[64] = {};
        GetClassNameA(w, name, sizeof(name));
        if (IsWindowVisible(w) && std::string(name) == class_name) return true;
    }
    return false;
}

void RandomInput::CountReached() {
    const bool dialog = DialogWindow() != NULL, list = ShowsPopupOfClass("ComboLBox"),
               menu = ShowsPopupOfClass("#32768"), dragging = g_dragging != 0;
    reached_.dialogs += dialog && !had_dialog_;
    reached_.lists += list && !had_list_;
    reached_.system_menus += menu && !had_menu_;
    reached_.drags += was_dragging_ && !dragging;
    had_dialog_ = dialog;
    had_list_ = list;
    had_menu_ = menu;
    was_dragging_ = dragging;
}

POINT RandomInput::PointIn(const RECT& rect) {
    if (rect.right <= rect.left || rect.bottom <= rect.top) return {Uniform(0, 1023), Uniform(0, 767)};
    return {Uniform(rect.left, rect.right - 1), Uniform(rect.top, rect.bottom - 1)};
}

RECT RandomInput::CaptionRect() {
    RECT rect = RectOf(g_hMainWnd);
    rect.bottom = rect.top + GetSystemMetrics(SM_CYFIXEDFRAME) + GetSystemMetrics(SM_CYCAPTION);
    return rect;
}

RECT RandomInput::CaptionBoxes() {
    RECT rect = CaptionRect();
    rect.left = rect.right - 3 * GetSystemMetrics(SM_CXSIZE) - GetSystemMetrics(SM_CXFIXEDFRAME) - 4;
    return rect;
}

// A few pixels either side of the divider, over the whole client height.
RECT RandomInput::DividerZone() {
    RECT client = EmptyRect();
    GetClientRect(g_hMainWnd, &client);
    POINT origin = {g_dividerX - 4, 0};
    ClientToScreen(g_hMainWnd, &origin);
    return RECT{origin.x, origin.y, origin.x + 9, origin.y + client.bottom};
}

// Where the pointer goes: the main window and its parts most of the time, the dialog, its boxes
// and the dropped list when they are there, and anywhere on (or just off) the screen.
POINT RandomInput::Target(Screen& s) {
    HWND dialog = DialogWindow();
    switch (Uniform(0, 9)) {
        case 0:
            return {Uniform(-8, s.size().cx + 8), Uniform(-8, s.size().cy + 8)};
        case 1:
            return PointIn(CaptionRect());
        case 2:
            return PointIn(CaptionBoxes());
        case 3:
            return PointIn(DividerZone());
        case 4:
            return PointIn(RectOf(Chance(10) ? g_hCloseButton : g_hColorButton));
        case 5:
            return PointIn(RectOf(dialog));
        case 6:
            return PointIn(RectOf(dialog ? g_hComboBoxes[Uniform(0, 8)] : NULL));
        case 7:
            return PointIn(RectOf(SomePopup(rng_)));
        default:
            return PointIn(RectOf(g_hMainWnd));
    }
}

void RandomInput::Drag(Screen& s) {
    POINT from = Target(s);
    s.move_mouse(from.x, from.y);
    s.press(1);
    for (int i = Uniform(1, 6); i > 0; --i) {
        POINT to = Chance(70) ? POINT{from.x + Uniform(-400, 400), from.y + Uniform(-20, 20)} : Target(s);
        s.move_mouse(to.x, to.y);
    }
    if (Chance(90)) s.release(1);
}

void RandomInput::MouseAction(Screen& s) {
    POINT at = Target(s);
    int button = Chance(80) ? 1 : Uniform(2, 3);
    switch (Uniform(0, 7)) {
        case 0:
        case 1:
            s.move_mouse(at.x, at.y);
            return;
        case 2:
            s.move_mouse(at.x, at.y);
            s.press(button);
            return;
        case 3:
            s.move_mouse(at.x, at.y);
            s.release(button);
            return;
        case 4:
            s.click(at.x, at.y, button);
            return;
        case 5:
            s.double_click(at.x, at.y);
            return;
        case 6:
            s.move_mouse(at.x, at.y);
            s.wheel(Uniform(-3, 3));
            return;
        default:
            Drag(s);
            return;
    }
}

void RandomInput::KeyAction(Screen& s) {
    const UINT key = kKeys[Uniform(0, std::size(kKeys) - 1)];
    switch (Uniform(0, 9)) {
        case 0:
            s.key_down(key);
            return;
        case 1:
            s.key_up(key);
            return;
        case 2:
        case 3: {
            const Chord& chord = kChords[Uniform(0, std::size(kChords) - 1)];
            s.chord({chord.held, chord.key});
            return;
        }
        case 4:
        case 5:
            s.type(kTexts[Uniform(0, std::size(kTexts) - 1)]);
            return;
        default:
            s.key(key);
            return;
    }
}

// Minimise, maximise and restore through the system command a menu or caption box sends.
void RandomInput::WindowCommand() {
    WPARAM command = kSysCommands[Uniform(0, std::size(kSysCommands) - 1)];
    PostMessageA(g_hMainWnd, WM_SYSCOMMAND, command, 0);
}

void RandomInput::Act(Screen& s) {
    int roll = Uniform(0, 999);
    if (roll < 2)
        s.chord({VK_MENU, VK_F4});
    else if (roll < 20)
        WindowCommand();
    else if (roll < 60)
        s.advance_time(Uniform(1, 700));
    else if (roll < 600)
        MouseAction(s);
    else
        KeyAction(s);
}

// With the budget spent: let go of everything, close lists and menus, submit the dialog, then
// close the main window with Alt+F4 (or, should that not reach it, the system close command).
bool RandomInput::Close(Screen& s) {
    if (++closing_steps_ > kClosingSteps) return false;
    for (int button : {1, 2, 3})
        if (GetAsyncKeyState(kButtonKeys[button - 1]) & 0x8000) s.release(button);
    for (UINT key : kKeys)
        if (GetAsyncKeyState((int)key) & 0x8000) s.key_up(key);
    if (SomePopup(rng_)) {
        s.key(VK_ESCAPE);
        return true;
    }
    if (DialogWindow()) {
        if (closing_steps_ < 20)
            s.key(VK_RETURN);  // Submit; Escape leaves this dialog open
        else
            PostMessageA(DialogWindow(), WM_SYSCOMMAND, SC_CLOSE, 0);
        return true;
    }
    if (closing_steps_ < 40)
        s.chord({VK_MENU, VK_F4});
    else
        PostMessageA(g_hMainWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    return true;
}

void RandomInput::Fail(const std::string& what) {
    if (!failed_) ADD_FAILURE() << what << " after " << events_run_ << " events";
    failed_ = true;
    budget_ = 0;  // close the program; the rest would only repeat the fault
}

void RandomInput::CheckInvariants() {
    if (g_dividerX < 150 || g_dividerX > 500) Fail("divider at " + std::to_string(g_dividerX));
    int dialogs = reliability::count_titled(kDialogTitle);
    if (dialogs > 1) Fail(std::to_string(dialogs) + " color dialogs");
    if (g_hMainWnd && IsWindow(g_hMainWnd) && (IsWindowEnabled(g_hMainWnd) != 0) != (dialogs == 0))
        Fail(std::string("main window ") + (dialogs ? "enabled with" : "disabled without") + " a dialog");
}

void RandomInput::CheckLiveObjects() {
    LiveObjects now = live_objects();
    last_ = now;
    if (now.windows > run_base_.windows + kWindowSlack || now.brushes > run_base_.brushes + kGdiSlack ||
        now.dcs > run_base_.dcs + kGdiSlack || now.timers > run_base_.timers + kTimerSlack ||
        now.fonts > run_base_.fonts + kGdiSlack)
        Fail("live objects grew: windows " + std::to_string(now.windows) + ", brushes " + std::to_string(now.brushes) +
             ", dcs " + std::to_string(now.dcs) + ", timers " + std::to_string(now.timers) + ", fonts " +
             std::to_string(now.fonts));
}

bool RandomInput::Step(Screen& s) {
    if (!run_base_set_) {
        run_base_ = live_objects();
        if (events_run_ == 0) first_ = run_base_;
        run_base_set_ = true;
    }
    CheckInvariants();
    CountReached();
    in_dialog_ += DialogWindow() != NULL;
    dragging_ += g_dragging != 0;
    minimised_ += IsIconic(g_hMainWnd) != 0;
    maximised_ += IsZoomed(g_hMainWnd) != 0;
    popup_ += SomePopup(rng_) != NULL;
    if (budget_ == 0) return Close(s);
    for (int n = Uniform(1, 3); n > 0 && budget_ > 0; --n, --budget_, ++events_run_)
        Act(s);
    if (events_run_ >= next_check_) {
        next_check_ += kCheckEvery;
        CheckLiveObjects();
    }
    return true;
}

// Ends the process, naming the seed, when the program stops asking for input: a loop that no
// longer waits would otherwise spin until the suite's time limit.
class Watchdog {
public:
    explicit Watchdog(std::string replay) : replay_(std::move(replay)), thread_([this] { Watch(); }) {}
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    void Fed(uint64_t events) {
        events_ = events;
        last_ = Now();
    }

private:
    static int64_t Now() {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    void Watch() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!wake_.wait_for(lock, std::chrono::seconds(1), [this] { return done_; })) {
            if (Now() - last_ < kStallLimit.count()) continue;
            std::fprintf(stderr, "random input: the program took no step for %lld s after %llu events; %s\n",
                         (long long)kStallLimit.count(), (unsigned long long)events_.load(), replay_.c_str());
            std::fflush(stderr);
            std::_Exit(3);
        }
    }

    std::string replay_;
    std::atomic<int64_t> last_{Now()};
    std::atomic<uint64_t> events_{0};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::thread thread_;  // last: it starts once everything it reads is there
};

class RandomInputTest : public ProgramTest {};

TEST_F(RandomInputTest, ProgramSurvivesAndKeepsItsInvariants) {
    uint64_t seed = reliability::env_number("VANDRELL_RANDOM_SEED", kDefaultSeed);
    uint64_t events = reliability::env_number("VANDRELL_RANDOM_EVENTS", kDefaultEvents);
    std::printf("random input: VANDRELL_RANDOM_SEED=%llu VANDRELL_RANDOM_EVENTS=%llu\n", (unsigned long long)seed,
                (unsigned long long)events);
    std::fflush(stdout);
    const std::string replay = "VANDRELL_RANDOM_SEED=" + std::to_string(seed);
    SCOPED_TRACE(replay);
    auto input = std::make_shared<RandomInput>(seed, events);
    Watchdog watchdog(replay);
    int runs = 0;
    do {
        RestoreProgramDefaults();
        input->StartRun();
        uint64_t before = input->events_run();
        RunResult result = plat::testing::run_winmain_stream([&](Screen& s) {
            watchdog.Fed(input->events_run());
            return input->Step(s);
        });
        ++runs;
        ASSERT_TRUE(QuitWith(result, 0)) << "run " << runs << " after " << input->events_run() << " events";
        // A run that took no input would be started again for ever.
        ASSERT_GT(input->events_run(), before) << "run " << runs << " took no input; " << result.describe();
    } while (input->events_run() < events);
    LiveObjects end = live_objects();
    std::printf(
        "random input: %llu events in %d runs; live windows %zu -> %zu, brushes %zu -> %zu, "
        "dcs %zu -> %zu, timers %zu -> %zu; after the last close: windows %zu, brushes %zu\n",
        (unsigned long long)input->events_run(), runs, input->first().windows, input->last().windows,
        input->first().brushes, input->last().brushes, input->first().dcs, input->last().dcs, input->first().timers,
        input->last().timers, end.windows, end.brushes);
    std::printf("random input: %s\n", input->reached().c_str());
    EXPECT_FALSE(input->failed());
    if (events < kCoverageEvents) return;
    const RandomInput::Reached reached = input->reached_counts();
    EXPECT_GE(reached.dialogs, kMinReached) << input->reached();
    EXPECT_GE(reached.lists, kMinReached) << input->reached();
    EXPECT_GE(reached.drags, kMinReached) << input->reached();
    EXPECT_GE(reached.system_menus, kMinReached) << input->reached();
}

}  // namespace
