// Faces loaded with FreeType at one integer pixel size, with their rendered glyphs cached.
// Face files are found through fontconfig, with the native UI face names mapped to a
// metric-compatible family. Each file is opened once; its sizes share the face.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "gdi/device_scale.h"

struct FT_FaceRec_;
struct FT_SizeRec_;

namespace plat::gdi {

using SharedFace = std::shared_ptr<FT_FaceRec_>;

struct Glyph {
    int left = 0;  // from the pen position to the bitmap's first column
    int top = 0;   // from the baseline up to the bitmap's first row
    int width = 0;
    int rows = 0;
    int advance = 0;                // whole pixels
    std::vector<uint8_t> coverage;  // width * rows, 0..255
};

struct FaceMetrics {
    int em_pixels = 0;
    int ascent = 0;   // above the baseline
    int descent = 0;  // below the baseline, positive
    int height = 0;   // ascent + descent
    int external_leading = 0;
    int ave_char_width = 0;
    int max_char_width = 0;
    bool bold = false;
    bool italic = false;
    int underline_offset = 1;  // rows below the baseline
};

class FaceAtSize {
public:
    // Takes `size`, a size of `face` (FT_New_Size) that is this face's own; both may be null when
    // no font could be loaded at all. `family` is what the scaled faces are of.
    FaceAtSize(SharedFace face, FT_SizeRec_* size, int em_pixels, bool bold, bool italic, std::string family = {});
    ~FaceAtSize();
    FaceAtSize(const FaceAtSize&) = delete;
    FaceAtSize& operator=(const FaceAtSize&) = delete;

    const FaceMetrics& metrics() const { return metrics_; }
    const Glyph& glyph(char32_t code_point);
    int advance(char32_t code_point) { return glyph(code_point).advance; }
    // The same face rasterised for device pixels: at `scale` times the em, with the same hinting,
    // so text on a dense screen is sharp rather than enlarged. Its metrics are the device ones;
    // layouts keep measuring with this (logical) face. This face itself at a scale of 1.
    FaceAtSize& scaled(const DeviceScale& scale);

private:
    SharedFace face_;  // null when no font could be loaded at all
    FT_SizeRec_* size_ = nullptr;
    FaceMetrics metrics_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::string family_;
    std::map<int, std::unique_ptr<FaceAtSize>> scaled_;  // by DeviceScale::units()
};

struct FaceRequest {
    std::string family;  // as the program asked
    int height = 0;      // LOGFONTA lfHeight
    bool bold = false;
    bool italic = false;
};

// The loaded face a request resolves to; never null, cached for the life of the process.
FaceAtSize* face_for(const FaceRequest& request);

// The family fontconfig is asked for when a program names `family` (for tests and diagnostics).
std::string mapped_family(const std::string& family, bool& bold);

}  // namespace plat::gdi
