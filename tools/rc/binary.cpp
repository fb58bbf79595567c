#include "binary.h"

#include "core/text_encoding.h"

namespace rc {
namespace {

class Writer {
public:
    void u8(uint8_t v) { bytes_.push_back(v); }
    void u16(uint16_t v) {
        u8(static_cast<uint8_t>(v));
        u8(static_cast<uint8_t>(v >> 8));
    }
    void u32(uint32_t v) {
        u16(static_cast<uint16_t>(v));
        u16(static_cast<uint16_t>(v >> 16));
    }
    void i16(int16_t v) { u16(static_cast<uint16_t>(v)); }
    void text(std::string_view cp1252) {
        for (char16_t c : utf16_from_cp1252(cp1252))
            u16(c);
        u16(0);
    }
    // 0x0000 for none, 0xFFFF + ordinal, or a UTF-16 string.
    void name_or_id(const NameOrId& value) {
        if (!value.is_id) return text(value.name);
        if (value.id == 0) return u16(0);
        u16(0xFFFF);
        u16(value.id);
    }
    void align4() {
        while (bytes_.size() % 4)
            u8(0);
    }
    Bytes take() { return std::move(bytes_); }

private:
    Bytes bytes_;
};

// The position and size words the dialog and each of its items carry, in dialog units.
template <class T>
void write_box(Writer& w, const T& box) {
    w.i16(box.x);
    w.i16(box.y);
    w.i16(box.cx);
    w.i16(box.cy);
}

void write_item(Writer& w, const DialogItem& item) {
    w.align4();
    w.u32(item.style);
    w.u32(item.ex_style);
    write_box(w, item);
    w.u16(item.id);
    // A class is never "none": an atom is always written with its 0xFFFF marker.
    if (item.window_class.is_id) {
        w.u16(0xFFFF);
        w.u16(item.window_class.id);
    } else {
        w.text(item.window_class.name);
    }
    w.name_or_id(item.title);
    w.u16(0);  // no creation data
}

uint16_t read16(std::string_view b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}
uint32_t read32(std::string_view b, size_t at) {
    return read16(b, at) | (static_cast<uint32_t>(read16(b, at + 2)) << 16);
}

}  // namespace

std::u16string utf16_from_cp1252(std::string_view text) {
    std::u16string out;
    // Every Windows-1252 code point lies in the Basic Multilingual Plane: one unit each.
    for (char c : text)
        out += static_cast<char16_t>(plat::code_point_from_cp1252(c));
    return out;
}

Bytes encode_dialog(const DialogResource& dialog) {
    Writer w;
    w.u32(dialog.style);
    w.u32(dialog.ex_style);
    w.u16(static_cast<uint16_t>(dialog.items.size()));
    write_box(w, dialog);
    w.u16(0);  // no menu
    w.name_or_id(dialog.window_class);
    w.text(dialog.caption);
    if (dialog.style & 0x40u) {  // DS_SETFONT
        w.u16(dialog.point_size);
        w.text(dialog.face);
    }
    for (const DialogItem& item : dialog.items)
        write_item(w, item);
    return w.take();
}

// An .ico file: ICONDIR (reserved, type 1, count) and 16-byte entries (width, height, colors,
// reserved, planes, bit count, size, offset). The group keeps the first 12 bytes of each entry and
// replaces the offset by the image's RT_ICON id.
std::vector<CompiledResource> encode_icon_group(const NameOrId& name, uint16_t language, std::string_view ico,
                                                uint16_t& next_icon_id, const Location& where) {
    auto bad = [&](const char* why) { return CompileError(where, std::string("invalid icon file: ") + why); };
    if (ico.size() < 6 || read16(ico, 0) != 0 || read16(ico, 2) != 1) throw bad("not an icon");
    uint16_t count = read16(ico, 4);
    if (count == 0) throw bad("no images");
    if (ico.size() < 6 + size_t{count} * 16) throw bad("truncated directory");
    std::vector<CompiledResource> out;
    Writer group;
    group.u16(0);
    group.u16(1);
    group.u16(count);
    for (uint16_t i = 0; i < count; ++i) {
        size_t entry = 6 + size_t{i} * 16;
        uint32_t size = read32(ico, entry + 8);
        uint32_t offset = read32(ico, entry + 12);
        if (size < 40 || offset > ico.size() || size > ico.size() - offset) throw bad("image outside the file");
        std::string_view image = ico.substr(offset, size);
        uint16_t planes = read16(ico, entry + 4);
        uint16_t bits = read16(ico, entry + 6);
        // Some writers leave planes and depth at 0 in the directory; the image header has them.
        if (planes == 0) planes = read16(image, 12);
        if (bits == 0) bits = read16(image, 14);
        uint16_t id = next_icon_id++;
        for (size_t k = 0; k < 4; ++k)
            group.u8(static_cast<uint8_t>(ico[entry + k]));
        group.u16(planes);
        group.u16(bits);
        group.u32(size);
        group.u16(id);
        out.push_back(CompiledResource{kTypeIcon, NameOrId{true, id, ""}, language, Bytes(image.begin(), image.end())});
    }
    out.push_back(CompiledResource{kTypeGroupIcon, name, language, group.take()});
    return out;
}

}  // namespace rc
