// Symbolic ids of the program's resources and of the color dialog's controls.
#pragma once

#define IDD_RGB_VALUES 129
#define IDI_APP 134

#define IDC_MAIN_RED 1002
#define IDC_MAIN_GREEN 1003
#define IDC_MAIN_BLUE 1004
#define IDC_LEFT_RED 1005
#define IDC_LEFT_GREEN 1006
#define IDC_LEFT_BLUE 1007
#define IDC_RIGHT_RED 1008
#define IDC_RIGHT_GREEN 1009
#define IDC_RIGHT_BLUE 1010

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
