#include "ico_writer.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <map>

namespace icongen {
namespace {

void put16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(Bytes& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

int mask_stride(int width) {
    return ((width + 31) / 32) * 4;
}

void put_info_header(Bytes& b, int width, int height, int bit_count, uint32_t image_size, uint32_t colors) {
    put32(b, 40);
    put32(b, static_cast<uint32_t>(width));
    put32(b, static_cast<uint32_t>(height * 2));  // color rows and mask rows
    put16(b, 1);
    put16(b, static_cast<uint32_t>(bit_count));
    put32(b, 0);  // BI_RGB
    put32(b, image_size);
    put32(b, 0);
    put32(b, 0);
    put32(b, colors);
    put32(b, 0);
}

// Rows bottom-up, one bit per pixel, set where the background shows.
void put_mask(Bytes& b, int width, int height, const std::vector<bool>& transparent) {
    for (int y = height - 1; y >= 0; --y) {
        Bytes row(static_cast<size_t>(mask_stride(width)), 0);
        for (int x = 0; x < width; ++x) {
            if (transparent[static_cast<size_t>(y) * width + x]) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
        b.insert(b.end(), row.begin(), row.end());
    }
}

int distance(uint32_t a, uint32_t b) {
    int dr = static_cast<int>((a >> 16) & 0xFF) - static_cast<int>((b >> 16) & 0xFF);
    int dg = static_cast<int>((a >> 8) & 0xFF) - static_cast<int>((b >> 8) & 0xFF);
    int db = static_cast<int>(a & 0xFF) - static_cast<int>(b & 0xFF);
    return dr * dr + dg * dg + db * db;
}

uint8_t nearest(const std::vector<uint32_t>& palette, uint32_t rgb) {
    size_t best = 1;
    for (size_t i = 1; i < palette.size(); ++i) {
        if (distance(palette[i], rgb) < distance(palette[best], rgb)) best = i;
    }
    return static_cast<uint8_t>(best);
}

// Without alpha, an edge pixel shows its color over whatever is behind; mid-grey is the
// least wrong guess for both light and dark backgrounds.
uint32_t flatten(uint32_t argb) {
    uint32_t a = argb >> 24;
    auto mix = [&](uint32_t c) { return (c * a + 0xC0 * (255 - a) + 127) / 255; };
    return (mix((argb >> 16) & 0xFF) << 16) | (mix((argb >> 8) & 0xFF) << 8) | mix(argb & 0xFF);
}

}  // namespace

PalettedImage quantize(const Image& image) {
    PalettedImage out{image.width, image.height, {0x000000}, {}, {}};
    std::map<uint32_t, int> counts;
    for (uint32_t p : image.argb) {
        if ((p >> 24) >= 128) ++counts[flatten(p)];
    }
    // The most used colors make the palette; the rare edge blends map to their nearest entry.
    std::vector<std::pair<int, uint32_t>> by_use;
    by_use.reserve(counts.size());
    for (auto [rgb, count] : counts)
        by_use.push_back({-count, rgb});
    std::sort(by_use.begin(), by_use.end());
    for (size_t i = 0; i < by_use.size() && out.palette.size() < 256; ++i)
        out.palette.push_back(by_use[i].second);
    for (uint32_t p : image.argb) {
        bool clear = (p >> 24) < 128;
        out.transparent.push_back(clear);
        out.indices.push_back(clear || out.palette.size() == 1 ? 0 : nearest(out.palette, flatten(p)));
    }
    return out;
}

Bytes dib_8bpp(const PalettedImage& image) {
    int stride = (image.width + 3) & ~3;
    uint32_t size = static_cast<uint32_t>((stride + mask_stride(image.width)) * image.height);
    Bytes b;
    put_info_header(b, image.width, image.height, 8, size, 256);
    for (size_t i = 0; i < 256; ++i)
        put32(b, i < image.palette.size() ? image.palette[i] : 0);  // RGBQUAD: B, G, R, 0
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < stride; ++x)
            b.push_back(x < image.width ? image.indices[static_cast<size_t>(y) * image.width + x] : 0);
    }
    put_mask(b, image.width, image.height, image.transparent);
    return b;
}

Bytes dib_32bpp(const Image& image) {
    uint32_t size = static_cast<uint32_t>((image.width * 4 + mask_stride(image.width)) * image.height);
    Bytes b;
    put_info_header(b, image.width, image.height, 32, size, 0);
    std::vector<bool> transparent;
    for (uint32_t p : image.argb)
        transparent.push_back((p >> 24) == 0);
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x)
            put32(b, image.argb[static_cast<size_t>(y) * image.width + x]);  // B, G, R, A
    }
    put_mask(b, image.width, image.height, transparent);
    return b;
}

Bytes ico_file(const std::vector<IcoImage>& images) {
    Bytes b;
    put16(b, 0);
    put16(b, 1);
    put16(b, static_cast<uint32_t>(images.size()));
    uint32_t offset = static_cast<uint32_t>(6 + 16 * images.size());
    for (const IcoImage& image : images) {
        b.push_back(static_cast<uint8_t>(image.width >= 256 ? 0 : image.width));
        b.push_back(static_cast<uint8_t>(image.height >= 256 ? 0 : image.height));
        b.push_back(static_cast<uint8_t>(image.color_count >= 256 ? 0 : image.color_count));
        b.push_back(0);
        put16(b, 1);
        put16(b, static_cast<uint32_t>(image.bit_count));
        put32(b, static_cast<uint32_t>(image.dib.size()));
        put32(b, offset);
        offset += static_cast<uint32_t>(image.dib.size());
    }
    for (const IcoImage& image : images)
        b.insert(b.end(), image.dib.begin(), image.dib.end());
    return b;
}

bool write_file(const std::string& path, const Bytes& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

bool write_png(const std::string& path, const Image& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba;
    for (uint32_t p : image.argb) {
        rgba.insert(rgba.end(), {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p),
                                 static_cast<uint8_t>(p >> 24)});
    }
    return png_image_write_to_file(&png, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

}  // namespace icongen
