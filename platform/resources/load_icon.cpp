// LoadIconA: the best image of an icon group, decoded and handed to the icon objects.
#include <windows.h>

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

HICON load_from_module(HINSTANCE module, LPCSTR name) {
    Span group = find_bytes(module, name, RT_GROUP_ICON);
    auto entries = read_icon_group(group.data, group.size);
    if (!entries) return nullptr;
    const GroupIconEntry* best = choose_icon_image(*entries, kIconSize, kIconSize);
    Span image = find_bytes(module, MAKEINTRESOURCEA(best->id), RT_ICON);
    std::optional<DecodedIcon> icon = decode_icon_image(image.data, image.size);
    if (!icon) return nullptr;
    return gdi::create_icon(icon->width, icon->height, icon->argb);
}

}  // namespace
}  // namespace plat::resources

extern "C" HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name) {
    if (!name) return nullptr;
    if (!instance) return name == IDI_APPLICATION ? plat::gdi::default_application_icon() : nullptr;
    if (!plat::resources::module_table(instance)) return nullptr;
    return plat::resources::load_from_module(instance, name);
}
