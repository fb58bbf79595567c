// Presenting a window's pixels on a server of the test's own. A surface beyond the size the X
// server shares goes through the presenter's small segment in bands: every pixel of every
// rectangle must arrive where it belongs, and the segment must stay small however large the
// window; a surface the server shares is presented from its own memory. What a fill left in one
// color the server fills itself, and the pixels around it still arrive.
#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "backends/x11/x11_present.h"
#include "backends/x11/x11_shm.h"
#include "driver/xvfb_server.h"
#include "gdi/pixel_memory.h"

namespace {

using plat::Surface;
using plat::x11::Presenter;
using plat::x11::SharedPixels;

struct PresentCase {
    const char* name;
    int width, height;
    std::vector<RECT> rects;
    bool shared;                    // the server reads the surface's own memory
    std::vector<RECT> filled = {};  // filled in one color each after the pattern, as a pane's paint
    bool unwritten = false;         // the fills only recorded, their memory left with the pattern
};

const PresentCase kCases[] = {
    {"small_popup_whole", 120, 300, {{0, 0, 120, 300}}, false},
    {"middling_window_of_an_odd_size", 129, 129, {{0, 0, 129, 129}}, false},
    {"window_shared_with_the_server", 800, 600, {{0, 0, 800, 600}}, true},
    {"maximised_whole_frame", 1600, 1000, {{0, 0, 1600, 1000}}, false},
    {"maximised_strips_across_the_halves",
     1600,
     1000,
     {{3, 0, 1597, 170}, {0, 170, 700, 1000}, {900, 400, 1600, 999}},
     false},
    {"maximised_one_narrow_column", 1600, 1000, {{798, 0, 803, 1000}}, false},
    {"maximised_panes_filled", 1600, 1000, {{0, 0, 1600, 1000}}, false, {{4, 80, 700, 900}, {704, 80, 1596, 900}}},
    {"maximised_strip_across_a_fill", 1600, 1000, {{500, 0, 900, 1000}}, false, {{0, 100, 1600, 800}}},
    {"shared_window_with_a_filled_pane", 800, 600, {{0, 0, 800, 600}}, true, {{10, 40, 600, 560}}},
    {"small_popup_filled", 120, 300, {{0, 0, 120, 300}}, false, {{2, 2, 118, 298}}},
    {"maximised_panes_unwritten",
     1600,
     1000,
     {{0, 0, 1600, 1000}},
     false,
     {{4, 80, 700, 900}, {704, 80, 1596, 900}},
     true},
    {"maximised_column_across_unwritten_panes",
     1600,
     1000,
     {{698, 0, 706, 1000}, {0, 899, 1600, 901}},
     false,
     {{4, 80, 700, 900}, {704, 80, 1596, 900}},
     true},
    {"shared_window_unwritten_pane", 800, 600, {{0, 0, 800, 600}}, true, {{10, 40, 600, 560}}, true},
};

void PrintTo(const PresentCase& c, std::ostream* out) {
    *out << c.name;
}

// A pixel that tells every place apart, and differs from what was there before.
uint32_t pattern(int x, int y, uint32_t round) {
    return (static_cast<uint32_t>(x) * 2654435761u ^ static_cast<uint32_t>(y) * 40503u ^ round) & 0xFFFFFF;
}

class PresenterTest : public ::testing::TestWithParam<PresentCase> {
protected:
    void SetUp() override {
        std::string why;
        // A server of each case's own: the cases may run at once.
        const std::string dir = std::string(E2E_ARTIFACTS_DIR) + "/PresenterTest_" + GetParam().name;
        ASSERT_TRUE(server_.start(dir, why, "1600x1000x24")) << why;
        c_ = xcb_connect(server_.display().c_str(), nullptr);
        ASSERT_FALSE(xcb_connection_has_error(c_));
        SharedPixels::instance().connect(c_);
        plat::set_pixel_memory(&SharedPixels::instance());
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        root_ = screen->root;
        window_ = xcb_generate_id(c_);
        const uint32_t override_redirect = 1;
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1600, 1000, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_OVERRIDE_REDIRECT,
                          &override_redirect);
        xcb_map_window(c_, window_);
        gc_ = xcb_generate_id(c_);
        xcb_create_gc(c_, gc_, window_, 0, nullptr);
        std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    }
    void TearDown() override {
        plat::set_pixel_memory(nullptr);
        SharedPixels::instance().disconnect();
        if (c_) xcb_disconnect(c_);
        server_.stop();
    }

    // How many pixels of the rectangle the window does not show as `s` has them.
    int wrong_pixels(const Surface& s, const RECT& r) {
        xcb_get_image_reply_t* image =
            xcb_get_image_reply(c_,
                                xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, static_cast<int16_t>(r.left),
                                              static_cast<int16_t>(r.top), static_cast<uint16_t>(r.right - r.left),
                                              static_cast<uint16_t>(r.bottom - r.top), ~0u),
                                nullptr);
        if (!image) return -1;
        const auto* got = reinterpret_cast<const uint32_t*>(xcb_get_image_data(image));
        int wrong = 0;
        for (LONG y = r.top; y < r.bottom; ++y)
            for (LONG x = r.left; x < r.right; ++x)
                wrong += (*got++ & 0xFFFFFF) != s.row(y)[x];
        std::free(image);
        return wrong;
    }

    e2e::XvfbServer server_;
    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_window_t window_ = 0;
    xcb_gcontext_t gc_ = 0;
};

// Two presents in a row, so that the second fills the halves the server read in the first.
TEST_P(PresenterTest, EveryRectangleArrivesWhole) {
    const PresentCase& c = GetParam();
    Surface s;
    ASSERT_TRUE(s.resize(c.width, c.height));
    EXPECT_EQ(SharedPixels::instance().segment_of(s.pixels.data()) != 0, c.shared);
    Presenter presenter(c_, window_, root_, gc_, plat::x11::PixelFormat{}, true);
    for (uint32_t round = 1; round <= 2; ++round) {
        s.solid.clear();
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                s.row(y)[x] = pattern(x, y, round);
        std::vector<plat::SolidAreas::Area> to_write;
        for (size_t i = 0; i < c.filled.size(); ++i) {
            const RECT& f = c.filled[i];
            const uint32_t color = pattern(static_cast<int>(i), 0, round);
            if (!c.unwritten) {
                for (LONG y = f.top; y < f.bottom; ++y)
                    std::fill(s.row(y) + f.left, s.row(y) + f.right, color);
            }
            s.solid.filled(f, color, c.unwritten, to_write);
        }
        presenter.present(s, c.rects);
        // What the window must show: the fills, also where the memory never had them.
        s.prepare(s.bounds());
        for (const RECT& r : c.rects)
            EXPECT_EQ(wrong_pixels(s, r), 0) << "round " << round << ", rectangle " << r.left << "," << r.top;
    }
    EXPECT_TRUE(presenter.uses_shm());
    EXPECT_LE(presenter.staging_bytes(), Presenter::kStagingBytes);
}

// Another client may destroy a window at any time, also just before its fills are presented. The
// requests on the window itself then fail, as they must; nothing else may: the layer reports every
// other error as a fault of its own.
TEST_P(PresenterTest, AWindowDestroyedBeforeItsFillsLeavesErrorsOnlyAboutItself) {
    const PresentCase& c = GetParam();
    if (c.filled.empty()) return;
    Surface s;
    ASSERT_TRUE(s.resize(c.width, c.height));
    std::vector<plat::SolidAreas::Area> to_write;
    for (const RECT& f : c.filled)
        s.solid.filled(f, 0x336699, c.unwritten, to_write);
    xcb_destroy_window(c_, window_);
    {
        Presenter presenter(c_, window_, root_, gc_, plat::x11::PixelFormat{}, true);
        presenter.present(s, c.rects);
    }
    std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
        if (event->response_type == 0) {
            const auto* error = reinterpret_cast<const xcb_generic_error_t*>(event);
            EXPECT_EQ(error->resource_id, window_)
                << "X error " << int{error->error_code} << " on request " << int{error->major_code};
        }
        std::free(event);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PresenterTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PresentCase>& row) { return std::string(row.param.name); });

}  // namespace
