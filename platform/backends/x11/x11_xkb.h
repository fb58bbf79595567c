// <xcb/xkb.h> names a field `explicit`, a C++ keyword: it is included here under another name.
#pragma once

#define explicit explicit_components
#include <xcb/xkb.h>
#undef explicit
