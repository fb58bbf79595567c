// The text-to-integer rule for the color dialog's boxes: leading white space, one optional sign,
// then decimal digits up to the first non-digit; no digits gives 0. No range checks.
#include "app/app_state.h"

static bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

INT ParseColorComponent(LPCSTR text)
{
    while (IsBlank(*text))
        ++text;
    bool negative = *text == '-';
    if (*text == '+' || *text == '-')
        ++text;
    // Unsigned so that a longer text than the dialog ever reads wraps instead of overflowing.
    UINT value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        value = value * 10 + (UINT)(*text - '0');
    return negative ? (INT)(0u - value) : (INT)value;
}
