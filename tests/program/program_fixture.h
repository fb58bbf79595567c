// Shared pieces of the program's scenarios: restoring the program's globals, and looking at the
// main window as a person does (client coordinates turned into screen pixels and back).
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "resources/resource_table.h"
#include "scenario_checks.h"
#include "testing/platform_testing.h"

using plat::testing::RunOptions;
using plat::testing::RunResult;
using plat::testing::Screen;
using plat::testing::Step;

// Puts every program-wide variable back to its load-time value, so a test does not depend on
// what ran before it in the same process.
void RestoreProgramDefaults();

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override { RestoreProgramDefaults(); }
};

// A rectangle as x, y, width, height, the way the layout is written down.
struct Box {
    int x, y, width, height;
    bool operator==(const Box&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Box& box);

// A window's rectangle in the main window's client coordinates.
Box ChildBox(HWND child);
// The size of a window's client area.
SIZE ClientSize(HWND hwnd);
// A point of the main window's client area in screen coordinates.
POINT ScreenPoint(int x, int y);
COLORREF ClientPixel(const Screen& screen, int x, int y);
void MoveInClient(Screen& screen, int x, int y);
void ClickInClient(Screen& screen, int x, int y);
std::string WindowText(HWND hwnd);

// The executable's own resources as table entries for plat::testing::make_module: the dialog
// and the icon group with its images, each when asked for.
std::vector<plat::ResourceEntry> ProgramResources(bool with_icon, bool with_dialog);

constexpr COLORREF kDefaultMain = RGB(236, 233, 216);
constexpr COLORREF kWhite = RGB(255, 255, 255);

extern const char kInstruction[];
extern const char kDialogHeader[];

// How many pixels of the screen rectangle show exactly the color.
int CountPixels(const Screen& screen, RECT area, COLORREF color);
// Whether some row of the button's inner band shows a dotted line, the focus look.
bool ShowsFocusLook(const Screen& screen, HWND button);
// The pixels of a window as presented, to compare two looks of it.
std::string Snapshot(const Screen& screen, HWND hwnd);
