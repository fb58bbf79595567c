#include "resources/dialog_template.h"

#include "core/text_encoding.h"

namespace plat::resources {
namespace {

constexpr uint32_t kSetFont = 0x40;  // DS_SETFONT

// A bounds-checked little-endian cursor; once a read fails, every later read fails too.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(data ? size : 0) {}

    bool ok() const { return ok_; }
    uint16_t u16() {
        if (!need(2)) return 0;
        uint16_t v = static_cast<uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
        pos_ += 2;
        return v;
    }
    uint32_t u32() {
        uint32_t low = u16();
        return low | (static_cast<uint32_t>(u16()) << 16);
    }
    int16_t i16() { return static_cast<int16_t>(u16()); }
    void align4() {
        size_t aligned = (pos_ + 3) & ~size_t{3};
        if (aligned > size_) ok_ = false;
        pos_ = ok_ ? aligned : size_;
    }
    std::vector<uint8_t> bytes(size_t n) {
        if (!need(n)) return {};
        std::vector<uint8_t> out(data_ + pos_, data_ + pos_ + n);
        pos_ += n;
        return out;
    }
    // A zero-terminated UTF-16 string, converted to cp1252.
    std::string text() {
        std::u16string units;
        while (ok_) {
            uint16_t unit = u16();
            if (!ok_ || unit == 0) break;
            units += static_cast<char16_t>(unit);
        }
        return cp1252_from_utf16(units);
    }
    TemplateName name() {
        TemplateName out;
        if (!need(2)) return out;
        uint16_t first = static_cast<uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
        if (first == 0xFFFF) {
            pos_ += 2;
            out.present = out.is_ordinal = true;
            out.ordinal = u16();
            return out;
        }
        out.text = text();
        out.present = !out.text.empty();
        return out;
    }

private:
    bool need(size_t n) {
        if (ok_ && n <= size_ && pos_ <= size_ - n) return true;
        ok_ = false;
        return false;
    }

    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    bool ok_ = true;
};

// The position and size words the dialog and each of its items carry, in dialog units.
template <class T>
void read_box(Reader& r, T& out) {
    out.x = r.i16();
    out.y = r.i16();
    out.cx = r.i16();
    out.cy = r.i16();
}

bool read_item(Reader& r, DialogItemTemplate& item) {
    r.align4();
    item.style = r.u32();
    item.ex_style = r.u32();
    read_box(r, item);
    item.id = r.u16();
    TemplateName window_class = r.name();
    if (window_class.is_ordinal) {
        const char* name = class_name_for_atom(window_class.ordinal);
        if (!name) return false;
        item.class_atom = window_class.ordinal;
        item.class_name = name;
    } else {
        item.class_name = window_class.text;
    }
    item.title = r.name();
    uint16_t extra = r.u16();
    // The size word counts itself.
    if (extra > 2) item.creation_data = r.bytes(extra - 2u);
    return r.ok() && !item.class_name.empty();
}

}  // namespace

const char* class_name_for_atom(uint16_t atom) {
    static const char* const kNames[] = {"Button", "Edit", "Static", "ListBox", "ScrollBar", "ComboBox"};
    if (atom < 0x0080 || atom > 0x0085) return nullptr;
    return kNames[atom - 0x0080];
}

std::optional<DialogTemplate> parse_dialog_template(const uint8_t* data, size_t size) {
    Reader r(data, size);
    DialogTemplate t;
    t.style = r.u32();
    // The extended form starts with version 1 and signature 0xFFFF; it is not read here.
    if ((t.style & 0xFFFF) == 0x0001 && (t.style >> 16) == 0xFFFF) return std::nullopt;
    t.ex_style = r.u32();
    uint16_t count = r.u16();
    read_box(r, t);
    t.menu = r.name();
    t.window_class = r.name();
    t.title = r.text();
    t.has_font = (t.style & kSetFont) != 0;
    if (t.has_font) {
        t.point_size = r.u16();
        t.face = r.text();
    }
    for (uint16_t i = 0; i < count && r.ok(); ++i) {
        DialogItemTemplate item;
        if (!read_item(r, item)) return std::nullopt;
        t.items.push_back(std::move(item));
    }
    if (!r.ok()) return std::nullopt;
    return t;
}

}  // namespace plat::resources
