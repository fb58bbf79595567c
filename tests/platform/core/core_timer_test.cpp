// Timers on the headless clock: when they fire, coalescing, replacing, killing, and timers
// dying with their window.
#include "core_fixture.h"

namespace core_test {
namespace {

class TimerTest : public CoreTest {
protected:
    std::vector<WPARAM> ticks() {
        std::vector<WPARAM> ids;
        for (const Received& r : records_of(WM_TIMER))
            ids.push_back(r.wParam);
        return ids;
    }
    void advance_and_pump(uint32_t ms) {
        plat::testing::screen().advance_time(ms);
        plat::testing::pump();
    }
};

TEST_F(TimerTest, FiresWhenDueOnTheVirtualClock) {
    HWND hwnd = plain();
    plat::testing::pump();
    received().clear();
    ASSERT_NE(SetTimer(hwnd, 7, 100, nullptr), 0u);
    struct Step {
        uint32_t advance;
        size_t total_ticks;
    };
    const Step steps[] = {{0, 0}, {99, 0}, {1, 1}, {50, 1}, {50, 2}, {1000, 3}};
    for (const Step& s : steps) {
        advance_and_pump(s.advance);
        EXPECT_EQ(ticks().size(), s.total_ticks) << "after " << s.advance;
    }
    EXPECT_EQ(ticks().front(), 7u);
}

TEST_F(TimerTest, AtMostOneWmTimerWaitsPerTimer) {
    HWND hwnd = plain();
    SetTimer(hwnd, 1, 10, nullptr);
    SetTimer(hwnd, 2, 10, nullptr);
    plat::testing::screen().advance_time(1000);
    MSG msg;
    std::vector<WPARAM> ids;
    while (PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE))
        ids.push_back(msg.wParam);
    EXPECT_EQ(ids, (std::vector<WPARAM>{1, 2}));
}

TEST_F(TimerTest, SettingAgainReplacesTheTimer) {
    HWND hwnd = plain();
    plat::testing::pump();
    received().clear();
    SetTimer(hwnd, 3, 100, nullptr);
    advance_and_pump(60);
    EXPECT_EQ(SetTimer(hwnd, 3, 100, nullptr), 3u);
    advance_and_pump(60);
    EXPECT_TRUE(ticks().empty()) << "the deadline started again";
    advance_and_pump(40);
    EXPECT_EQ(ticks().size(), 1u);
    EXPECT_EQ(plat::testing::live_objects().timers, 1u);
}

TEST_F(TimerTest, KillTimerStopsItAndReportsUnknownTimers) {
    HWND hwnd = plain();
    plat::testing::pump();
    received().clear();
    SetTimer(hwnd, 4, 10, nullptr);
    EXPECT_TRUE(KillTimer(hwnd, 4));
    EXPECT_FALSE(KillTimer(hwnd, 4));
    EXPECT_FALSE(KillTimer(hwnd, 99));
    advance_and_pump(100);
    EXPECT_TRUE(ticks().empty());
}

TEST_F(TimerTest, ThreadTimersGetFreshIds) {
    UINT_PTR a = SetTimer(nullptr, 0, 100, nullptr);
    UINT_PTR b = SetTimer(nullptr, 0, 100, nullptr);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(SetTimer(nullptr, a, 200, nullptr), a) << "an existing id is replaced";
    EXPECT_EQ(plat::testing::live_objects().timers, 2u);
    EXPECT_TRUE(KillTimer(nullptr, a));
    EXPECT_TRUE(KillTimer(nullptr, b));
}

TEST_F(TimerTest, TimersDieWithTheirWindow) {
    HWND top = plain(RECT{0, 0, 100, 100});
    HWND kid = child(top, RECT{0, 0, 10, 10});
    SetTimer(top, 1, 10, nullptr);
    SetTimer(kid, 1, 10, nullptr);
    EXPECT_EQ(plat::testing::live_objects().timers, 2u);
    DestroyWindow(top);
    EXPECT_EQ(plat::testing::live_objects().timers, 0u);
    EXPECT_FALSE(KillTimer(kid, 1));
}

}  // namespace
}  // namespace core_test
