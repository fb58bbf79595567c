// The two rules that turn a color setting into a platform color value 0x00BBGGRR. Only the low
// byte of each component counts, so out-of-range settings wrap instead of clamping.
#include "app/app_state.h"

COLORREF MakeColorRef(const ColorTriple& color)
{
    return (COLORREF)(color.red & 0xFF) | ((COLORREF)(color.green & 0xFF) << 8) | ((COLORREF)(color.blue & 0xFF) << 16);
}

COLORREF InverseColorRef(const ColorTriple& color)
{
    return (COLORREF)((255 - color.red) & 0xFF) | ((COLORREF)((255 - color.green) & 0xFF) << 8) |
           ((COLORREF)((255 - color.blue) & 0xFF) << 16);
}
