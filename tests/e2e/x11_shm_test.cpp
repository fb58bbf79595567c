// Surface memory shared with the X server, on a server of the test's own: a segment freed right
// after it was made (a window resized twice in one burst) must still have reached the server,
// or its attach fails and its detach names a segment the server never had.
#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "backends/x11/x11_shm.h"
#include "driver/xcb_reply.h"
#include "driver/xvfb_server.h"

namespace {

using plat::x11::SharedPixels;

class SharedPixelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(server_.start(std::string(E2E_ARTIFACTS_DIR) + "/SharedPixelsTest", why)) << why;
        c_ = xcb_connect(server_.display().c_str(), nullptr);
        ASSERT_FALSE(xcb_connection_has_error(c_));
        SharedPixels::instance().connect(c_);
    }
    void TearDown() override {
        SharedPixels::instance().disconnect();
        if (c_) xcb_disconnect(c_);
        server_.stop();
    }

    // The errors the server sent, after a round trip that lets every one arrive.
    std::vector<std::string> errors() {
        free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
        std::vector<std::string> found;
        while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
            if (e->response_type == 0) {
                const auto* error = reinterpret_cast<const xcb_generic_error_t*>(e);
                found.push_back("error " + std::to_string(error->error_code) + " on request " +
                                std::to_string(error->major_code) + "." + std::to_string(error->minor_code));
            }
            std::free(e);
        }
        return found;
    }

    e2e::XvfbServer server_;
    xcb_connection_t* c_ = nullptr;
};

TEST_F(SharedPixelsTest, MemoryFreedAtOnceAfterItWasMadeLeavesTheServerWithoutErrors) {
    SharedPixels& lender = SharedPixels::instance();
    constexpr size_t kBytes = size_t{800} * 600 * 4;
    void* first = lender.allocate(kBytes);  // proves that the server attaches our memory
    ASSERT_NE(first, nullptr);
    for (int i = 0; i < 20; ++i) {
        void* memory = lender.allocate(kBytes);
        ASSERT_NE(memory, nullptr);
        ASSERT_NE(lender.segment_of(memory), 0u);
        EXPECT_TRUE(lender.release(memory, kBytes));
    }
    EXPECT_TRUE(lender.release(first, kBytes));
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

}  // namespace
