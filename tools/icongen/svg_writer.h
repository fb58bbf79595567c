// Writes the artwork as a scalable SVG for the hicolor theme's scalable size: the same shapes the
// bitmaps are rendered from, in the same order, on the 48-unit design grid.
#pragma once

#include <string>

namespace icongen {

std::string artwork_svg();

}  // namespace icongen
