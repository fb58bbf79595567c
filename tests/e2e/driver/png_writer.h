#pragma once

#include <string>

#include "driver/x_session.h"

namespace e2e {

// Writes the image as an 8-bit RGB PNG; false when the file cannot be written.
bool save_png(const Image& image, const std::string& path);

}  // namespace e2e
