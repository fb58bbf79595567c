// Finding, loading and rendering faces: fontconfig picks the file, FreeType renders
// anti-aliased glyphs at integer pixel sizes (96 DPI), and both are cached for the process.
// Glyphs are hinted by the font's own TrueType instructions run as the classic interpreter
// (version 35) runs them, which is how the native GDI fits UI text to whole pixels: at the small
// sizes of dialogs it moves advances by a pixel (Liberation Sans "G" at 11 px is 8 px, not 9),
// and dialog layouts are made for those widths.
#include "gdi/glyph_cache.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_DRIVER_H
#include FT_MODULE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

namespace plat::gdi {
namespace {

constexpr int kDefaultEmPixels = 11;  // 8 pt at 96 DPI
constexpr int kMaxEmPixels = 512;

struct FaceFile {
    std::string path;
    int index = 0;
};

struct FamilyAlias {
    const char* name;    // lower case
    const char* family;  // asked of fontconfig
    bool bold;
};

// fontconfig knows no aliases for the native UI faces and would pick a face too wide for dialog
// layouts; Liberation Sans, hinted by the classic interpreter (see library()), has the same
// advances as the native dialog face, so labels sized on the native platform fit here.
constexpr std::array<FamilyAlias, 10> kAliases = {{
    {"", "Liberation Sans", false},
    {"ms shell dlg", "Liberation Sans", false},
    {"ms shell dlg 2", "Liberation Sans", false},
    {"tahoma", "Liberation Sans", false},
    {"ms sans serif", "Liberation Sans", false},
    {"microsoft sans serif", "Liberation Sans", false},
    {"segoe ui", "Liberation Sans", false},
    {"system", "Liberation Sans", true},
    {"fixedsys", "Liberation Mono", false},
    {"courier", "Liberation Mono", false},
}};

std::string lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) return static_cast<FT_Library>(nullptr);
        // FreeType's default interpreter (version 40) ignores the instructions' horizontal
        // moves, so advances would stay unhinted and run wider than the native ones.
        FT_UInt classic = TT_INTERPRETER_VERSION_35;
        FT_Property_Set(l, "truetype", "interpreter-version", &classic);
        return l;
    }();
    return lib;
}

// The faces the package depends on (fonts-liberation2) are opened from where it installs them,
// without fontconfig: reading fontconfig's configuration takes about 8 ms, more than the rest of
// the program's start-up to its first frame. Other families, or a system that keeps these files
// elsewhere, go through fontconfig.
struct PackagedFace {
    const char* family;
    bool bold;
    bool italic;
    const char* path;
};

constexpr std::array<PackagedFace, 8> kPackagedFaces = {{
    {"Liberation Sans", false, false, "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"},
    {"Liberation Sans", true, false, "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"},
    {"Liberation Sans", false, true, "/usr/share/fonts/truetype/liberation2/LiberationSans-Italic.ttf"},
    {"Liberation Sans", true, true, "/usr/share/fonts/truetype/liberation2/LiberationSans-BoldItalic.ttf"},
    {"Liberation Mono", false, false, "/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf"},
    {"Liberation Mono", true, false, "/usr/share/fonts/truetype/liberation2/LiberationMono-Bold.ttf"},
    {"Liberation Mono", false, true, "/usr/share/fonts/truetype/liberation2/LiberationMono-Italic.ttf"},
    {"Liberation Mono", true, true, "/usr/share/fonts/truetype/liberation2/LiberationMono-BoldItalic.ttf"},
}};

std::optional<FaceFile> packaged_face(const std::string& family, bool bold, bool italic) {
    for (const PackagedFace& face : kPackagedFaces) {
        bool same = lower(family) == lower(face.family) && bold == face.bold && italic == face.italic;
        if (same) return FaceFile{face.path, 0};
    }
    return std::nullopt;
}

std::optional<FaceFile> file_of(FcPattern* font) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) return std::nullopt;
    int index = 0;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    return FaceFile{reinterpret_cast<const char*>(file), index};
}

std::optional<FaceFile> match_family(const std::string& family, bool bold, bool italic) {
    if (!FcInit()) return std::nullopt;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::optional<FaceFile> file = match ? file_of(match) : std::nullopt;
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
}

std::optional<FaceFile> any_font() {
    if (!FcInit()) return std::nullopt;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    std::optional<FaceFile> file;
    for (int i = 0; set && i < set->nfont && !file; ++i)
        file = file_of(set->fonts[i]);
    if (set) FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return file;
}

// One face per font file, shared by every size of it (each size has an FT_Size of its own): a
// face holds the file's mapping and its parsed tables, which another size need not repeat.
SharedFace open_face(const FaceFile& file) {
    static std::map<std::pair<std::string, int>, std::weak_ptr<FT_FaceRec_>> open;
    std::weak_ptr<FT_FaceRec_>& known = open[{file.path, file.index}];
    if (SharedFace face = known.lock()) return face;
    FT_Face face = nullptr;
    if (!library() || FT_New_Face(library(), file.path.c_str(), file.index, &face) != 0) return nullptr;
    if (!FT_IS_SCALABLE(face) && face->num_fixed_sizes == 0) {
        FT_Done_Face(face);
        return nullptr;
    }
    SharedFace shared(face, FT_Done_Face);
    known = shared;
    return shared;
}

// The packaged file, else the asked family, then DejaVu Sans, then anything fontconfig has, so
// text never vanishes.
SharedFace open_family(const std::string& family, bool bold, bool italic) {
    std::optional<FaceFile> packaged = packaged_face(family, bold, italic);
    if (SharedFace face = packaged ? open_face(*packaged) : nullptr) return face;
    for (const std::string& name : {family, std::string("DejaVu Sans")}) {
        std::optional<FaceFile> file = match_family(name, bold, italic);
        if (SharedFace face = file ? open_face(*file) : nullptr) return face;
    }
    std::optional<FaceFile> file = any_font();
    return file ? open_face(*file) : nullptr;
}

int cell_height(FT_Face face, int em) {
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(em)) != 0) return 0;
    return static_cast<int>((face->size->metrics.ascender - face->size->metrics.descender) >> 6);
}

// lfHeight < 0 asks for the em height, > 0 for the cell height (ascent + descent), 0 for 8 pt.
// The sizes tried are set on `size`, the one the new face at a size gets.
int em_pixels_for(FT_Face face, FT_Size size, int height) {
    if (height < 0) return height < -kMaxEmPixels ? kMaxEmPixels : -height;
    if (height == 0 || !face || !size) return kDefaultEmPixels;
    FT_Activate_Size(size);
    for (int em = std::min(height, kMaxEmPixels); em > 1; --em) {
        if (cell_height(face, em) <= height) return em;
    }
    return 1;
}

FT_Size new_size(const SharedFace& face) {
    FT_Size size = nullptr;
    if (face && FT_New_Size(face.get(), &size) != 0) return nullptr;
    return size;
}

int scaled(FT_Face face, long font_units, int em) {
    long upem = face->units_per_EM ? face->units_per_EM : 2048;
    return static_cast<int>((font_units * em + upem / 2) / upem);
}

FaceMetrics measure(FT_Face face, int em, bool bold, bool italic) {
    FaceMetrics m;
    m.em_pixels = em;
    m.bold = bold;
    m.italic = italic;
    const FT_Size_Metrics& s = face->size->metrics;
    m.ascent = static_cast<int>(s.ascender >> 6);
    m.descent = static_cast<int>(-(s.descender >> 6));
    m.height = m.ascent + m.descent;
    m.external_leading = std::max(0, static_cast<int>(s.height >> 6) - m.height);
    m.max_char_width = static_cast<int>(s.max_advance >> 6);
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->xAvgCharWidth > 0) m.ave_char_width = scaled(face, os2->xAvgCharWidth, em);
    if (face->underline_position < 0) m.underline_offset = std::max(1, scaled(face, -face->underline_position, em));
    return m;
}

void copy_bitmap(const FT_Bitmap& bitmap, Glyph& glyph) {
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.coverage.assign(static_cast<size_t>(glyph.width) * glyph.rows, 0);
    for (int y = 0; y < glyph.rows; ++y) {
        const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < glyph.width; ++x) {
            bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
            uint8_t value = mono ? ((row[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0) : row[x];
            glyph.coverage[static_cast<size_t>(y) * glyph.width + x] = value;
        }
    }
}

}  // namespace

FaceAtSize::FaceAtSize(SharedFace face, FT_Size size, int em_pixels, bool bold, bool italic, std::string family)
    : face_(size ? std::move(face) : nullptr), size_(size), family_(std::move(family)) {
    if (!face_) {
        metrics_ = FaceMetrics{em_pixels, em_pixels, 0, em_pixels, 0, em_pixels / 2, em_pixels, bold, italic, 1};
        return;
    }
    FT_Activate_Size(size_);
    FT_Set_Pixel_Sizes(face_.get(), 0, static_cast<FT_UInt>(em_pixels));
    metrics_ = measure(face_.get(), em_pixels, bold, italic);
    if (metrics_.ave_char_width == 0) metrics_.ave_char_width = advance('x');
}

FaceAtSize::~FaceAtSize() {
    if (size_) FT_Done_Size(size_);
}

const Glyph& FaceAtSize::glyph(char32_t code_point) {
    auto found = glyphs_.find(code_point);
    if (found != glyphs_.end()) return found->second;
    Glyph& glyph = glyphs_[code_point];
    FT_Face face = face_.get();
    if (!face) return glyph;
    // The face's other sizes share it: this one must be the face's active size.
    FT_Activate_Size(size_);
    FT_UInt index = FT_Get_Char_Index(face, code_point);
    // Shape and advance come from the same hinting pass, so each shape fits the cell it is
    // placed in (a shape hinted otherwise leaves gaps where the font's hints widen a letter).
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) return glyph;
    glyph.advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
    // A bold request that fontconfig could only meet with a regular face gets emboldened.
    bool synthetic_bold = metrics_.bold && !(face->style_flags & FT_STYLE_FLAG_BOLD);
    if (synthetic_bold) FT_GlyphSlot_Embolden(face->glyph);
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return glyph;
    glyph.left = face->glyph->bitmap_left;
    glyph.top = face->glyph->bitmap_top;
    copy_bitmap(face->glyph->bitmap, glyph);
    return glyph;
}

FaceAtSize& FaceAtSize::scaled(const DeviceScale& scale) {
    if (scale.is_identity() || !face_) return *this;
    auto found = scaled_.find(scale.units());
    if (found != scaled_.end()) return *found->second;
    int em = std::min(scale.font_pixels(metrics_.em_pixels), kMaxEmPixels * 4);
    auto loaded = std::make_unique<FaceAtSize>(face_, new_size(face_), em, metrics_.bold, metrics_.italic, family_);
    return *scaled_.emplace(scale.units(), std::move(loaded)).first->second;
}

std::string mapped_family(const std::string& family, bool& bold) {
    std::string key = lower(family);
    for (const FamilyAlias& alias : kAliases) {
        if (key != alias.name) continue;
        bold = bold || alias.bold;
        return alias.family;
    }
    return family;
}

FaceAtSize* face_for(const FaceRequest& request) {
    using Key = std::tuple<std::string, int, bool, bool>;
    static std::map<Key, std::unique_ptr<FaceAtSize>> cache;
    bool bold = request.bold;
    std::string family = mapped_family(request.family, bold);
    Key key{lower(family), request.height, bold, request.italic};
    auto found = cache.find(key);
    if (found != cache.end()) return found->second.get();
    SharedFace face = open_family(family, bold, request.italic);
    FT_Size size = new_size(face);
    int em = em_pixels_for(face.get(), size, request.height);
    auto loaded = std::make_unique<FaceAtSize>(face, size, em, bold, request.italic, family);
    FaceAtSize* result = loaded.get();
    cache.emplace(key, std::move(loaded));
    return result;
}

}  // namespace plat::gdi
