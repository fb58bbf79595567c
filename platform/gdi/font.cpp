// Font objects: CreateFontIndirectA/CreateFontA, the stock fonts, GetTextMetricsA.
#include "gdi/font.h"

#include <cstring>
#include <memory>
#include <vector>

#include "core/handles.h"
#include "gdi/dc_state.h"
#include "gdi/text.h"

namespace plat::gdi {
namespace {

constexpr LONG kSystemFontHeight = 16;    // cell height of the native system font
constexpr LONG kGuiFontHeight = -11;      // 8 pt at 96 DPI
constexpr LONG kCaptionFontHeight = -13;  // titles: a little larger than dialog text, bold

HandleTable<Font>& fonts() {
    static HandleTable<Font> table(HandleKind::Font);
    return table;
}

size_t& permanent_fonts() {
    static size_t count = 0;
    return count;
}

FaceRequest request_of(const LOGFONTA& lf) {
    FaceRequest request;
    request.family.assign(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
    request.height = lf.lfHeight;
    request.bold = lf.lfWeight >= 600;
    request.italic = lf.lfItalic != 0;
    return request;
}

HFONT add_font(const LOGFONTA& lf, bool permanent) {
    auto font = std::make_unique<Font>();
    font->logfont = lf;
    font->logfont.lfFaceName[LF_FACESIZE - 1] = '\0';
    font->face = face_for(request_of(font->logfont));
    font->permanent = permanent;
    HFONT handle = static_cast<HFONT>(fonts().add(std::move(font)));
    if (handle && permanent) ++permanent_fonts();
    return handle;
}

LOGFONTA logfont(LONG height, LONG weight, const char* face) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = ANSI_CHARSET;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

LOGFONTA system_logfont() {
    return logfont(kSystemFontHeight, FW_BOLD, "System");
}

LOGFONTA caption_logfont() {
    return logfont(kCaptionFontHeight, FW_BOLD, "MS Shell Dlg");
}

TEXTMETRICA text_metrics(const Font& font) {
    const FaceMetrics& m = font.face->metrics();
    TEXTMETRICA tm{};
    tm.tmHeight = m.height;
    tm.tmAscent = m.ascent;
    tm.tmDescent = m.descent;
    tm.tmInternalLeading = m.height > m.em_pixels ? m.height - m.em_pixels : 0;
    tm.tmExternalLeading = m.external_leading;
    tm.tmAveCharWidth = m.ave_char_width;
    tm.tmMaxCharWidth = m.max_char_width;
    tm.tmWeight = m.bold ? FW_BOLD : FW_NORMAL;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = m.italic ? 1 : 0;
    tm.tmUnderlined = font.logfont.lfUnderline ? 1 : 0;
    tm.tmStruckOut = font.logfont.lfStrikeOut ? 1 : 0;
    tm.tmPitchAndFamily = 0x01 | 0x02 | 0x04 | 0x20;  // variable pitch, vector, TrueType; swiss
    tm.tmCharSet = ANSI_CHARSET;
    return tm;
}

}  // namespace

const Font* find_font(HFONT font) {
    return fonts().get(font);
}

FaceAtSize& face_of(HFONT font) {
    const Font* f = find_font(font);
    if (!f) f = find_font(system_font());
    return *f->face;
}

bool delete_font(HFONT font) {
    const Font* f = find_font(font);
    if (!f) return false;
    if (!f->permanent) fonts().remove(font);
    return true;
}

HFONT stock_font(int index) {
    static HFONT system = nullptr;
    static HFONT gui = nullptr;
    if (index == SYSTEM_FONT) {
        if (!find_font(system)) system = add_font(system_logfont(), true);
        return system;
    }
    if (index == DEFAULT_GUI_FONT) {
        if (!find_font(gui)) gui = add_font(logfont(kGuiFontHeight, FW_NORMAL, "MS Shell Dlg"), true);
        return gui;
    }
    return nullptr;
}

HFONT system_font() {
    return stock_font(SYSTEM_FONT);
}

HFONT caption_font() {
    static HFONT font = nullptr;
    if (!find_font(font)) font = add_font(caption_logfont(), true);
    return font;
}

// The system font's, which every DC starts with, and the captions', which every captioned
// window draws in its first frame.
void load_stock_faces() {
    face_for(request_of(system_logfont()));
    face_for(request_of(caption_logfont()));
}

HFONT default_gui_font() {
    return stock_font(DEFAULT_GUI_FONT);
}

void reset_fonts() {
    fonts().remove_if([](const Font& font) { return !font.permanent; });
}

size_t font_count() {
    return fonts().live_count() - permanent_fonts();
}
size_t live_font_count() {
    return font_count();
}
bool is_stale_font(HFONT font) {
    return fonts().is_stale(font);
}

}  // namespace plat::gdi

extern "C" {

HFONT WINAPI CreateFontIndirectA(const LOGFONTA* logFont) {
    if (!logFont) return nullptr;
    return plat::gdi::add_font(*logFont, false);
}

HFONT WINAPI CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                         DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                         DWORD quality, DWORD pitchAndFamily, LPCSTR faceName) {
    LOGFONTA lf = plat::gdi::logfont(height, weight, faceName ? faceName : "");
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfItalic = static_cast<BYTE>(italic != 0);
    lf.lfUnderline = static_cast<BYTE>(underline != 0);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut != 0);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    return CreateFontIndirectA(&lf);
}

BOOL WINAPI GetTextMetricsA(HDC hdc, LPTEXTMETRICA metrics) {
    plat::gdi::DeviceContext* dc = plat::gdi::find_dc(hdc);
    if (!dc || !metrics) return FALSE;
    const plat::gdi::Font* font = plat::gdi::find_font(dc->font);
    if (!font) font = plat::gdi::find_font(plat::gdi::system_font());
    *metrics = plat::gdi::text_metrics(*font);
    return TRUE;
}

}  // extern "C"
