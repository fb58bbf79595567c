// The program-wide state and the functions that the program's files share. There is one main
// window per process, so every piece of state lives here exactly once, in static storage.
#ifndef VANDRELL_APP_STATE_H
#define VANDRELL_APP_STATE_H

#include <windows.h>

// One color setting. The components are plain integers, stored exactly as the color dialog read
// them (possibly negative or above 255); only the color rules narrow them to bytes.
struct ColorTriple {
    INT red;
    INT green;
    INT blue;
};

// ColorSettings: the three color settings, initialised statically to their defaults.
extern ColorTriple g_mainColor;   // main window background and header band; 236, 233, 216
extern ColorTriple g_leftColor;   // left pane; 255, 255, 255
extern ColorTriple g_rightColor;  // right pane; 255, 255, 255

// AppState: handles and divider state shared by the main window, its handlers and the dialog.
extern HINSTANCE g_hInst;      // the program's module instance
extern HWND g_hMainWnd;        // the main window; null until CreateWindowExA returns
extern HWND g_hLeftPane;       // left pane, class "Left Window"
extern HWND g_hRightPane;      // right pane, class "Right Window"
extern HWND g_hHeader;         // header band, a "Static" control
extern HWND g_hCloseButton;    // the "Close" push button
extern HWND g_hColorButton;    // the "Click To Change Window Color" push button
extern HWND g_hFocusButton;    // the button that shows the focus look; starts as the color button
extern HCURSOR g_hSizeCursor;  // the system's east-west sizing cursor
extern HICON g_hBigIcon;       // icon group 134, the main window's large icon
extern HBRUSH g_hHeaderBrush;  // brush last handed to the header for its background, or null
extern INT g_dividerX;         // divider position, x in main-window client pixels
extern INT g_dragging;         // nonzero while a divider drag is in progress

// The color dialog's nine boxes, index i holding the box with id 1002 + i.
extern HWND g_hComboBoxes[9];

// Color rules (color_rules.cpp).
COLORREF MakeColorRef(const ColorTriple& color);
COLORREF InverseColorRef(const ColorTriple& color);

// Start-up (win_main.cpp, register_classes.cpp, create_main_window.cpp).
ATOM RegisterWindowClasses(HINSTANCE instance);
BOOL CreateMainWindow(HINSTANCE instance, int showCommand);

// Window procedures.
LRESULT CALLBACK MainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK LeftPaneProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK RightPaneProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ColorDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Main window handlers (src/main_window/ and main_wnd_proc.cpp).
LRESULT OnCreate(HWND hwnd);
LRESULT OnDestroy(HWND hwnd);
LRESULT LayoutChildren(HWND hwnd);
LRESULT OnPaint(HWND hwnd);
LRESULT OnCtlColorStatic(HWND hwnd, HDC dc);
LRESULT OnLButtonDown(HWND hwnd, LPARAM lParam);
LRESULT OnMouseMove(HWND hwnd, WPARAM wParam, LPARAM lParam);
LRESULT OnLButtonUp(HWND hwnd);
LRESULT OnKeyDown(HWND hwnd, UINT key);
LRESULT OnCommand(HWND hwnd, HWND source);

// Divider geometry (divider.cpp).
BOOL IsOnDivider(int x);
RECT TrackRect(int dividerX, int clientHeight);

// Panes (pane_paint.cpp).
LRESULT PaintPane(HWND hwnd, const ColorTriple& color);

// Color dialog (src/color_dialog/).
void ApplyColorDialog(HWND dialog);
INT ParseColorComponent(LPCSTR text);

#endif  // VANDRELL_APP_STATE_H
