// Dialog base units and the mapping of template rectangles to pixels.
#include "dialogs/dialog_units.h"

#include "dialogs/dialog_state.h"
#include "gdi/dc.h"
#include "gdi/surface.h"

namespace plat::dialogs {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// A DC of its own to measure with: fonts are measured before any window of the dialog exists
// (gdi's DC contract; the public API has no screen DC here).
class MeasuringDc {
public:
    MeasuringDc() {
        pixels_.resize(1, 1);
        hdc_ = gdi::create_dc(gdi::DcTarget{&pixels_, POINT{0, 0}, RECT{0, 0, 1, 1}, nullptr});
    }
    ~MeasuringDc() { gdi::destroy_dc(hdc_); }
    MeasuringDc(const MeasuringDc&) = delete;
    MeasuringDc& operator=(const MeasuringDc&) = delete;
    HDC get() const { return hdc_; }

private:
    Surface pixels_;
    HDC hdc_ = nullptr;
};

}  // namespace

SIZE base_units_from(SIZE alphabet_extent, LONG text_height) {
    return SIZE{(alphabet_extent.cx / 26 + 1) / 2, text_height};
}

SIZE measure_base_units(HFONT font) {
    MeasuringDc dc;
    if (!dc.get()) return SIZE{0, 0};
    if (font) SelectObject(dc.get(), font);
    SIZE extent{0, 0};
    TEXTMETRICA metrics{};
    GetTextExtentPoint32A(dc.get(), kAlphabet, static_cast<int>(sizeof kAlphabet - 1), &extent);
    GetTextMetricsA(dc.get(), &metrics);
    return base_units_from(extent, metrics.tmHeight);
}

RECT map_dialog_rect(const RECT& rect, SIZE units) {
    return RECT{MulDiv(rect.left, units.cx, 4), MulDiv(rect.top, units.cy, 8), MulDiv(rect.right, units.cx, 4),
                MulDiv(rect.bottom, units.cy, 8)};
}

}  // namespace plat::dialogs

using namespace plat::dialogs;

extern "C" LONG WINAPI GetDialogBaseUnits(void) {
    static const SIZE units = measure_base_units(nullptr);  // the system font never changes
    return MAKELONG(units.cx, units.cy);
}

extern "C" BOOL WINAPI MapDialogRect(HWND dialog, LPRECT rect) {
    if (!is_window_or_fail(dialog)) return FALSE;
    DialogState* state = dialog_state(dialog);
    if (!state || !rect) return FALSE;
    *rect = map_dialog_rect(*rect, state->base_units);
    return TRUE;
}
