// TextOutA, ExtTextOutA, GetTextExtentPoint32A and the glyph blitting behind them.
#include "gdi/text.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/rect_math.h"
#include "core/text_encoding.h"
#include "gdi/font.h"
#include "gdi/text_render.h"

namespace plat::gdi {
namespace {

// `glyph` is of the device face; pen_x and baseline are device pixels of the surface.
void blit_glyph(Canvas& canvas, const Glyph& glyph, int pen_x, int baseline, uint32_t pixel) {
    // Text placed at the far ends of the coordinate range runs off them, not around them.
    int left = clamped_add(pen_x, glyph.left);
    int top = clamped_sub(baseline, glyph.top);
    canvas.device_prepare(RECT{left, top, clamped_add(left, glyph.width), clamped_add(top, glyph.rows)});
    for (int y = 0; y < glyph.rows; ++y) {
        const uint8_t* row = glyph.coverage.data() + static_cast<size_t>(y) * glyph.width;
        for (int x = 0; x < glyph.width; ++x)
            canvas.device_blend(clamped_add(left, x), clamped_add(top, y), pixel, row[x]);
    }
    canvas.mark_ink(RECT{left, top, clamped_add(left, glyph.width), clamped_add(top, glyph.rows)});
}

// A line of the text's thickness (one logical pixel: round(scale) device pixels) under or
// through the glyphs, from logical x to x + width with its top at logical row `row`.
void text_line(Canvas& canvas, int x, int row, int width, uint32_t pixel) {
    RECT span = canvas.device_rect(RECT{x, row, clamped_add(x, width), clamped_add(row, 1)});
    span.bottom = clamped_add(span.top, canvas.scale().line_width());
    canvas.device_fill(span, pixel);
}

std::string_view view_of(LPCSTR text, int length) {
    if (!text || length <= 0) return {};
    return std::string_view(text, static_cast<size_t>(length));
}

}  // namespace

int run_width(FaceAtSize& face, std::string_view text) {
    int width = 0;
    for (char c : text)
        width += face.advance(code_point_from_cp1252(c));
    return width;
}

namespace {

// Where each glyph of a run starts on the device. Hinting fits each face's advances to its own
// pixel grid, so the device face's advances are not the logical ones times the scale: placing
// device glyphs at scaled logical pen positions opens a gap after a letter the small size widens
// ("w indow"). A run with the font's own advances is set with the device face's advances,
// stretched evenly to span the device pixels its logical width covers; explicit advances are
// the caller's layout and are kept.
std::vector<int> device_pens(Canvas& canvas, FaceAtSize& face, FaceAtSize& ink, int x, std::string_view text,
                             const INT* dx) {
    std::vector<int> pens;
    pens.reserve(text.size());
    const int device_start = canvas.device_point(x, 0).x;
    if (dx || &ink == &face) {
        int pen = x;
        for (size_t i = 0; i < text.size(); ++i) {
            pens.push_back(canvas.device_point(pen, 0).x);
            pen = clamped_add(pen, dx ? dx[i] : face.advance(code_point_from_cp1252(text[i])));
        }
        return pens;
    }
    const int64_t span = canvas.device_point(clamped_add(x, run_width(face, text)), 0).x - device_start;
    const int64_t natural = run_width(ink, text);
    int64_t prefix = 0;
    for (char c : text) {
        pens.push_back(natural > 0 ? static_cast<int>(device_start + (prefix * span + natural / 2) / natural)
                                   : device_start);
        prefix += ink.advance(code_point_from_cp1252(c));
    }
    return pens;
}

}  // namespace

// The pen moves by the logical face's advances, so text takes the place layouts measured for it;
// each glyph comes from the device face, on the device row of the logical baseline.
int render_run(Canvas& canvas, FaceAtSize& face, int x, int y, std::string_view text, const RunStyle& style) {
    uint32_t pixel = pixel_from_colorref(style.color);
    FaceAtSize& ink = face.scaled(canvas.scale());
    int baseline = clamped_add(y, face.metrics().ascent);
    int device_baseline = canvas.device_point(0, baseline).y;
    const std::vector<int> pens = device_pens(canvas, face, ink, x, text, style.dx);
    int pen = x;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = code_point_from_cp1252(text[i]);
        blit_glyph(canvas, ink.glyph(c), pens[i], device_baseline, pixel);
        pen = clamped_add(pen, style.dx ? style.dx[i] : face.advance(c));
    }
    if (style.underline) render_underline(canvas, face, x, y, pen - x, style.color);
    if (style.strike_out) text_line(canvas, x, baseline - face.metrics().ascent / 3, pen - x, pixel);
    return pen;
}

void render_underline(Canvas& canvas, FaceAtSize& face, int x, int y, int width, COLORREF color) {
    const FaceMetrics& m = face.metrics();
    int row = y + m.ascent + std::min(m.underline_offset, std::max(m.descent - 1, 0));
    text_line(canvas, x, row, width, pixel_from_colorref(color));
}

FaceAtSize& dc_face(const DeviceContext& dc) {
    return face_of(dc.font);
}

RunStyle dc_run_style(const DeviceContext& dc) {
    RunStyle style;
    style.color = dc.text_color;
    if (const Font* font = find_font(dc.font)) {
        style.underline = font->logfont.lfUnderline != 0;
        style.strike_out = font->logfont.lfStrikeOut != 0;
    }
    return style;
}

int text_width(HDC hdc, std::string_view text) {
    const DeviceContext* dc = find_dc(hdc);
    return dc ? run_width(dc_face(*dc), text) : 0;
}

int text_width(HFONT font, std::string_view text) {
    return run_width(face_of(font), text);
}

std::vector<int> char_advances(HDC hdc, std::string_view text) {
    const DeviceContext* dc = find_dc(hdc);
    if (!dc) return {};
    std::vector<int> advances;
    advances.reserve(text.size());
    for (char c : text)
        advances.push_back(dc_face(*dc).advance(code_point_from_cp1252(c)));
    return advances;
}

int line_height(HDC hdc) {
    const DeviceContext* dc = find_dc(hdc);
    return dc ? dc_face(*dc).metrics().height : 0;
}

// The width of a run drawn with explicit advances.
int dx_width(std::string_view text, const INT* dx) {
    int width = 0;
    for (size_t i = 0; i < text.size(); ++i)
        width += dx[i];
    return width;
}

}  // namespace plat::gdi

using plat::gdi::Canvas;
using plat::gdi::DeviceContext;

extern "C" {

BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR text, int length) {
    return ExtTextOutA(hdc, x, y, 0, nullptr, text, length < 0 ? 0 : static_cast<UINT>(length), nullptr);
}

BOOL WINAPI ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT length,
                        const INT* dx) {
    DeviceContext* dc = plat::gdi::find_dc(hdc);
    if (!dc || (length > 0 && !text)) return FALSE;
    std::string_view run = plat::gdi::view_of(text, static_cast<int>(length));
    Canvas canvas(dc->target);
    if (rect && (options & ETO_CLIPPED)) canvas = canvas.clipped_to(*rect);
    uint32_t bk = plat::pixel_from_colorref(dc->bk_color);
    if (rect && (options & ETO_OPAQUE)) canvas.fill(*rect, bk);
    plat::gdi::FaceAtSize& face = plat::gdi::dc_face(*dc);
    int width = dx ? plat::gdi::dx_width(run, dx) : plat::gdi::run_width(face, run);
    if (dc->bk_mode == OPAQUE) {
        canvas.fill(RECT{x, y, plat::clamped_add(x, width), plat::clamped_add(y, face.metrics().height)}, bk);
    }
    plat::gdi::RunStyle style = plat::gdi::dc_run_style(*dc);
    style.dx = dx;
    plat::gdi::render_run(canvas, face, x, y, run, style);
    return TRUE;
}

BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR text, int length, LPSIZE size) {
    DeviceContext* dc = plat::gdi::find_dc(hdc);
    if (!dc || !size || length < 0 || (length > 0 && !text)) return FALSE;
    plat::gdi::FaceAtSize& face = plat::gdi::dc_face(*dc);
    size->cx = plat::gdi::run_width(face, plat::gdi::view_of(text, length));
    size->cy = face.metrics().height;
    return TRUE;
}

}  // extern "C"
