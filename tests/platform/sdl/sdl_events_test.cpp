#include <gtest/gtest.h>

#include <cstring>

#include "backends/sdl/sdl_events.h"

namespace plat::sdl {
namespace {

constexpr Uint32 kMainWindow = 7;   // an SDL window the backend owns, at (112, 84)
constexpr Uint32 kPopupWindow = 9;  // another one, at (300, 400)
constexpr Uint32 kForeign = 8;      // a window the backend does not know

bool find(Uint32 id, WindowPlace& place) {
    if (id == kMainWindow)
        place = WindowPlace{kMainWindow, POINT{112, 84}};
    else if (id == kPopupWindow)
        place = WindowPlace{kPopupWindow, POINT{300, 400}, true};
    else
        return false;
    return true;
}

Event translate(const SDL_Event& in) {
    Event out;
    out.type = EventType::Restored;  // a value no test expects, so a missed fill shows
    EXPECT_TRUE(translate_event(in, find, out)) << "SDL event " << in.type;
    return out;
}

bool dropped(const SDL_Event& in) {
    Event out;
    return !translate_event(in, find, out);
}

SDL_Event motion(Uint32 window, int x, int y) {
    SDL_Event e{};
    e.motion = SDL_MouseMotionEvent{SDL_MOUSEMOTION, 1234, window, 0, 0, x, y, 0, 0};
    return e;
}

SDL_Event button(Uint32 type, Uint32 window, Uint8 which_button, int x, int y) {
    SDL_Event e{};
    e.button.type = type;
    e.button.timestamp = 55;
    e.button.windowID = window;
    e.button.button = which_button;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event key(Uint32 type, Uint32 window, SDL_Scancode sc, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.key.type = type;
    e.key.windowID = window;
    e.key.repeat = repeat;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = sym;
    return e;
}

SDL_Event window_event(Uint8 what, Uint32 window, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.window.type = SDL_WINDOWEVENT;
    e.window.windowID = window;
    e.window.event = what;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

TEST(SdlEvents, PointsInAWindowBecomeScreenPoints) {
    struct Case {
        const char* name;
        Uint32 window;
        int x, y;
        LONG screen_x, screen_y;
    };
    const Case cases[] = {
        {"inside", kMainWindow, 10, 20, 122, 104},
        {"origin", kMainWindow, 0, 0, 112, 84},
        {"left of and above, button held", kMainWindow, -62, -34, 50, 50},
        {"beyond the size, button held", kMainWindow, 888, 616, 1000, 700},
        {"off the screen's left edge", kMainWindow, -200, 0, -88, 84},
        {"another window", kPopupWindow, 5, 6, 305, 406},
    };
    for (const Case& c : cases) {
        const Event e = translate(motion(c.window, c.x, c.y));
        EXPECT_EQ(e.type, EventType::MouseMove) << c.name;
        EXPECT_EQ(e.surface, c.window) << c.name;
        EXPECT_EQ(e.x, c.screen_x) << c.name;
        EXPECT_EQ(e.y, c.screen_y) << c.name;
        EXPECT_EQ(e.time_ms, 1234u) << c.name;
    }
}

TEST(SdlEvents, ButtonsCarryTheirButtonAndScreenPoint) {
    struct Case {
        Uint32 type;
        Uint8 sdl_button;
        EventType expected;
        MouseButton button;
    };
    const Case cases[] = {
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, EventType::MouseDown, MouseButton::Left},
        {SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, EventType::MouseUp, MouseButton::Left},
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, EventType::MouseDown, MouseButton::Right},
        {SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, EventType::MouseUp, MouseButton::Middle},
    };
    for (const Case& c : cases) {
        const Event e = translate(button(c.type, kMainWindow, c.sdl_button, 300, -5));
        EXPECT_EQ(e.type, c.expected);
        EXPECT_EQ(e.button, c.button);
        EXPECT_EQ(e.x, 412);
        EXPECT_EQ(e.y, 79);
        EXPECT_EQ(e.time_ms, 55u);
    }
}

TEST(SdlEvents, WheelCountsNotchesAwayFromTheUserAtThePointer) {
    SDL_Event e{};
    e.wheel.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = kMainWindow;
    e.wheel.y = 1;
    e.wheel.mouseX = 40;
    e.wheel.mouseY = 50;
    Event out = translate(e);
    EXPECT_EQ(out.type, EventType::MouseWheel);
    EXPECT_EQ(out.wheel, 1);
    EXPECT_EQ(out.x, 152);
    EXPECT_EQ(out.y, 134);

    e.wheel.y = 2;
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    EXPECT_EQ(translate(e).wheel, -2);
}

TEST(SdlEvents, KeysCarryVirtualKeyScanCodeAndRepeat) {
    Event down = translate(key(SDL_KEYDOWN, kMainWindow, SDL_SCANCODE_RIGHT, SDLK_RIGHT, 1));
    EXPECT_EQ(down.type, EventType::KeyDown);
    EXPECT_EQ(down.surface, kMainWindow);
    EXPECT_EQ(down.vk, UINT(VK_RIGHT));
    EXPECT_EQ(down.scan, 0x4Du);
    EXPECT_TRUE(down.extended);
    EXPECT_TRUE(down.repeat);
    EXPECT_TRUE(down.text.empty());

    EXPECT_EQ(translate(key(SDL_KEYDOWN, kMainWindow, SDL_SCANCODE_RETURN, SDLK_RETURN)).text, "\r");
    EXPECT_TRUE(translate(key(SDL_KEYUP, kMainWindow, SDL_SCANCODE_RETURN, SDLK_RETURN)).text.empty());

    Event up = translate(key(SDL_KEYUP, kMainWindow, SDL_SCANCODE_F4, SDLK_F4));
    EXPECT_EQ(up.type, EventType::KeyUp);
    EXPECT_EQ(up.vk, UINT(VK_F4));
    EXPECT_FALSE(up.repeat);
    EXPECT_FALSE(up.extended);
}

TEST(SdlEvents, TextWithoutAKeyIsATextEvent) {
    SDL_Event e{};
    e.text.type = SDL_TEXTINPUT;
    e.text.windowID = kMainWindow;
    std::strcpy(e.text.text, "\xE2\x82\xAC");  // the euro sign, typed through a remapped key
    const Event out = translate(e);
    EXPECT_EQ(out.type, EventType::Text);
    EXPECT_EQ(out.surface, kMainWindow);
    EXPECT_EQ(out.text, "\xE2\x82\xAC");
}

TEST(SdlEvents, WindowEventsTheWindowManagerNeeds) {
    const std::pair<Uint8, EventType> cases[] = {
        {SDL_WINDOWEVENT_CLOSE, EventType::CloseRequested}, {SDL_WINDOWEVENT_FOCUS_GAINED, EventType::FocusGained},
        {SDL_WINDOWEVENT_FOCUS_LOST, EventType::FocusLost}, {SDL_WINDOWEVENT_EXPOSED, EventType::Exposed},
        {SDL_WINDOWEVENT_MINIMIZED, EventType::Minimized},  {SDL_WINDOWEVENT_RESTORED, EventType::Restored},
    };
    for (const auto& [what, type] : cases) {
        const Event e = translate(window_event(what, kMainWindow));
        EXPECT_EQ(e.type, type) << int(what);
        EXPECT_EQ(e.surface, kMainWindow) << int(what);
    }
}

TEST(SdlEvents, PopupsAreNeverMinimisedButDoGetTheRest) {
    EXPECT_TRUE(dropped(window_event(SDL_WINDOWEVENT_MINIMIZED, kPopupWindow)));
    EXPECT_TRUE(dropped(window_event(SDL_WINDOWEVENT_RESTORED, kPopupWindow)));
    EXPECT_EQ(translate(window_event(SDL_WINDOWEVENT_EXPOSED, kPopupWindow)).surface, kPopupWindow);
}

TEST(SdlEvents, MovedCarriesTheNewTopLeft) {
    const Event e = translate(window_event(SDL_WINDOWEVENT_MOVED, kMainWindow, 212, 168));
    EXPECT_EQ(e.type, EventType::Moved);
    EXPECT_EQ(e.x, 212);
    EXPECT_EQ(e.y, 168);
}

TEST(SdlEvents, QuitBelongsToNoWindow) {
    SDL_Event e{};
    e.quit.type = SDL_QUIT;
    const Event out = translate(e);
    EXPECT_EQ(out.type, EventType::Quit);
    EXPECT_EQ(out.surface, 0u);
}

// A release that comes for a window already gone (the dialog that Alt+F4 closed) or while SDL
// has no keyboard focus must still arrive, or the key would stay held.
TEST(SdlEvents, KeysArriveWhateverWindowSdlNamesForThem) {
    const std::pair<const char*, Uint32> cases[] = {
        {"a window that is gone", kForeign},
        {"no window", 0},
    };
    for (const auto& [name, window] : cases) {
        SCOPED_TRACE(name);
        const Event up = translate(key(SDL_KEYUP, window, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT));
        EXPECT_EQ(up.type, EventType::KeyUp);
        EXPECT_EQ(up.vk, static_cast<UINT>(VK_SHIFT));
        EXPECT_EQ(up.surface, 0u);
        SDL_Event text{};
        text.text.type = SDL_TEXTINPUT;
        text.text.windowID = window;
        std::strcpy(text.text.text, "a");
        EXPECT_EQ(translate(text).text, "a");
    }
}

TEST(SdlEvents, DropsWhatTheWindowManagerHasNoUseFor) {
    SDL_Event touch = motion(kMainWindow, 1, 1);
    touch.motion.which = SDL_TOUCH_MOUSEID;
    SDL_Event empty_text{};
    empty_text.text.type = SDL_TEXTINPUT;
    empty_text.text.windowID = kMainWindow;
    SDL_Event no_notches{};
    no_notches.wheel.type = SDL_MOUSEWHEEL;
    no_notches.wheel.windowID = kMainWindow;
    no_notches.wheel.x = 1;  // sideways only
    SDL_Event clipboard{};
    clipboard.type = SDL_CLIPBOARDUPDATE;

    const std::pair<const char*, SDL_Event> cases[] = {
        {"motion over a foreign window", motion(kForeign, 1, 1)},
        {"motion over no window", motion(0, 1, 1)},
        {"touch emulating the mouse", touch},
        {"side button", button(SDL_MOUSEBUTTONDOWN, kMainWindow, SDL_BUTTON_X1, 1, 1)},
        {"key with no virtual key", key(SDL_KEYDOWN, kMainWindow, SDL_SCANCODE_MUTE, SDLK_MUTE)},
        {"empty text", empty_text},
        {"sideways wheel", no_notches},
        {"shown", window_event(SDL_WINDOWEVENT_SHOWN, kMainWindow)},
        {"size changed", window_event(SDL_WINDOWEVENT_SIZE_CHANGED, kMainWindow, 10, 10)},
        {"close of a foreign window", window_event(SDL_WINDOWEVENT_CLOSE, kForeign)},
        {"clipboard update", clipboard},
    };
    for (const auto& [name, e] : cases)
        EXPECT_TRUE(dropped(e)) << name;
}

}  // namespace
}  // namespace plat::sdl
