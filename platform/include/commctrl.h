// Common controls: the library initialisation the program calls at start-up.
#ifndef PLATFORM_COMMCTRL_H
#define PLATFORM_COMMCTRL_H

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

void WINAPI InitCommonControls(void);

#ifdef __cplusplus
}
#endif

#endif  // PLATFORM_COMMCTRL_H
