// The message queue: sent versus posted, the retrieval order, filters, WM_QUIT, translation and
// dispatch.
#include "backends/backend.h"
#include "core_fixture.h"

namespace core_test {
namespace {

class QueueTest : public CoreTest {
protected:
    // Retrieves everything without waiting and returns the message numbers in order.
    std::vector<UINT> drain(HWND filter = nullptr, UINT min = 0, UINT max = 0) {
        std::vector<UINT> got;
        MSG msg;
        for (int i = 0; i < 100 && PeekMessageA(&msg, filter, min, max, PM_REMOVE); ++i) {
            got.push_back(msg.message);
            if (msg.message != WM_QUIT) DispatchMessageA(&msg);
        }
        return got;
    }

    // Focuses a fresh window, lets `input` act on the screen, runs the queue through
    // TranslateMessage and returns the WM_CHAR characters that came out.
    template <class Input>
    std::vector<WPARAM> typed_chars(Input input) {
        SetFocus(plain());
        drain();
        received().clear();
        input(plat::testing::screen());
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        std::vector<WPARAM> chars;
        for (const Received& r : records_of(WM_CHAR))
            chars.push_back(r.wParam);
        return chars;
    }
};

TEST_F(QueueTest, SentMessagesRunAtOncePostedOnesWait) {
    HWND hwnd = plain();
    drain();
    received().clear();
    EXPECT_EQ(SendMessageA(hwnd, WM_USER + 1, 0, 0), 0);
    EXPECT_EQ(messages_of(hwnd), std::vector<UINT>{WM_USER + 1});
    EXPECT_TRUE(PostMessageA(hwnd, WM_USER + 2, 7, 8));
    EXPECT_EQ(messages_of(hwnd).size(), 1u) << "nothing runs until the queue is read";
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, hwnd);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 2));
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_EQ(msg.lParam, 8);
}

TEST_F(QueueTest, SendMessageReturnsTheProcedureResult) {
    HWND hwnd = plain();
    override_hook() = [](HWND, UINT msg, WPARAM w, LPARAM, LRESULT& result) {
        if (msg != WM_USER) return false;
        result = static_cast<LRESULT>(w * 2);
        return true;
    };
    EXPECT_EQ(SendMessageA(hwnd, WM_USER, 21, 0), 42);
}

TEST_F(QueueTest, PostedBeforeQuitBeforePaintBeforeTimer) {
    HWND hwnd = plain();
    drain();
    SetTimer(hwnd, 1, 10, nullptr);
    plat::testing::screen().advance_time(10);
    InvalidateRect(hwnd, nullptr, FALSE);
    PostMessageA(hwnd, WM_USER + 1, 0, 0);
    PostMessageA(hwnd, WM_USER + 2, 0, 0);
    EXPECT_EQ(drain(), (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_PAINT, WM_TIMER}));
    PostMessageA(hwnd, WM_USER + 3, 0, 0);
    PostQuitMessage(5);
    PostMessageA(hwnd, WM_USER + 4, 0, 0);
    EXPECT_EQ(drain(), (std::vector<UINT>{WM_USER + 3, WM_USER + 4, WM_QUIT}));
}

TEST_F(QueueTest, GetMessageReturnsFalseForQuitWithTheCode) {
    PostQuitMessage(3);
    MSG msg;
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), FALSE);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) << "the quit was taken";
}

TEST_F(QueueTest, ThreadMessagesHaveNoWindow) {
    EXPECT_TRUE(PostMessageA(nullptr, WM_USER + 9, 1, 2));
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, nullptr);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 9));
    EXPECT_EQ(DispatchMessageA(&msg), 0);
}

TEST_F(QueueTest, FiltersAndNoRemove) {
    HWND a = plain();
    HWND b = plain();
    drain();
    PostMessageA(a, WM_USER + 1, 0, 0);
    PostMessageA(b, WM_USER + 2, 0, 0);
    PostMessageA(a, WM_USER + 3, 0, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, b, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 2));
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_USER + 3, WM_USER + 3, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 3));
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_USER + 10, WM_USER + 20, PM_REMOVE));
    EXPECT_EQ(drain(), (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
}

TEST_F(QueueTest, MessagesOfADestroyedWindowAreDropped) {
    HWND a = plain();
    drain();
    PostMessageA(a, WM_USER + 1, 0, 0);
    DestroyWindow(a);
    EXPECT_TRUE(drain().empty());
}

TEST_F(QueueTest, TranslateMessageMakesControlCharacters) {
    HWND hwnd = plain();
    drain();
    struct Case {
        UINT vk;
        WPARAM ch;
    };
    const Case cases[] = {{VK_BACK, 8}, {VK_TAB, 9}, {VK_RETURN, 13}, {VK_ESCAPE, 27}};
    for (const Case& c : cases) {
        MSG key{hwnd, WM_KEYDOWN, c.vk, 1, 0, {0, 0}};
        EXPECT_TRUE(TranslateMessage(&key));
        MSG msg;
        ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) << c.vk;
        EXPECT_EQ(msg.message, static_cast<UINT>(WM_CHAR));
        EXPECT_EQ(msg.wParam, c.ch);
        EXPECT_EQ(msg.hwnd, hwnd);
    }
    MSG up{hwnd, WM_KEYUP, VK_RETURN, 0, 0, {0, 0}};
    EXPECT_TRUE(TranslateMessage(&up)) << "key messages count as translated";
    MSG other{hwnd, WM_USER, 0, 0, 0, {0, 0}};
    EXPECT_FALSE(TranslateMessage(&other));
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, TypedTextBecomesWindows1252Characters) {
    auto chars = typed_chars([](plat::testing::Screen& screen) {
        screen.type("a1\xC3\xA9");  // a, 1, e acute
    });
    EXPECT_EQ(chars, (std::vector<WPARAM>{'a', '1', 0xE9}));
}

TEST_F(QueueTest, CtrlLettersBecomeControlCharacters) {
    auto chars = typed_chars([](plat::testing::Screen& screen) {
        screen.chord({VK_CONTROL, 'C'});
        screen.chord({VK_CONTROL, 'Z'});
        screen.key(VK_BACK);
    });
    EXPECT_EQ(chars, (std::vector<WPARAM>{3, 26, 8}));
}

TEST_F(QueueTest, TimerProcRunsThroughDispatch) {
    static int calls = 0;
    static UINT_PTR seen_id = 0;
    struct Local {
        static void CALLBACK Tick(HWND, UINT msg, UINT_PTR id, DWORD) {
            ++calls;
            seen_id = id;
        }
    };
    UINT_PTR id = SetTimer(nullptr, 0, 50, Local::Tick);
    ASSERT_NE(id, 0u);
    plat::testing::screen().advance_time(50);
    plat::testing::pump();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen_id, id);
}

TEST_F(QueueTest, GetMessageWaitsOnTheVirtualClockForATimer) {
    HWND hwnd = plain();
    drain();
    SetTimer(hwnd, 9, 500, nullptr);
    DWORD start = GetTickCount();
    MSG msg;
    do {
        ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
        DispatchMessageA(&msg);
    } while (msg.message != WM_TIMER);
    EXPECT_EQ(msg.wParam, 9u);
    EXPECT_EQ(GetTickCount() - start, 500u);
    EXPECT_EQ(static_cast<DWORD>(GetMessageTime()), GetTickCount());
}

TEST_F(QueueTest, GetMessageEndsWhenNothingIsLeftToDo) {
    HWND hwnd = top_level(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    override_hook() = [](HWND, UINT msg, WPARAM, LPARAM, LRESULT&) {
        if (msg == WM_DESTROY) PostQuitMessage(0);
        return false;
    };
    MSG msg;
    int rounds = 0;
    while (GetMessageA(&msg, nullptr, 0, 0) && rounds++ < 1000) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_FALSE(IsWindow(hwnd)) << "the session end closed the window";
}

// A display that goes away while the program runs is a failure; once the program has taken its
// WM_QUIT it is leaving anyway, and the exit code is the one it leaves with.
using LostDisplayDeathTest = QueueTest;

TEST_F(LostDisplayDeathTest, WhileTheProgramRunsItEndsWithCode1AndTheMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(plat::end_for_lost_display("lost the connection to the display"), ::testing::ExitedWithCode(1),
                ": lost the connection to the display\n$");
}

TEST_F(LostDisplayDeathTest, AfterTheQuitItEndsQuietlyWithTheQuitsCode) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int code : {0, 3}) {
        EXPECT_EXIT(
            {
                PostQuitMessage(code);
                MSG msg;
                GetMessageA(&msg, nullptr, 0, 0);
                plat::end_for_lost_display("lost the connection to the display");
            },
            ::testing::ExitedWithCode(code), "^$");
    }
}

}  // namespace
}  // namespace core_test
