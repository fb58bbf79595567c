// Reading icon resources: choosing an image from an RT_GROUP_ICON directory and decoding an
// RT_ICON image (a BITMAPINFOHEADER DIB followed by its AND mask) into ARGB pixels.
// Both take plain byte ranges and check every bound, so malformed resources fail cleanly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace plat::resources {

struct GroupIconEntry {
    int width = 0;  // 256 where the directory stores 0
    int height = 0;
    int bit_count = 0;
    uint32_t bytes = 0;
    uint16_t id = 0;  // RT_ICON id of the image
};

// The entries of a GRPICONDIR, or nullopt when it is malformed or empty.
std::optional<std::vector<GroupIconEntry>> read_icon_group(const uint8_t* data, size_t size);

// The best image for a wanted size: the closest size first, then the deepest color, then the
// larger of two equally close sizes. Null for no entries.
const GroupIconEntry* choose_icon_image(const std::vector<GroupIconEntry>& entries, int width, int height);

struct DecodedIcon {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;  // 0xAARRGGBB, straight alpha, top row first
};

// Decodes 1, 4, 8 (palette), 24 and 32-bit (BGRA) uncompressed DIBs. A 32-bit image's own alpha
// is used when it has any; otherwise the AND mask makes masked pixels transparent.
std::optional<DecodedIcon> decode_icon_image(const uint8_t* data, size_t size);

}  // namespace plat::resources
