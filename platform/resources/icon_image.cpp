#include "resources/icon_image.h"

#include <cstdlib>

namespace plat::resources {
namespace {

constexpr int kMaxIconSide = 256;

uint16_t read16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t read32(const uint8_t* p) {
    return read16(p) | (static_cast<uint32_t>(read16(p + 2)) << 16);
}

struct DibLayout {
    int width = 0;
    int height = 0;  // of the image, half the DIB's (color rows, then mask rows)
    int bit_count = 0;
    const uint8_t* palette = nullptr;
    size_t colors = 0;
    const uint8_t* pixels = nullptr;
    size_t stride = 0;
    const uint8_t* mask = nullptr;
    size_t mask_stride = 0;
};

size_t row_bytes(int width, int bits) {
    return ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
}

std::optional<DibLayout> read_layout(const uint8_t* data, size_t size) {
    if (!data || size < 40) return std::nullopt;
    uint32_t header = read32(data);
    auto width = static_cast<int32_t>(read32(data + 4));
    auto full_height = static_cast<int32_t>(read32(data + 8));
    DibLayout d;
    d.bit_count = read16(data + 14);
    uint32_t compression = read32(data + 16);
    uint32_t used = read32(data + 32);
    bool depth_ok = d.bit_count == 1 || d.bit_count == 4 || d.bit_count == 8 || d.bit_count == 24 || d.bit_count == 32;
    if (header < 40 || header > size || compression != 0 || !depth_ok) return std::nullopt;
    if (width <= 0 || width > kMaxIconSide || full_height <= 0 || full_height > 2 * kMaxIconSide) return std::nullopt;
    d.width = width;
    d.height = full_height / 2;
    if (d.height == 0) return std::nullopt;
    d.colors = d.bit_count <= 8 ? (used ? used : (1u << d.bit_count)) : 0;
    if (d.colors > 256) return std::nullopt;
    d.stride = row_bytes(d.width, d.bit_count);
    d.mask_stride = row_bytes(d.width, 1);
    size_t needed = header + d.colors * 4 + (d.stride + d.mask_stride) * static_cast<size_t>(d.height);
    if (needed > size) return std::nullopt;
    d.palette = data + header;
    d.pixels = d.palette + d.colors * 4;
    d.mask = d.pixels + d.stride * static_cast<size_t>(d.height);
    return d;
}

// The color of one pixel (x, row counted from the bottom as stored), alpha from the DIB only
// for 32-bit images.
uint32_t color_at(const DibLayout& d, int x, int stored_row) {
    const uint8_t* row = d.pixels + d.stride * static_cast<size_t>(stored_row);
    if (d.bit_count == 32) return read32(row + static_cast<size_t>(x) * 4);
    if (d.bit_count == 24) {
        const uint8_t* p = row + static_cast<size_t>(x) * 3;
        return 0xFF000000u | (p[2] << 16) | (p[1] << 8) | p[0];
    }
    size_t bit = static_cast<size_t>(x) * d.bit_count;
    unsigned index = (row[bit / 8] >> (8 - d.bit_count - bit % 8)) & ((1u << d.bit_count) - 1);
    if (index >= d.colors) return 0xFF000000u;
    return 0xFF000000u | (read32(d.palette + size_t{index} * 4) & 0x00FFFFFFu);
}

bool masked(const DibLayout& d, int x, int stored_row) {
    const uint8_t* row = d.mask + d.mask_stride * static_cast<size_t>(stored_row);
    return (row[x / 8] >> (7 - x % 8)) & 1;
}

bool has_alpha(const DibLayout& d) {
    if (d.bit_count != 32) return false;
    for (int y = 0; y < d.height; ++y) {
        for (int x = 0; x < d.width; ++x) {
            if (color_at(d, x, y) >> 24) return true;
        }
    }
    return false;
}

}  // namespace

std::optional<std::vector<GroupIconEntry>> read_icon_group(const uint8_t* data, size_t size) {
    if (!data || size < 6 || read16(data) != 0 || read16(data + 2) != 1) return std::nullopt;
    size_t count = read16(data + 4);
    if (count == 0 || size < 6 + count * 14) return std::nullopt;
    std::vector<GroupIconEntry> entries;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* e = data + 6 + i * 14;
        entries.push_back(
            GroupIconEntry{e[0] ? e[0] : 256, e[1] ? e[1] : 256, read16(e + 6), read32(e + 8), read16(e + 12)});
    }
    return entries;
}

const GroupIconEntry* choose_icon_image(const std::vector<GroupIconEntry>& entries, int width, int height) {
    const GroupIconEntry* best = nullptr;
    int best_distance = 0;
    for (const GroupIconEntry& entry : entries) {
        int distance = std::abs(entry.width - width) + std::abs(entry.height - height);
        // Ties go to the deeper image, then to the larger one (shrinking looks better than growing).
        bool tie = best && distance == best_distance;
        bool better = !best || distance < best_distance || (tie && entry.bit_count > best->bit_count) ||
                      (tie && entry.bit_count == best->bit_count && entry.width > best->width);
        if (!better) continue;
        best = &entry;
        best_distance = distance;
    }
    return best;
}

std::optional<DecodedIcon> decode_icon_image(const uint8_t* data, size_t size) {
    std::optional<DibLayout> layout = read_layout(data, size);
    if (!layout) return std::nullopt;
    const DibLayout& d = *layout;
    bool alpha = has_alpha(d);
    DecodedIcon icon{d.width, d.height, std::vector<uint32_t>(static_cast<size_t>(d.width) * d.height)};
    for (int y = 0; y < d.height; ++y) {
        int stored_row = d.height - 1 - y;  // DIB rows run bottom-up
        for (int x = 0; x < d.width; ++x) {
            uint32_t color = color_at(d, x, stored_row);
            if (!alpha) color = masked(d, x, stored_row) ? 0 : (color | 0xFF000000u);
            icon.argb[static_cast<size_t>(y) * d.width + x] = color;
        }
    }
    return icon;
}

}  // namespace plat::resources
