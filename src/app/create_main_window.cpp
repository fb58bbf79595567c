// Creates the 800 x 600 main window centred on the screen and shows it.
#include "app/app_state.h"

BOOL CreateMainWindow(HINSTANCE instance, int showCommand)
{
    g_hInst = instance;
    // Signed halving: on a screen smaller than the window the origin goes negative, still centred.
    int x = (GetSystemMetrics(SM_CXSCREEN) - 800) / 2;
    int y = (GetSystemMetrics(SM_CYSCREEN) - 600) / 2;
    g_hMainWnd = CreateWindowExA(0, "Main Window", "Vandrell window with dynamic color changing",
                                 WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, x, y, 800, 600, NULL, NULL,
                                 instance, NULL);
    if (g_hMainWnd == NULL)
        return FALSE;
    ShowWindow(g_hMainWnd, showCommand);
    UpdateWindow(g_hMainWnd);
    return TRUE;
}
