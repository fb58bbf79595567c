#include "program_fixture.h"

#include "resource.h"

const char kInstruction[] = "To change the color of the window click on \"Click To Change Window Color\" button";
const char kDialogHeader[] = "Changing the RGB values will change the color of the windows";

void RestoreProgramDefaults() {
    g_mainColor = {236, 233, 216};
    g_leftColor = {255, 255, 255};
    g_rightColor = {255, 255, 255};
    g_hInst = NULL;
    g_hMainWnd = g_hLeftPane = g_hRightPane = g_hHeader = NULL;
    g_hCloseButton = g_hColorButton = g_hFocusButton = NULL;
    g_hSizeCursor = NULL;
    g_hBigIcon = NULL;
    g_hHeaderBrush = NULL;
    g_dividerX = 0;
    g_dragging = 0;
    for (HWND& box : g_hComboBoxes)
        box = NULL;
}

std::ostream& operator<<(std::ostream& out, const Box& box) {
    return out << "(" << box.x << ", " << box.y << ", " << box.width << ", " << box.height << ")";
}

Box ChildBox(HWND child) {
    RECT rect = {};
    GetWindowRect(child, &rect);
    POINT origin = {rect.left, rect.top};
    ScreenToClient(g_hMainWnd, &origin);
    return {origin.x, origin.y, rect.right - rect.left, rect.bottom - rect.top};
}

SIZE ClientSize(HWND hwnd) {
    RECT rect = {};
    GetClientRect(hwnd, &rect);
    return {rect.right, rect.bottom};
}

POINT ScreenPoint(int x, int y) {
    POINT point = {x, y};
    ClientToScreen(g_hMainWnd, &point);
    return point;
}

COLORREF ClientPixel(const Screen& screen, int x, int y) {
    POINT point = ScreenPoint(x, y);
    return screen.pixel(point.x, point.y);
}

void MoveInClient(Screen& screen, int x, int y) {
    POINT point = ScreenPoint(x, y);
    screen.move_mouse(point.x, point.y);
}

void ClickInClient(Screen& screen, int x, int y) {
    POINT point = ScreenPoint(x, y);
    screen.click(point.x, point.y);
}

std::string WindowText(HWND hwnd) {
    char text[256] = {};
    GetWindowTextA(hwnd, text, sizeof(text));
    return text;
}

int CountPixels(const Screen& screen, RECT area, COLORREF color) {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            count += screen.pixel(x, y) == color;
    return count;
}

// The dotted look alternates along a row; a plain button face, and its caption (which sits in
// the middle rows), do not change color every other pixel over a long run.
static bool RowIsDotted(const Screen& screen, int left, int right, int y) {
    int changes = 0;
    for (int x = left + 1; x < right; ++x)
        changes += screen.pixel(x, y) != screen.pixel(x - 1, y);
    return changes > (right - left) / 2;
}

bool ShowsFocusLook(const Screen& screen, HWND button) {
    RECT rect = {};
    GetWindowRect(button, &rect);
    for (int y = rect.top + 2; y <= rect.top + 6; ++y)
        if (RowIsDotted(screen, rect.left + 8, rect.right - 8, y)) return true;
    return false;
}

std::string Snapshot(const Screen& screen, HWND hwnd) {
    RECT rect = {};
    GetWindowRect(hwnd, &rect);
    std::string pixels;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            pixels += std::to_string(screen.pixel(x, y)) + ",";
    return pixels;
}

namespace {

// The executable's own resource of a type and numeric name, as a table entry.
bool OwnEntry(uint16_t type, uint16_t name, plat::ResourceEntry& entry) {
    HMODULE self = GetModuleHandleA(NULL);
    HRSRC found = FindResourceA(self, MAKEINTRESOURCEA(name), MAKEINTRESOURCEA(type));
    if (!found) return false;
    entry = {type,
             nullptr,
             name,
             nullptr,
             0x0409,
             (const uint8_t*)LockResource(LoadResource(self, found)),
             SizeofResource(self, found)};
    return true;
}

}  // namespace

std::vector<plat::ResourceEntry> ProgramResources(bool with_icon, bool with_dialog) {
    constexpr uint16_t kIconType = 3, kDialogType = 5, kIconGroupType = 14;
    std::vector<plat::ResourceEntry> entries;
    plat::ResourceEntry entry = {};
    if (with_dialog && OwnEntry(kDialogType, IDD_RGB_VALUES, entry)) entries.push_back(entry);
    if (!with_icon || !OwnEntry(kIconGroupType, IDI_APP, entry)) return entries;
    entries.push_back(entry);
    // Each 14-byte directory entry of the group ends in its image's id.
    const plat::ResourceEntry group = entry;
    size_t count = group.size >= 6 ? (group.data[4] | group.data[5] << 8) : 0;
    for (size_t i = 0; i < count && 6 + 14 * (i + 1) <= group.size; ++i) {
        const uint8_t* id = group.data + 6 + 14 * i + 12;
        if (OwnEntry(kIconType, (uint16_t)(id[0] | id[1] << 8), entry)) entries.push_back(entry);
    }
    return entries;
}
