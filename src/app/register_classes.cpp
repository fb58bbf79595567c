// Registers the main window's class and the two pane classes from one shared record.
#include "app/app_state.h"

struct ClassRow {
    LPCSTR name;
    WNDPROC proc;
    const ColorTriple* color;
};

// In registration order; a failure stops the rows after it.
static const ClassRow kClassRows[] = {
    {"Main Window", MainWndProc, &g_mainColor},
    {"Left Window", LeftPaneProc, &g_leftColor},
    {"Right Window", RightPaneProc, &g_rightColor},
};

ATOM RegisterWindowClasses(HINSTANCE instance)
{
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof(wc);
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(NULL, IDC_ARROW);
    ATOM atom = 0;
    for (const ClassRow& row : kClassRows) {
        // The brush lives as long as its class: classes are never unregistered.
        wc.hbrBackground = CreateSolidBrush(MakeColorRef(*row.color));
        wc.lpfnWndProc = row.proc;
        wc.lpszClassName = row.name;
        atom = RegisterClassExA(&wc);
        if (atom == 0)
            return 0;
    }
    return atom;
}
