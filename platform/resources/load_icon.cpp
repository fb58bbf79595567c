// LoadIconA: the best image of an icon group, decoded and handed to the icon objects.
#include <windows.h>

#include <algorithm>

#include "gdi/icon.h"
#include "resources/icon_image.h"
#include "resources/module.h"

namespace plat::resources {
namespace {

constexpr int kIconSize = 32;  // SM_CXICON and SM_CYICON

// The bytes of a resource, or an empty span.
struct Span {
    const uint8_t* data = nullptr;
    size_t size = 0;
};

Span find_bytes(HINSTANCE module, LPCSTR name, LPCSTR type) {
    HRSRC found = FindResourceA(module, name, type);
    if (!found) return {};
    return Span{static_cast<const uint8_t*>(LockResource(LoadResource(module, found))), SizeofResource(module, found)};
}

std::optional<DecodedIcon> decode_entry(HINSTANCE module, const GroupIconEntry& entry) {
    Span image = find_bytes(module, MAKEINTRESOURCEA(entry.id), RT_ICON);
    return decode_icon_image(image.data, image.size);
}

// The desktop shows a window's icon at sizes of its own choosing: it gets every image.
// Deeper images of a size come first, so they win over shallower ones of the same size.
std::vector<gdi::IconPixels> decode_family(HINSTANCE module, std::vector<GroupIconEntry> entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const GroupIconEntry& a, const GroupIconEntry& b) { return a.bit_count > b.bit_count; });
    std::vector<gdi::IconPixels> family;
    for (const GroupIconEntry& entry : entries) {
        if (std::optional<DecodedIcon> decoded = decode_entry(module, entry))
            family.push_back(gdi::IconPixels{decoded->width, decoded->height, std::move(decoded->argb)});
    }
    return family;
}

HICON load_from_module(HINSTANCE module, LPCSTR name) {
    Span group = find_bytes(module, name, RT_GROUP_ICON);
    auto entries = read_icon_group(group.data, group.size);
    if (!entries) return nullptr;
    const GroupIconEntry* best = choose_icon_image(*entries, kIconSize, kIconSize);
    std::optional<DecodedIcon> icon = decode_entry(module, *best);
    if (!icon) return nullptr;
    HICON handle = gdi::create_icon(icon->width, icon->height, icon->argb);
    if (handle && entries->size() > 1) gdi::set_icon_family(handle, decode_family(module, *entries));
    return handle;
}

}  // namespace
}  // namespace plat::resources

extern "C" HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name) {
    if (!name) return nullptr;
    if (!instance) return name == IDI_APPLICATION ? plat::gdi::default_application_icon() : nullptr;
    if (!plat::resources::module_table(instance)) return nullptr;
    return plat::resources::load_from_module(instance, name);
}
