// The backend on SDL's dummy driver, fed with pushed SDL events. Each test runs in its own
// process, so the environment can be changed freely.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "backends/sdl/sdl_backend.h"

namespace plat {
namespace {

class SdlBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        ASSERT_TRUE(backend_->open(error)) << error;
    }

    SurfaceId make_window(RECT rect, SurfaceKind kind = SurfaceKind::Normal, SurfaceId owner = 0) {
        SurfaceRequest request;
        request.rect = rect;
        request.title = "Test window";
        request.kind = kind;
        request.owner = owner;
        const SurfaceId id = backend_->create_surface(request);
        EXPECT_NE(id, 0u);
        return id;
    }

    std::unique_ptr<Backend> backend_ = make_sdl_backend();
};

void push_key_down(SurfaceId window, SDL_Scancode sc, SDL_Keycode sym) {
    SDL_Event e{};
    e.key.type = SDL_KEYDOWN;
    e.key.windowID = window;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = sym;
    SDL_PushEvent(&e);
}

void push_text(SurfaceId window, const char* text) {
    SDL_Event e{};
    e.text.type = SDL_TEXTINPUT;
    e.text.windowID = window;
    std::strcpy(e.text.text, text);
    SDL_PushEvent(&e);
}

void push_window_event(SurfaceId window, Uint8 what) {
    SDL_Event e{};
    e.window.type = SDL_WINDOWEVENT;
    e.window.windowID = window;
    e.window.event = what;
    SDL_PushEvent(&e);
}

void drain(Backend& backend) {
    Event ignored;
    while (backend.poll_event(ignored)) {
    }
}

TEST_F(SdlBackendTest, ReportsTheScreenOfDisplayZero) {
    EXPECT_STREQ(backend_->name(), "sdl");
    const SIZE size = backend_->screen_size();
    const RECT work = backend_->work_area();
    EXPECT_EQ(size.cx, 1024);
    EXPECT_EQ(size.cy, 768);
    EXPECT_EQ(work.right - work.left, 1024);
    EXPECT_FALSE(backend_->has_window_manager());
}

TEST_F(SdlBackendTest, WindowsSitWhereTheyWereAskedToAndMove) {
    const SurfaceId id = make_window(RECT{112, 84, 912, 684});
    SDL_Window* w = SDL_GetWindowFromID(id);
    ASSERT_NE(w, nullptr);
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(w, &x, &y);
    SDL_GetWindowSize(w, &width, &height);
    EXPECT_EQ(x, 112);
    EXPECT_EQ(y, 84);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_BORDERLESS);
    EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_HIDDEN);

    backend_->move_surface(id, RECT{-10, 20, 1014, 788});
    SDL_GetWindowPosition(w, &x, &y);
    SDL_GetWindowSize(w, &width, &height);
    EXPECT_EQ(x, -10);
    EXPECT_EQ(y, 20);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
}

TEST_F(SdlBackendTest, PopupsAreMarkedAsSuch) {
    const SurfaceId owner = make_window(RECT{0, 0, 100, 100});
    const SurfaceId popup = make_window(RECT{10, 10, 60, 90}, SurfaceKind::Popup, owner);
    const Uint32 flags = SDL_GetWindowFlags(SDL_GetWindowFromID(popup));
    EXPECT_TRUE(flags & SDL_WINDOW_POPUP_MENU);
    EXPECT_TRUE(flags & SDL_WINDOW_SKIP_TASKBAR);
}

TEST_F(SdlBackendTest, StaleAndUnknownSurfacesAreIgnored) {
    const SurfaceId id = make_window(RECT{0, 0, 10, 10});
    backend_->destroy_surface(id);
    Surface pixels;
    pixels.resize(10, 10);
    // None of these may touch a window that is gone.
    backend_->show_surface(id, true);
    backend_->move_surface(id, RECT{0, 0, 5, 5});
    backend_->set_title(id, "gone");
    backend_->set_icon(id, 1, 1, {0xFF000000});
    backend_->present(id, pixels, {pixels.bounds()});
    backend_->destroy_surface(id);
    backend_->destroy_surface(12345);
    EXPECT_EQ(SDL_GetWindowFromID(id), nullptr);
}

TEST_F(SdlBackendTest, TitlesAreUtf8) {
    const SurfaceId id = make_window(RECT{0, 0, 10, 10});
    backend_->set_title(id, "Farben \xC3\xA4ndern");
    EXPECT_STREQ(SDL_GetWindowTitle(SDL_GetWindowFromID(id)), "Farben \xC3\xA4ndern");
}

TEST_F(SdlBackendTest, PresentFillsTheWindowSurface) {
    const SurfaceId id = make_window(RECT{0, 0, 4, 3});
    Surface pixels;
    pixels.resize(4, 3);
    std::fill(pixels.pixels.begin(), pixels.pixels.end(), 0x00ECE9D8u);
    backend_->present(id, pixels, {RECT{1, 1, 2, 2}});
    SDL_Surface* shown = SDL_GetWindowSurface(SDL_GetWindowFromID(id));
    ASSERT_NE(shown, nullptr);
    const Uint32* row1 = reinterpret_cast<const Uint32*>(static_cast<Uint8*>(shown->pixels) + shown->pitch);
    EXPECT_EQ(row1[1] & 0xFFFFFF, 0x00ECE9D8u);
    EXPECT_EQ(row1[2] & 0xFFFFFF, 0u);
}

TEST_F(SdlBackendTest, PresentAfterAResizeUsesTheNewSize) {
    const SurfaceId id = make_window(RECT{0, 0, 4, 3});
    Surface pixels;
    pixels.resize(4, 3);
    backend_->present(id, pixels, {pixels.bounds()});
    backend_->move_surface(id, RECT{0, 0, 9, 7});
    pixels.resize(9, 7);
    std::fill(pixels.pixels.begin(), pixels.pixels.end(), 0x00123456u);
    backend_->present(id, pixels, {pixels.bounds()});
    SDL_Surface* shown = SDL_GetWindowSurface(SDL_GetWindowFromID(id));
    ASSERT_EQ(shown->w, 9);
    const Uint32* last_row =
        reinterpret_cast<const Uint32*>(static_cast<Uint8*>(shown->pixels) + ptrdiff_t{6} * shown->pitch);
    EXPECT_EQ(last_row[8] & 0xFFFFFF, 0x00123456u);
}

TEST_F(SdlBackendTest, KeyDownCarriesTheTextThatFollowsIt) {
    const SurfaceId id = make_window(RECT{0, 0, 10, 10});
    drain(*backend_);
    push_key_down(id, SDL_SCANCODE_A, SDLK_a);
    push_text(id, "a");
    push_key_down(id, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT);
    push_text(id, "\xC3\xA4");
    Event e;
    ASSERT_TRUE(backend_->wait_event(e, 1000));
    EXPECT_EQ(e.type, EventType::KeyDown);
    EXPECT_EQ(e.vk, UINT('A'));
    EXPECT_EQ(e.text, "a");
    ASSERT_TRUE(backend_->wait_event(e, 1000));
    EXPECT_EQ(e.vk, UINT(VK_SHIFT));
    EXPECT_EQ(e.text, "\xC3\xA4");  // text right after a key belongs to it
    EXPECT_FALSE(backend_->poll_event(e));
}

TEST_F(SdlBackendTest, TextAfterAnotherEventStandsAlone) {
    const SurfaceId id = make_window(RECT{0, 0, 10, 10});
    drain(*backend_);
    push_key_down(id, SDL_SCANCODE_A, SDLK_a);
    push_window_event(id, SDL_WINDOWEVENT_FOCUS_LOST);
    push_text(id, "x");
    Event e;
    ASSERT_TRUE(backend_->poll_event(e));
    EXPECT_EQ(e.type, EventType::KeyDown);
    EXPECT_TRUE(e.text.empty());
    ASSERT_TRUE(backend_->poll_event(e));
    EXPECT_EQ(e.type, EventType::FocusLost);
    ASSERT_TRUE(backend_->poll_event(e));
    EXPECT_EQ(e.type, EventType::Text);
    EXPECT_EQ(e.text, "x");
}

TEST_F(SdlBackendTest, WaitSkipsEventsThatMeanNothing) {
    const SurfaceId id = make_window(RECT{0, 0, 10, 10});
    drain(*backend_);
    push_window_event(id, SDL_WINDOWEVENT_SHOWN);
    push_window_event(id, SDL_WINDOWEVENT_ENTER);
    push_window_event(id, SDL_WINDOWEVENT_CLOSE);
    Event e;
    ASSERT_TRUE(backend_->wait_event(e, 1000));
    EXPECT_EQ(e.type, EventType::CloseRequested);
    EXPECT_EQ(e.surface, id);
    push_window_event(id, SDL_WINDOWEVENT_SHOWN);
    EXPECT_FALSE(backend_->wait_event(e, 20));
}

TEST_F(SdlBackendTest, MouseEventsAreInScreenCoordinates) {
    const SurfaceId id = make_window(RECT{112, 84, 912, 684});
    drain(*backend_);
    SDL_Event in{};
    in.button.type = SDL_MOUSEBUTTONDOWN;
    in.button.windowID = id;
    in.button.button = SDL_BUTTON_LEFT;
    in.button.x = 200;
    in.button.y = 12;
    SDL_PushEvent(&in);
    Event e;
    ASSERT_TRUE(backend_->wait_event(e, 1000));
    EXPECT_EQ(e.type, EventType::MouseDown);
    EXPECT_EQ(e.x, 312);
    EXPECT_EQ(e.y, 96);
}

TEST_F(SdlBackendTest, QuitReachesTheWindowManager) {
    SDL_Event in{};
    in.type = SDL_QUIT;
    SDL_PushEvent(&in);
    Event e;
    ASSERT_TRUE(backend_->wait_event(e, -1));
    EXPECT_EQ(e.type, EventType::Quit);
}

// Without an explicit driver the backend insists on a real display.
TEST(SdlBackendOpen, FailsWithOneLineWhenNoDisplayAnswers) {
    const char* displays[] = {nullptr, ":4097"};  // unset, and a display nobody serves
    for (const char* display : displays) {
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("WAYLAND_DISPLAY");
        if (display)
            setenv("DISPLAY", display, 1);
        else
            unsetenv("DISPLAY");
        std::unique_ptr<Backend> backend = make_sdl_backend();
        std::string error;
        EXPECT_FALSE(backend->open(error)) << (display ? display : "unset");
        EXPECT_NE(error.find("DISPLAY"), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace plat
