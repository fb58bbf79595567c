// DrawTextA: line layout (prefixes, word breaks, ellipsis), alignment and drawing.
#include "gdi/draw_text.h"

#include <algorithm>
#include <cstring>

#include "core/rect_math.h"
#include "gdi/text_render.h"

namespace plat::gdi {
namespace {

constexpr std::string_view kEllipsis = "...";

struct Paragraph {
    std::string text;
    int underline = -1;
};

// "&&" is a literal '&'; "&x" draws x underlined (the last such marker wins, as natively).
Paragraph strip_prefixes(std::string_view text) {
    Paragraph p;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            p.text += text[i];
            continue;
        }
        if (i + 1 >= text.size()) break;  // a trailing '&' marks nothing
        if (text[i + 1] != '&') p.underline = static_cast<int>(p.text.size());
        p.text += text[++i];
    }
    return p;
}

std::vector<std::string_view> split_paragraphs(std::string_view text, UINT format) {
    if (format & DT_SINGLELINE) return {text};
    std::vector<std::string_view> out;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        out.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    out.push_back(text.substr(start));
    return out;
}

TextLine make_line(const Paragraph& p, size_t begin, size_t end, const MeasureFn& measure) {
    TextLine line;
    line.text = p.text.substr(begin, end - begin);
    if (p.underline >= static_cast<int>(begin) && p.underline < static_cast<int>(end)) {
        line.underline = p.underline - static_cast<int>(begin);
    }
    line.width = measure(line.text);
    return line;
}

// Greedy word wrap: a line breaks before a word that would cross max_width; the spaces at the
// break are dropped; a single word wider than the line stays whole.
void wrap(const Paragraph& p, int max_width, const MeasureFn& measure, std::vector<TextLine>& out) {
    const std::string& s = p.text;
    auto next = [&s](size_t from, char c, bool equal) {
        size_t at = equal ? s.find(c, from) : s.find_first_not_of(c, from);
        return at == std::string::npos ? s.size() : at;
    };
    for (size_t begin = 0;;) {
        size_t end = begin;  // end of the last word that fits
        while (end < s.size()) {
            size_t word_end = next(next(end, ' ', false), ' ', true);
            bool fits = measure(std::string_view(s).substr(begin, word_end - begin)) <= max_width;
            if (!fits && end > begin) break;
            end = word_end;
        }
        out.push_back(make_line(p, begin, end, measure));
        begin = next(end, ' ', false);
        if (begin >= s.size()) return;
    }
}

void add_ellipsis(TextLine& line, int max_width, const MeasureFn& measure) {
    if (line.width <= max_width) return;
    int room = max_width - measure(kEllipsis);
    while (!line.text.empty() && measure(line.text) > room)
        line.text.pop_back();
    if (line.underline >= static_cast<int>(line.text.size())) line.underline = -1;
    line.text += kEllipsis;
    line.width = measure(line.text);
}

}  // namespace

std::vector<TextLine> layout_text(std::string_view text, int max_width, UINT format, const MeasureFn& measure) {
    std::vector<TextLine> lines;
    for (std::string_view part : split_paragraphs(text, format)) {
        Paragraph p = (format & DT_NOPREFIX) ? Paragraph{std::string(part), -1} : strip_prefixes(part);
        bool breaks = (format & DT_WORDBREAK) && !(format & DT_SINGLELINE);
        if (breaks)
            wrap(p, max_width, measure, lines);
        else
            lines.push_back(make_line(p, 0, p.text.size(), measure));
    }
    if (format & DT_END_ELLIPSIS) {
        for (TextLine& line : lines)
            add_ellipsis(line, max_width, measure);
    }
    return lines;
}

std::string expand_tabs(std::string_view text, int tab_width, const MeasureFn& measure) {
    std::string out;
    size_t line_start = 0;
    int space = std::max(1, measure(" "));
    for (char c : text) {
        if (c == '\n' || c == '\r') line_start = out.size() + 1;
        if (c != '\t') {
            out += c;
            continue;
        }
        int x = measure(std::string_view(out).substr(line_start));
        int stop = tab_width > 0 ? (x / tab_width + 1) * tab_width : x + space;
        out.append(static_cast<size_t>(std::max(1, (stop - x + space - 1) / space)), ' ');
    }
    return out;
}

namespace {

constexpr int kTabStopChars = 8;  // DT_EXPANDTABS stops, in average character widths

int line_x(const RECT& rect, int width, UINT format) {
    if (format & DT_CENTER) return rect.left + (rect.right - rect.left - width) / 2;
    if (format & DT_RIGHT) return rect.right - width;
    return rect.left;
}

int first_line_y(const RECT& rect, int total, UINT format) {
    if (!(format & DT_SINGLELINE)) return rect.top;
    if (format & DT_VCENTER) return rect.top + (rect.bottom - rect.top - total) / 2;
    if (format & DT_BOTTOM) return rect.bottom - total;
    return rect.top;
}

void draw_line(DeviceContext& dc, Canvas& canvas, FaceAtSize& face, const TextLine& line, int x, int y, UINT format) {
    int height = face.metrics().height;
    if (dc.bk_mode == OPAQUE) canvas.fill(RECT{x, y, x + line.width, y + height}, pixel_from_colorref(dc.bk_color));
    render_run(canvas, face, x, y, line.text, dc_run_style(dc));
    if (line.underline < 0 || (format & DT_HIDEPREFIX)) return;
    std::string_view text(line.text);
    int ux = x + run_width(face, text.substr(0, static_cast<size_t>(line.underline)));
    int uw = run_width(face, text.substr(static_cast<size_t>(line.underline), 1));
    render_underline(canvas, face, ux, y, uw, dc.text_color);
}

int widest(const std::vector<TextLine>& lines) {
    int width = 0;
    for (const TextLine& line : lines)
        width = std::max(width, line.width);
    return width;
}

}  // namespace
}  // namespace plat::gdi

namespace plat::gdi {
namespace {

std::string_view source_text(LPCSTR text, int length) {
    if (!text) return {};
    return length < 0 ? std::string_view(text) : std::string_view(text, static_cast<size_t>(length));
}

// Draws the laid-out lines and returns what DrawTextA returns: the height of the text, or with
// DT_VCENTER / DT_BOTTOM on a single line, the offset from the rectangle's top to its bottom.
int draw_lines(DeviceContext& dc, FaceAtSize& face, const std::vector<TextLine>& lines, const RECT& rect, UINT format) {
    int line_height = face.metrics().height;
    int total = static_cast<int>(lines.size()) * line_height;
    Canvas canvas(dc.target);
    if (!(format & DT_NOCLIP)) canvas = canvas.clipped_to(rect);
    int top = first_line_y(rect, total, format);
    for (size_t i = 0; i < lines.size(); ++i) {
        int x = line_x(rect, lines[i].width, format);
        draw_line(dc, canvas, face, lines[i], x, top + static_cast<int>(i) * line_height, format);
    }
    bool offset = (format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM));
    return offset ? top + total - rect.top : total;
}

}  // namespace
}  // namespace plat::gdi

extern "C" int WINAPI DrawTextA(HDC hdc, LPCSTR text, int length, LPRECT rect, UINT format) {
    plat::gdi::DeviceContext* dc = plat::gdi::find_dc(hdc);
    if (!dc || !rect || (!text && length != 0)) return 0;
    plat::gdi::FaceAtSize& face = plat::gdi::dc_face(*dc);
    auto measure = [&face](std::string_view s) { return plat::gdi::run_width(face, s); };
    std::string source(plat::gdi::source_text(text, length));
    if (format & DT_EXPANDTABS) {
        source = plat::gdi::expand_tabs(source, plat::gdi::kTabStopChars * face.metrics().ave_char_width, measure);
    }
    std::vector<plat::gdi::TextLine> lines = plat::gdi::layout_text(source, plat::width_of(*rect), format, measure);
    if (!(format & DT_CALCRECT)) return plat::gdi::draw_lines(*dc, face, lines, *rect, format);
    int total = static_cast<int>(lines.size()) * face.metrics().height;
    rect->right = rect->left + plat::gdi::widest(lines);
    rect->bottom = rect->top + total;
    return total;
}
