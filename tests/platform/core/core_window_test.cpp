// Windows: the messages of creation and destruction, failed creation, handles that go stale,
// the tree queries, window longs and extra bytes, text and the enabled state.
#include <set>

#include "core_fixture.h"

namespace core_test {
namespace {

class WindowTest : public CoreTest {};

const std::vector<UINT> kLifeMessages = {WM_GETMINMAXINFO, WM_NCCREATE,   WM_NCCALCSIZE, WM_CREATE,    WM_SIZE,
                                         WM_MOVE,          WM_SHOWWINDOW, WM_DESTROY,    WM_NCDESTROY, WM_PARENTNOTIFY};

TEST_F(WindowTest, CreationSendsMessagesInNativeOrder) {
    struct Case {
        const char* what;
        bool top;
        DWORD style;
        std::vector<UINT> expected;
    };
    const Case cases[] = {
        {"hidden top-level",
         true,
         WS_OVERLAPPEDWINDOW,
         {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}},
        {"visible top-level",
         true,
         WS_OVERLAPPEDWINDOW | WS_VISIBLE,
         {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}},
        {"child", false, WS_CHILD, {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}},
        {"visible child",
         false,
         WS_CHILD | WS_VISIBLE,
         {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}},
    };
    HWND parent = plain(RECT{0, 0, 300, 300});
    for (const Case& c : cases) {
        received().clear();
        HWND hwnd = c.top ? top_level(c.style) : child(parent, RECT{10, 10, 50, 50}, 7, c.style);
        ASSERT_NE(hwnd, nullptr) << c.what;
        EXPECT_EQ(messages_of(hwnd, kLifeMessages), c.expected) << c.what;
        DestroyWindow(hwnd);
    }
}

TEST_F(WindowTest, ChildCreationNotifiesParentAfterCreate) {
    HWND parent = plain(RECT{0, 0, 300, 300});
    received().clear();
    HWND kid = child(parent, RECT{10, 10, 50, 50}, 42);
    std::vector<Received> notes = records_of(WM_PARENTNOTIFY);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].hwnd, parent);
    EXPECT_EQ(LOWORD(notes[0].wParam), WM_CREATE);
    EXPECT_EQ(HIWORD(notes[0].wParam), 42);
    EXPECT_EQ(reinterpret_cast<HWND>(notes[0].lParam), kid);
}

TEST_F(WindowTest, CreateStructCarriesTheArguments) {
    CREATESTRUCTA seen{};
    override_hook() = [&](HWND, UINT msg, WPARAM, LPARAM lParam, LRESULT&) {
        if (msg == WM_CREATE) seen = *reinterpret_cast<CREATESTRUCTA*>(lParam);
        return false;
    };
    int marker = 0;
    HWND hwnd = CreateWindowExA(WS_EX_TOOLWINDOW, kRecordingClass, "Args", WS_POPUP, 11, 22, 33, 44, nullptr, nullptr,
                                GetModuleHandleA(nullptr), &marker);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(seen.lpCreateParams, &marker);
    EXPECT_EQ(seen.x, 11);
    EXPECT_EQ(seen.y, 22);
    EXPECT_EQ(seen.cx, 33);
    EXPECT_EQ(seen.cy, 44);
    EXPECT_EQ(seen.dwExStyle, static_cast<DWORD>(WS_EX_TOOLWINDOW));
    EXPECT_STREQ(seen.lpszName, "Args");
}

TEST_F(WindowTest, FailedCreationLeavesNothingBehind) {
    struct Case {
        const char* what;
        UINT refuse;
        LRESULT answer;
        std::vector<UINT> expected;
    };
    const Case cases[] = {
        {"WM_NCCREATE answers FALSE", WM_NCCREATE, FALSE, {WM_NCCREATE, WM_NCDESTROY}},
        {"WM_CREATE answers -1", WM_CREATE, -1, {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}},
    };
    for (const Case& c : cases) {
        size_t before = plat::testing::live_objects().windows;
        size_t surfaces = plat::testing::live_objects().surfaces;
        received().clear();
        override_hook() = [&](HWND, UINT msg, WPARAM, LPARAM, LRESULT& result) {
            if (msg != c.refuse) return false;
            result = c.answer;
            return true;
        };
        HWND hwnd = top_level(WS_POPUP | WS_VISIBLE);
        EXPECT_EQ(hwnd, nullptr) << c.what;
        std::vector<UINT> seen = messages_of(nullptr, kLifeMessages);
        std::erase(seen, static_cast<UINT>(WM_GETMINMAXINFO));
        EXPECT_EQ(seen, c.expected) << c.what;
        EXPECT_EQ(plat::testing::live_objects().windows, before) << c.what;
        EXPECT_EQ(plat::testing::live_objects().surfaces, surfaces) << c.what;
    }
}

TEST_F(WindowTest, CreationFailsCleanlyForBadArguments) {
    size_t before = plat::testing::live_objects().windows;
    EXPECT_EQ(CreateWindowExA(0, "No Such Class", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(CreateWindowExA(0, kRecordingClass, "", WS_CHILD, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
              nullptr)
        << "a child needs a parent";
    HWND gone = plain();
    DestroyWindow(gone);
    EXPECT_EQ(child(gone, RECT{0, 0, 5, 5}), nullptr) << "a stale parent";
    EXPECT_EQ(plat::testing::live_objects().windows, before);
}

TEST_F(WindowTest, DestroySendsDestroyParentFirstAndNcDestroyChildrenFirst) {
    HWND parent = plain(RECT{0, 0, 300, 300});
    HWND a = child(parent, RECT{0, 0, 100, 100}, 1);
    HWND a1 = child(a, RECT{0, 0, 50, 50}, 2);
    HWND b = child(parent, RECT{100, 0, 200, 100}, 3);
    HWND owned =
        CreateWindowExA(0, kRecordingClass, "Owned", WS_POPUP, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
    received().clear();
    ASSERT_TRUE(DestroyWindow(parent));
    std::vector<std::pair<HWND, UINT>> order;
    for (const Received& r : received()) {
        if (r.msg == WM_DESTROY || r.msg == WM_NCDESTROY) order.emplace_back(r.hwnd, r.msg);
    }
    std::vector<std::pair<HWND, UINT>> expected = {
        {owned, WM_DESTROY}, {owned, WM_NCDESTROY}, {parent, WM_DESTROY}, {a, WM_DESTROY},   {a1, WM_DESTROY},
        {b, WM_DESTROY},     {a1, WM_NCDESTROY},    {a, WM_NCDESTROY},    {b, WM_NCDESTROY}, {parent, WM_NCDESTROY},
    };
    EXPECT_EQ(order, expected);
    for (HWND h : {parent, a, a1, b, owned})
        EXPECT_FALSE(IsWindow(h));
}

TEST_F(WindowTest, DestroyingFromInsideWmDestroyIsSafe) {
    HWND parent = plain(RECT{0, 0, 300, 300});
    HWND kid = child(parent, RECT{0, 0, 10, 10});
    override_hook() = [&](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT&) {
        if (hwnd == parent && msg == WM_DESTROY) {
            EXPECT_TRUE(DestroyWindow(kid));
            EXPECT_TRUE(DestroyWindow(parent)) << "already being destroyed: nothing more happens";
        }
        return false;
    };
    EXPECT_TRUE(DestroyWindow(parent));
    EXPECT_EQ(messages_of(kid, {WM_NCDESTROY}).size(), 1u);
    EXPECT_EQ(messages_of(parent, {WM_NCDESTROY}).size(), 1u);
    EXPECT_EQ(plat::testing::live_objects().windows, 0u);
}

struct StaleCall {
    const char* what;
    std::function<bool(HWND)> fails;
    bool null_is_meaningful = false;  // a null window names the screen or the thread: not a bad handle
};

TEST_F(WindowTest, BadHandlesFailEverywhere) {
    HWND stale = top_level(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    DestroyWindow(stale);
    const HWND handles[] = {nullptr, stale, reinterpret_cast<HWND>(GetStockObject(WHITE_BRUSH)),
                            reinterpret_cast<HWND>(static_cast<uintptr_t>(0x1FFF0000u))};
    RECT r;
    POINT p{0, 0};
    PAINTSTRUCT ps;
    char text[8];
    const StaleCall calls[] = {
        {"IsWindow", [](HWND h) { return !IsWindow(h); }},
        {"DestroyWindow", [](HWND h) { return !DestroyWindow(h); }},
        {"ShowWindow", [](HWND h) { return !ShowWindow(h, SW_SHOW); }},
        {"GetWindowRect", [&](HWND h) { return !GetWindowRect(h, &r); }},
        {"GetClientRect", [&](HWND h) { return !GetClientRect(h, &r); }},
        {"ClientToScreen", [&](HWND h) { return !ClientToScreen(h, &p); }},
        {"MoveWindow", [](HWND h) { return !MoveWindow(h, 0, 0, 5, 5, TRUE); }},
        {"SetWindowPos", [](HWND h) { return !SetWindowPos(h, nullptr, 0, 0, 5, 5, SWP_NOZORDER); }},
        {"SendMessageA", [](HWND h) { return SendMessageA(h, WM_USER, 1, 2) == 0; }},
        {"SetWindowTextA", [](HWND h) { return !SetWindowTextA(h, "x"); }},
        {"GetWindowTextA", [&](HWND h) { return GetWindowTextA(h, text, sizeof text) == 0; }},
        {"GetWindowLongPtrA", [](HWND h) { return GetWindowLongPtrA(h, GWL_STYLE) == 0; }},
        {"SetWindowLongPtrA", [](HWND h) { return SetWindowLongPtrA(h, GWLP_USERDATA, 5) == 0; }},
        {"GetParent", [](HWND h) { return GetParent(h) == nullptr; }},
        {"GetWindow", [](HWND h) { return GetWindow(h, GW_CHILD) == nullptr; }},
        {"IsWindowVisible", [](HWND h) { return !IsWindowVisible(h); }},
        {"IsWindowEnabled", [](HWND h) { return !IsWindowEnabled(h); }},
        {"EnableWindow", [](HWND h) { return !EnableWindow(h, FALSE); }},
        {"IsZoomed", [](HWND h) { return !IsZoomed(h); }},
        {"GetDC", [](HWND h) { return GetDC(h) == nullptr; }, true},
        {"GetWindowDC", [](HWND h) { return GetWindowDC(h) == nullptr; }, true},
        {"BeginPaint", [&](HWND h) { return BeginPaint(h, &ps) == nullptr; }},
        {"GetUpdateRect", [&](HWND h) { return !GetUpdateRect(h, &r, FALSE); }},
        {"UpdateWindow", [](HWND h) { return !UpdateWindow(h); }},
        {"SetTimer", [](HWND h) { return SetTimer(h, 1, 100, nullptr) == 0; }, true},
    };
    for (HWND h : handles) {
        for (const StaleCall& c : calls)
            if (h || !c.null_is_meaningful) {
                EXPECT_TRUE(c.fails(h)) << c.what << " with " << h;
            }
        if (h) {
            EXPECT_FALSE(PostMessageA(h, WM_USER, 0, 0)) << h;
            EXPECT_FALSE(InvalidateRect(h, nullptr, TRUE)) << h;
        }
    }
}

TEST_F(WindowTest, NewWindowsNeverGetAnOldHandle) {
    std::set<HWND> seen;
    for (int i = 0; i < 300; ++i) {
        HWND hwnd = plain();
        ASSERT_NE(hwnd, nullptr);
        EXPECT_TRUE(seen.insert(hwnd).second) << "handle reused at " << i;
        DestroyWindow(hwnd);
        EXPECT_FALSE(IsWindow(hwnd));
    }
}

TEST_F(WindowTest, TreeQueries) {
    HWND top = plain(RECT{0, 0, 300, 300});
    HWND a = child(top, RECT{0, 0, 100, 100}, 1);
    HWND b = child(top, RECT{100, 0, 200, 100}, 2);
    HWND a1 = child(a, RECT{0, 0, 50, 50}, 3);
    HWND owned = CreateWindowExA(0, kRecordingClass, "", WS_POPUP, 0, 0, 10, 10, a1, nullptr, nullptr, nullptr);
    EXPECT_EQ(GetParent(a1), a);
    EXPECT_EQ(GetParent(a), top);
    EXPECT_EQ(GetParent(top), nullptr);
    EXPECT_EQ(GetParent(owned), top) << "a popup's parent is its owner, the owner's top-level window";
    EXPECT_EQ(GetWindow(owned, GW_OWNER), top);
    EXPECT_EQ(GetWindow(top, GW_CHILD), a) << "children in creation order";
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    EXPECT_EQ(GetWindow(b, GW_HWNDPREV), a);
    EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), nullptr);
    EXPECT_EQ(GetWindow(a, GW_HWNDLAST), b);
    EXPECT_EQ(GetAncestor(a1, GA_PARENT), a);
    EXPECT_EQ(GetAncestor(a1, GA_ROOT), top);
    EXPECT_EQ(GetAncestor(top, GA_PARENT), GetDesktopWindow());
    EXPECT_EQ(GetAncestor(owned, GA_ROOTOWNER), top);
    EXPECT_TRUE(IsChild(top, a1));
    EXPECT_TRUE(IsChild(a, a1));
    EXPECT_FALSE(IsChild(b, a1));
    EXPECT_FALSE(IsChild(a1, a));
    EXPECT_FALSE(IsChild(top, owned)) << "owned windows are not children";
    EXPECT_EQ(FindWindowA(kRecordingClass, "Plain"), top);
    EXPECT_EQ(FindWindowA("recording WINDOW", nullptr) != nullptr, true);
    EXPECT_EQ(FindWindowA(nullptr, "Nothing like it"), nullptr);
}

TEST_F(WindowTest, VisibilityFollowsAncestors) {
    HWND top = top_level(WS_POPUP);
    HWND kid = child(top, RECT{0, 0, 10, 10});
    EXPECT_FALSE(IsWindowVisible(kid)) << "a visible child of a hidden window does not show";
    ShowWindow(top, SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(kid));
    ShowWindow(kid, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(kid));
}

TEST_F(WindowTest, WindowLongsReadAndWrite) {
    HWND top = plain(RECT{0, 0, 300, 300});
    HWND kid = child(top, RECT{0, 0, 10, 10}, 77);
    EXPECT_EQ(GetWindowLongPtrA(kid, GWLP_ID), 77);
    EXPECT_EQ(GetWindowLongPtrA(kid, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(RecordingProc));
    EXPECT_EQ(GetWindowLongPtrA(kid, GWLP_HINSTANCE), reinterpret_cast<LONG_PTR>(GetModuleHandleA(nullptr)));
    EXPECT_TRUE(GetWindowLongA(kid, GWL_STYLE) & WS_CHILD);
    EXPECT_EQ(SetWindowLongPtrA(kid, GWLP_USERDATA, 1234), 0);
    EXPECT_EQ(SetWindowLongPtrA(kid, GWLP_USERDATA, 99), 1234);
    EXPECT_EQ(GetWindowLongPtrA(kid, GWLP_USERDATA), 99);
    EXPECT_EQ(SetWindowLongPtrA(kid, GWLP_ID, 5), 77);
    EXPECT_EQ(GetWindowLongPtrA(kid, GWLP_ID), 5);
    SetWindowLongA(kid, GWL_EXSTYLE, WS_EX_CLIENTEDGE);
    EXPECT_EQ(GetWindowLongA(kid, GWL_EXSTYLE), WS_EX_CLIENTEDGE);
}

TEST_F(WindowTest, SubclassingReplacesTheProcedure) {
    static WNDPROC previous = nullptr;
    static int seen = 0;
    struct Local {
        static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
            if (m == WM_USER + 5) ++seen;
            return CallWindowProcA(previous, h, m, w, l);
        }
    };
    HWND hwnd = plain();
    previous =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Local::Proc)));
    EXPECT_EQ(previous, RecordingProc);
    received().clear();
    SendMessageA(hwnd, WM_USER + 5, 0, 0);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(messages_of(hwnd), std::vector<UINT>{WM_USER + 5})
        << "the old procedure still runs through CallWindowProcA";
}

TEST_F(WindowTest, ExtraBytesAreBoundsChecked) {
    HWND hwnd = plain();  // the class has 16 extra bytes
    struct Case {
        int index;
        bool pointer_fits;
        bool long_fits;
    };
    const Case cases[] = {{0, true, true},    {8, true, true},    {9, false, true},    {12, false, true},
                          {13, false, false}, {16, false, false}, {1000, false, false}};
    for (const Case& c : cases) {
        SetLastError(0);
        SetWindowLongPtrA(hwnd, c.index, 0x1122334455667788LL);
        EXPECT_EQ(GetLastError() == 0, c.pointer_fits) << c.index;
        if (c.pointer_fits) {
            EXPECT_EQ(GetWindowLongPtrA(hwnd, c.index), 0x1122334455667788LL) << c.index;
        }
        SetLastError(0);
        SetWindowLongA(hwnd, c.index, 0x55AA);
        EXPECT_EQ(GetLastError() == 0, c.long_fits) << c.index;
        if (c.long_fits) {
            EXPECT_EQ(GetWindowLongA(hwnd, c.index), 0x55AA) << c.index;
        }
    }
    EXPECT_EQ(GetWindowLongPtrA(hwnd, -1000), 0);
}

TEST_F(WindowTest, TextGoesThroughMessages) {
    HWND hwnd = top_level(WS_OVERLAPPEDWINDOW, RECT{0, 0, 200, 100}, "First");
    char buffer[64];
    EXPECT_EQ(GetWindowTextLengthA(hwnd), 5);
    EXPECT_EQ(GetWindowTextA(hwnd, buffer, sizeof buffer), 5);
    EXPECT_STREQ(buffer, "First");
    received().clear();
    EXPECT_TRUE(SetWindowTextA(hwnd, "Second title"));
    EXPECT_EQ(messages_of(hwnd, {WM_SETTEXT}).size(), 1u);
    char small[4];
    EXPECT_EQ(GetWindowTextA(hwnd, small, sizeof small), 3);
    EXPECT_STREQ(small, "Sec");
    EXPECT_EQ(messages_of(hwnd, {WM_GETTEXT}).size(), 1u);
}

TEST_F(WindowTest, EnableWindowReportsThePreviousStateAndSendsWmEnable) {
    HWND hwnd = plain();
    received().clear();
    EXPECT_FALSE(EnableWindow(hwnd, FALSE)) << "was enabled";
    EXPECT_FALSE(IsWindowEnabled(hwnd));
    EXPECT_TRUE(EnableWindow(hwnd, FALSE)) << "was disabled; no change";
    EXPECT_TRUE(EnableWindow(hwnd, TRUE));
    EXPECT_TRUE(IsWindowEnabled(hwnd));
    std::vector<Received> enables = records_of(WM_ENABLE);
    ASSERT_EQ(enables.size(), 2u);
    EXPECT_EQ(enables[0].wParam, static_cast<WPARAM>(FALSE));
    EXPECT_EQ(enables[1].wParam, static_cast<WPARAM>(TRUE));
}

TEST_F(WindowTest, DisablingAnAncestorOfTheFocusRemovesTheFocus) {
    HWND top = plain(RECT{0, 0, 300, 300});
    HWND kid = child(top, RECT{0, 0, 50, 50});
    SetFocus(kid);
    ASSERT_EQ(GetFocus(), kid);
    EnableWindow(top, FALSE);
    EXPECT_NE(GetFocus(), kid);
}

}  // namespace
}  // namespace core_test
