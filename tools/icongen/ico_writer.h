// Writes icon files: each image as a BITMAPINFOHEADER DIB (8-bit palette or 32-bit BGRA) with
// its AND mask, the layout the resource compiler copies into RT_ICON resources.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "artwork.h"

namespace icongen {

using Bytes = std::vector<uint8_t>;

// An 8-bit image: a palette of up to 256 colors (index 0 is black, used for transparent pixels,
// which the mask lets the background show through), one index per pixel.
struct PalettedImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> palette;  // 0x00RRGGBB
    std::vector<uint8_t> indices;   // top row first
    std::vector<bool> transparent;  // top row first
};

PalettedImage quantize(const Image& image);
Bytes dib_8bpp(const PalettedImage& image);
Bytes dib_32bpp(const Image& image);
// An .ico holding the given DIBs; widths/heights/depths describe each one.
struct IcoImage {
    int width, height, bit_count, color_count;
    Bytes dib;
};
Bytes ico_file(const std::vector<IcoImage>& images);

bool write_png(const std::string& path, const Image& image);
bool write_file(const std::string& path, const Bytes& bytes);

}  // namespace icongen
