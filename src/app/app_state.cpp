// Definitions of the program-wide state declared in app_state.h.
#include "app/app_state.h"

ColorTriple g_mainColor = {236, 233, 216};
ColorTriple g_leftColor = {255, 255, 255};
ColorTriple g_rightColor = {255, 255, 255};

HINSTANCE g_hInst = NULL;
HWND g_hMainWnd = NULL;
HWND g_hLeftPane = NULL;
HWND g_hRightPane = NULL;
HWND g_hHeader = NULL;
HWND g_hCloseButton = NULL;
HWND g_hColorButton = NULL;
HWND g_hFocusButton = NULL;
HCURSOR g_hSizeCursor = NULL;
HICON g_hBigIcon = NULL;
HBRUSH g_hHeaderBrush = NULL;
INT g_dividerX = 0;
INT g_dragging = 0;
