// Where the platform enters the program: set up, then run the message loop until the quit message.
#include <windows.h>

#include <commctrl.h>

#include "app/app_state.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE prevInstance, LPSTR cmdLine, int cmdShow)
{
    InitCommonControls();
    RegisterWindowClasses(instance);
    if (!CreateMainWindow(instance, cmdShow))
        return 0;
    MSG msg;
    // An error result (-1) is nonzero too and keeps the loop going.
    while (GetMessageA(&msg, NULL, 0, 0) != 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return (int)msg.wParam;
}
