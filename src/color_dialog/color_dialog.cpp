// The "RGB Values" dialog: shows the nine color components, and on Submit stores what the user
// typed or picked and repaints the windows in the new colors. Every message returns FALSE.
#include "app/app_state.h"
#include "resource.h"

HWND g_hComboBoxes[9];  // the dialog's nine boxes, index i holding the box with id 1002 + i

// Boxes 0-2 edit the main color, 3-5 the left pane's, 6-8 the right pane's; red, green, blue.
static INT* ComponentOfBox(int index)
{
    static ColorTriple* const kTriples[3] = {&g_mainColor, &g_leftColor, &g_rightColor};
    ColorTriple* triple = kTriples[index / 3];
    if (index % 3 == 0)
        return &triple->red;
    return index % 3 == 1 ? &triple->green : &triple->blue;
}

static void FillList(HWND box)
{
    char text[16];
    for (int j = 0; j <= 255; ++j) {
        wsprintfA(text, "%d", j);
        SendMessageA(box, CB_ADDSTRING, 0, (LPARAM)text);
    }
}

// The stored integer is shown unchanged, also outside 0..255.
static void ShowComponent(int index)
{
    char text[16];
    wsprintfA(text, "%d", *ComponentOfBox(index));
    SendMessageA(g_hComboBoxes[index], WM_SETTEXT, 0, (LPARAM)text);
}

// Returns FALSE so the dialog manager leaves the focus where this put it.
static INT_PTR OnInitDialog(HWND dialog)
{
    SetWindowTextA(g_hHeader, "Changing the RGB values will change the color of the windows");
    for (int i = 0; i < 9; ++i)
        g_hComboBoxes[i] = GetDlgItem(dialog, IDC_MAIN_RED + i);
    for (int i = 0; i < 9; ++i)
        FillList(g_hComboBoxes[i]);
    for (int i = 0; i < 9; ++i)
        ShowComponent(i);
    SendMessageA(g_hComboBoxes[0], WM_SETFOCUS, 0, 0);  // the box with id 1002
    ShowWindow(dialog, SW_SHOW);
    UpdateWindow(dialog);
    return FALSE;
}

// Invalidating a null window would repaint every window on the screen, so a missing pane is skipped.
static void RepaintWindow(HWND hwnd)
{
    if (hwnd == NULL)
        return;
    RECT client;
    GetClientRect(hwnd, &client);
    InvalidateRect(hwnd, &client, TRUE);
}

// Only the first four characters of a box count.
void ApplyColorDialog(HWND dialog)
{
    for (int i = 0; i < 9; ++i) {
        char text[5];
        GetWindowTextA(g_hComboBoxes[i], text, 5);
        *ComponentOfBox(i) = ParseColorComponent(text);
    }
    RepaintWindow(g_hMainWnd);
    RepaintWindow(g_hRightPane);
    RepaintWindow(g_hLeftPane);
    EndDialog(dialog, 0);
}

// Only Submit (id 1, also Enter) acts; Cancel from Escape leaves the dialog open.
static INT_PTR OnDialogCommand(HWND dialog, WORD id)
{
    if (id == IDOK)
        ApplyColorDialog(dialog);
    return FALSE;
}

// The close box ends the dialog without storing anything. WM_DESTROY also arrives after every
// run, when ending again changes nothing.
static INT_PTR OnDialogClose(HWND dialog)
{
    EndDialog(dialog, 0);
    return FALSE;
}

INT_PTR CALLBACK ColorDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog(dialog);
    case WM_COMMAND: return OnDialogCommand(dialog, LOWORD(wParam));
    case WM_CLOSE: return OnDialogClose(dialog);
    case WM_DESTROY: return OnDialogClose(dialog);
    }
    return FALSE;
}
